// Start-up: the start-up ship from the current folder, or the New ship question; a broken
// start-up ship; and the window left when the question is declined.

#include <QAction>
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

void ExpectNoShip(const TdlgShipViewer& window) {
  EXPECT_FALSE(window.View().ShipShown());
  EXPECT_EQ(window.View().ShipObject->Ship, nullptr);
  EXPECT_EQ(window.View().ShipObject->HeelFrame->ChildCount(), 1);  // BodyFrame only: nothing built
  EXPECT_EQ(window.Tree().treeShip->topLevelItemCount(), 0);
  for (const QGroupBox* panel : {window.Panels().grpShip, window.Panels().grpHull, window.Panels().grpMast, window.Panels().grpSail, window.Panels().grpRudder})
    EXPECT_FALSE(panel->isVisibleTo(&window)) << panel->objectName().toStdString();
  EXPECT_TRUE(window.Plans().mmShip->isHidden());
  EXPECT_TRUE(window.Panels().pnlNoShip->isVisibleTo(&window));
  for (const QAction* command : {window.Files().Saveship1, window.Files().Saveshipas1, window.Simulation().acRun, window.Simulation().acStep, window.Simulation().acReset})
    EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
  for (const QAction* command : {window.Files().Newship1, window.Files().Loadship1})
    EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
}

QToolButton* OfferButton(const TdlgShipViewer& window, const QAction* command) {
  for (QToolButton* button : window.Panels().pnlNoShip->findChildren<QToolButton*>())
    if (button->defaultAction() == command) return button;
  return nullptr;
}

}  // namespace

TEST_F(ShipViewerTest, StartUpLoadsKnorrWithoutAskingAndWithoutSaveName) {
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Velaquin"));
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

TEST_F(ShipViewerTest, StartUpWithoutKnorrAsksAndYesGivesTheDefaultShip) {
  Prompter.Answers = {QMessageBox::Yes};
  TdlgShipViewer& window = Start();
  EXPECT_EQ(Prompter.Log, QStringList{QStringLiteral("question: ") + NewShipQuestion});
  ExpectDefaultShip(window);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Velaquin"));
  EXPECT_TRUE(window.Document().FileName().isEmpty());
}

class DeclinedStartUpTest : public ShipViewerTest, public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(DeclinedStartUpTest, LeavesAWindowThatOffersNewAndLoadOnly) {
  Prompter.Answers = {GetParam()};
  TdlgShipViewer& window = Start();
  EXPECT_EQ(Prompter.Questions, QStringList{NewShipQuestion});
  ExpectNoShip(window);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Velaquin"));

  // Nothing runs on the hull-less ship, also when called directly: no dialog, no change.
  window.Files().Saveship1Click();
  window.Files().Saveshipas1Click();
  window.View().btRebuildClick();
  window.Panels().btSailGroupsClick();
  window.View().RefreshOverlays();
  EXPECT_TRUE(Prompter.Dialogs.empty());
  ExpectNoShip(window);

  // The offer on the Ship page loads a ship.
  QToolButton* load = OfferButton(window, window.Files().Loadship1);
  ASSERT_NE(load, nullptr);
  Prompter.Files.push_back(CopySample(QStringLiteral("Cog.ship")));
  load->click();
  EXPECT_TRUE(window.View().ShipShown());
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
  ExpectShipPanel(window, QString::fromStdString(window.Document().Ship()->Name));
  EXPECT_TRUE(window.Files().Saveship1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(NoOrCancel, DeclinedStartUpTest, ::testing::Values(QMessageBox::No, QMessageBox::Cancel));

TEST_F(ShipViewerTest, TheNoShipOfferBuildsTheDefaultShip) {
  Prompter.Answers = {QMessageBox::No, QMessageBox::Yes};
  TdlgShipViewer& window = Start();
  QToolButton* newShip = OfferButton(window, window.Files().Newship1);
  ASSERT_NE(newShip, nullptr);
  newShip->click();
  EXPECT_EQ(Prompter.Questions.size(), 2);
  ExpectDefaultShip(window);
}

struct tBrokenStartUpCase {
  const char* Name;
  QMessageBox::StandardButton Answer;
};

void PrintTo(const tBrokenStartUpCase& c, std::ostream* os) { *os << c.Name; }

class BrokenStartUpShipTest : public ShipViewerTest, public ::testing::WithParamInterface<tBrokenStartUpCase> {};

TEST_P(BrokenStartUpShipTest, ShowsTheReadersMessageThenAsksForTheDefaultShip) {
  const QString startUp = WriteFile(QStringLiteral("Knorr.ship"), "[Ship]\r\nKnorr\r\n\r\n1\r\n1\r\n[Mast]\r\nnot a number\r\n");
  const QString message = ReaderMessage(startUp);
  ASSERT_FALSE(message.isEmpty());
  Prompter.Answers = {GetParam().Answer};
  TdlgShipViewer& window = Start();
  EXPECT_EQ(Prompter.Log, (QStringList{QStringLiteral("error: ") + message, QStringLiteral("question: ") + NewShipQuestion}));
  if (GetParam().Answer == QMessageBox::Yes)
    ExpectDefaultShip(window);
  else
    ExpectNoShip(window);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Velaquin"));
  EXPECT_TRUE(window.Document().FileName().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, BrokenStartUpShipTest,
                         ::testing::Values(tBrokenStartUpCase{"Yes", QMessageBox::Yes}, tBrokenStartUpCase{"No", QMessageBox::No}),
                         [](const auto& info) { return std::string(info.param.Name); });
