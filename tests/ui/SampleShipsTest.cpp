// The sample ships installed with the program: File > Open sample ship and the start-up's offer,
// and a sample opened any way at all, open as a template: the ship saved nowhere, Save asks where,
// and the installed file is never written.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "Hull.h"
#include "QtTestFiles.h"
#include "RecentFiles.h"
#include "ShipViewerFixture.h"

namespace {

class SampleShipsTest : public ShipViewerTest {
 protected:
  void SetUp() override {
    ShipViewerTest::SetUp();
    if (IsSkipped()) return;
    // As the package installs them: ships in the folder and in a subfolder, beside a file that is no ship.
    ASSERT_TRUE(Samples.isValid());
    ASSERT_TRUE(QDir(Samples.path()).mkpath(QStringLiteral("replicas")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/Knorr.ship"), Sample(QStringLiteral("Knorr.ship"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/Cog.ship"), Sample(QStringLiteral("replicas/Cog.ship"))));
    QFile notes(Sample(QStringLiteral("README")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    InstalledSamples = Samples.path();
  }

  QString Sample(const QString& name) const { return Samples.filePath(name); }

  // Starts without a ship named and without a start-up ship: the offer comes, answered with New ship.
  TdlgShipViewer& StartNew() {
    Prompter.StartShips.push_back(std::nullopt);
    return Start();
  }

  // The ship is the sample's, as a template: saved nowhere, unmodified, not among the recent files;
  // Save asks where, and writes there, not to the sample.
  void ExpectOpenedAsTemplate(TdlgShipViewer& window, const std::string& shipName, const QString& sample) {
    const QByteArray installed = Contents(sample);
    EXPECT_EQ(window.Document().Ship()->Name, shipName);
    EXPECT_TRUE(window.Document().FileName().isEmpty());
    EXPECT_FALSE(window.Document().IsModified());
    EXPECT_EQ(ShownCaption(window), QString::fromStdString(shipName) + QStringLiteral(" - Velaquin"));
    EXPECT_FALSE(window.Files().RecentFiles->Files().contains(sample));

    window.Document().Ship()->Hull->Length += 1.0;
    window.Document().Ship()->Rebuild();
    window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"), QStringLiteral("Hull/seLength"));
    const QString mine = InFolder(QStringLiteral("mine.ship"));
    Prompter.Files.push_back(mine);
    window.Files().Saveship1->trigger();
    ASSERT_EQ(Prompter.Dialogs.size(), 1u);
    EXPECT_EQ(Prompter.Dialogs.back().Title, QStringLiteral("Save ship file"));
    EXPECT_EQ(Prompter.Dialogs.back().Proposal, QString::fromStdString(shipName) + QStringLiteral(".ship"));
    EXPECT_EQ(window.Document().FileName(), mine);
    EXPECT_EQ(Contents(sample), installed);
    EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
  }

  QTemporaryDir Samples;
};

QStringList Texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* item : menu.actions()) texts << item->text();
  return texts;
}

}  // namespace

TEST_F(SampleShipsTest, OpenSampleShipListsTheSamplesAndOpensOneAsATemplate) {
  TdlgShipViewer& window = StartNew();
  EXPECT_EQ(Prompter.Log, QStringList{QStringLiteral("start ship: Knorr, Cog (replicas)")});
  ASSERT_EQ(window.Document().Ship()->Name, "New ship");

  QMenu& menu = *Find<QMenu>(window, "OpenSample1");
  EXPECT_TRUE(menu.isEnabled());
  // Right after Load ship in the File menu.
  const QList<QAction*> items = Find<QMenu>(window, "File1")->actions();
  EXPECT_EQ(items.indexOf(menu.menuAction()), items.indexOf(window.Files().Loadship1) + 1);
  ASSERT_EQ(Texts(menu), (QStringList{QStringLiteral("Knorr"), QStringLiteral("Cog (replicas)")}));

  menu.actions()[1]->trigger();
  ExpectOpenedAsTemplate(window, "Bremen cog", Sample(QStringLiteral("replicas/Cog.ship")));
}

