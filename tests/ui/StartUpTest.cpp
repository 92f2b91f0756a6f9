// Start-up: the start-up ship from the current folder, or the default ship of New ship; a broken
// start-up ship.

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "SceneViewer.h"
#include "ShipViewerFixture.h"

namespace {

// The default ship of New ship.
void ExpectDefaultShip(const TdlgShipViewer& window) {
  const tShip& ship = *window.Document().Ship();
  EXPECT_EQ(ship.Name, "New ship");
  ASSERT_TRUE(ship.Hull && ship.Rudder);
  EXPECT_EQ(ship.Hull->Length, 20.0);
  EXPECT_EQ(ship.Hull->Beam, 4.0);
  EXPECT_EQ(ship.Hull->Height, 2.0);
  EXPECT_EQ(ship.Hull->Thickness, 0.1);
  EXPECT_EQ(ship.Rudder->Area, 2.0);
  EXPECT_EQ(ship.MastCount(), 0);
  EXPECT_EQ(ship.SailCount(), 0);
  EXPECT_GT(ship.TotalMass, 0.0);  // rebuilt
  EXPECT_TRUE(window.View().ShipShown());
  ExpectShipTree(*window.Tree().treeShip, ship);
  ExpectShipPanel(window, QStringLiteral("New ship"));
}

}  // namespace

TEST_F(ShipViewerTest, StartUpLoadsKnorrWithoutAskingAndWithoutSaveName) {
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Knorr - Velaquin"));  // no file of its own: the ship's name
  EXPECT_TRUE(window.Document().FileName().isEmpty());
  EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
  EXPECT_TRUE(window.View().ShipShown());
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
  ExpectShipPanel(window, QStringLiteral("Knorr"));
  // The report's 8-bit degree sign arrives decoded.
  EXPECT_TRUE(window.Plans().mmShip->toPlainText().contains(QStringLiteral("- Capsizing heel:")));
  EXPECT_TRUE(window.Plans().mmShip->toPlainText().contains(QChar(0xB0)));

  // The 3D ship is built, and the window's cameras and vectors hang on it.
  EXPECT_NE(window.View().ShipObject->HullObject, nullptr);
  EXPECT_EQ(window.View().ShipObject->SailObjects.size(), window.Document().Ship()->Sails.size());
  EXPECT_TRUE(window.View().ShipObject->Visible);
  EXPECT_EQ(window.View().GLScene1.dcOnBoard.Parent(), window.View().ShipObject->BodyFrame);
  EXPECT_EQ(window.View().GLScene1.camTracking.Parent(), window.View().ShipObject->BodyFrame);
  EXPECT_EQ(window.View().GLScene1.dcVectors.Parent(), window.View().ShipObject);
  EXPECT_EQ(window.View().glsViewer->Camera(), &window.View().GLScene1.camFree);
  EXPECT_TRUE(window.View().GLScene1.xyzSea.Visible);
  EXPECT_TRUE(window.Cameras().acCamFree->isChecked());
}

// There is no ship yet, so nothing can be lost: New ship asks nothing.
TEST_F(ShipViewerTest, StartUpWithoutKnorrGivesTheDefaultShipUnasked) {
  TdlgShipViewer& window = Start();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  ExpectDefaultShip(window);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("New ship - Velaquin"));
  EXPECT_TRUE(window.Document().FileName().isEmpty());
}

TEST_F(ShipViewerTest, ABrokenStartUpShipIsReportedWithItsLineThenTheDefaultShipIsBuilt) {
  const QString startUp = WriteFile(QStringLiteral("Knorr.ship"), "[Ship]\r\nKnorr\r\n\r\n1\r\n1\r\n[Mast]\r\nnot a number\r\n");
  const QString message = ReaderMessage(startUp);
  ASSERT_FALSE(message.isEmpty());
  TdlgShipViewer& window = Start();
  EXPECT_EQ(Prompter.Log,
            QStringList{QStringLiteral("error: Cannot open %1: Line 7: ").arg(QDir::toNativeSeparators(startUp)) + message});
  ExpectDefaultShip(window);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("New ship - Velaquin"));
  EXPECT_TRUE(window.Document().FileName().isEmpty());
}