TEST_F(SampleShipsTest, UnsavedChangesAreAskedForBeforeASampleReplacesTheShip) {
  TdlgShipViewer& window = StartNew();
  LengthenHull(window);
  Prompter.Answers.push_back(QMessageBox::Cancel);
  Find<QMenu>(window, "OpenSample1")->actions()[0]->trigger();
  EXPECT_EQ(Prompter.Questions, QStringList{QStringLiteral("Save changes to \"New ship\"?")});
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
  EXPECT_EQ(window.Document().Ship()->Hull->Length, 23.0);
}

struct tStartCase {
  const char* Name;
  std::optional<QString> Chosen;  // the sample chosen in the start-up's offer; nothing: New ship
  std::string ShipName;
};

void PrintTo(const tStartCase& c, std::ostream* os) { *os << c.Name; }

class StartOfferTest : public SampleShipsTest, public ::testing::WithParamInterface<tStartCase> {};

TEST_P(StartOfferTest, GivesTheShipChosen) {
  Prompter.StartShips.push_back(GetParam().Chosen);
  TdlgShipViewer& window = Start();
  EXPECT_EQ(Prompter.Log, QStringList{QStringLiteral("start ship: Knorr, Cog (replicas)")});
  ASSERT_TRUE(window.Document().HasShip());
  EXPECT_EQ(window.Document().Ship()->Name, GetParam().ShipName);
  EXPECT_TRUE(window.Document().FileName().isEmpty());
  EXPECT_FALSE(window.Document().IsModified());
  EXPECT_TRUE(window.View().ShipShown());
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
}

INSTANTIATE_TEST_SUITE_P(Choices, StartOfferTest,
                         ::testing::Values(tStartCase{"NewShip", std::nullopt, "New ship"},
                                           tStartCase{"Sample", QStringLiteral("Knorr"), "Knorr"},
                                           tStartCase{"SampleInSubfolder", QStringLiteral("Cog (replicas)"), "Bremen cog"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A broken sample is reported with its file; the window then starts with a new ship.
TEST_F(SampleShipsTest, ABrokenSampleChosenAtStartUpIsReportedThenANewShipIsMade) {
  QFile broken(Sample(QStringLiteral("Knorr.ship")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("[Ship]\r\nKnorr\r\n\r\n1\r\n1\r\n[Mast]\r\nnot a number\r\n");
  broken.close();
  Prompter.StartShips.push_back(QStringLiteral("Knorr"));
  TdlgShipViewer& window = Start();
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors[0].startsWith(QStringLiteral("Cannot open %1: Line 7: ").arg(QDir::toNativeSeparators(broken.fileName()))))
      << Prompter.Errors[0].toStdString();
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
}

// The start-up ship of the current folder, like a file named, comes without the offer.
TEST_F(SampleShipsTest, AStartUpShipIsOpenedWithoutTheOffer) {
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
}

// However a sample's file is opened, it is a template.
TEST_F(SampleShipsTest, ASampleNamedOnTheCommandLineOrChosenInLoadShipIsATemplate) {
  const QString knorr = Sample(QStringLiteral("Knorr.ship"));
  {
    TdlgShipViewer& window = Start(knorr);
    EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
    ExpectOpenedAsTemplate(window, "Knorr", knorr);
  }
  Window.reset();
  Prompter = tScriptedPrompter();
  const QString cog = Sample(QStringLiteral("replicas/Cog.ship"));
  TdlgShipViewer& window = StartNew();
  Load(cog);
  Prompter.Dialogs.clear();
  ExpectOpenedAsTemplate(window, "Bremen cog", cog);
}

TEST_F(ShipViewerTest, WithoutSampleShipsOpenSampleShipIsDisabledAndStartUpOffersNothing) {
  TdlgShipViewer& window = Start();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  QMenu& menu = *Find<QMenu>(window, "OpenSample1");
  EXPECT_FALSE(menu.isEnabled());
  EXPECT_TRUE(menu.actions().isEmpty());
}
