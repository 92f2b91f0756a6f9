// The File menu: New ship, Load ship, Save ship and Save ship as, the tree and the caption they
// leave, and what a failed load or save leaves untouched.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include "Hull.h"
#include "QtTestFiles.h"
#include "ShipFile.h"
#include "ShipViewerFixture.h"
#include "Text1252.h"

namespace {

// The open and the save dialog share this filter, and both checks compare it as a list of exactly
// one entry, so a second filter added to either dialog fails them.
const QString ShipFilter = QStringLiteral("Ship definition file (*.ship)");

// Compares a recorded dialog with what Load ship must show. These are EXPECT checks, so one run
// reports every differing property. The caller asserts the number of dialogs first, because
// indexing a missing entry would be undefined.
void ExpectOpenDialog(const tDialogRun& run) {
  EXPECT_EQ(run.Title, QStringLiteral("Open ship file"));
  EXPECT_EQ(run.NameFilters, QStringList{ShipFilter});
  EXPECT_EQ(run.DefaultSuffix, QStringLiteral("ship"));
  EXPECT_EQ(run.AcceptMode, QFileDialog::AcceptOpen);
}

void ExpectSaveDialog(const tDialogRun& run) {
  EXPECT_EQ(run.Title, QStringLiteral("Save ship file"));
  EXPECT_EQ(run.NameFilters, QStringList{ShipFilter});
  EXPECT_EQ(run.DefaultSuffix, QStringLiteral("ship"));
  EXPECT_EQ(run.AcceptMode, QFileDialog::AcceptSave);
  // Checked for saving only: choosing an existing file must lead to a question before it is
  // replaced.
  EXPECT_TRUE(run.ConfirmsOverwrite);
}

// The ship as the file writer sees it: equal texts, equal ships.
std::string FileText(const tShip& ship) { return FormatShipFile(ship); }

// Everything a failed command must leave as it was.
struct tWindowState {
  // The three pointers record identity, not content: a command that reloaded an equal ship into a
  // new object would still count as a change. They own nothing.
  const tShip* Ship;
  const tGLShip* ShipObject;
  const tSphere* HullObject;
  // The lines also hold what each node carries, after " -> ", so a tree rebuilt for another ship
  // differs even where its visible texts are equal.
  QStringList Tree;
  QString Caption;
  QString SaveFileName;
  // Catches a ship edited in place, which the pointer comparison alone would miss.
  std::string ShipText;

  // Take the snapshot after all setup and just before the command under test. The window must
  // already have a ship and a ship object, since both are dereferenced here.
  explicit tWindowState(const TdlgShipViewer& window)
      : Ship(window.Document().Ship()),
        ShipObject(window.View().ShipObject),
        HullObject(window.View().ShipObject->HullObject),
        Tree(TreeLines(*window.Tree().treeShip)),
        Caption(ShownCaption(window)),
        SaveFileName(window.Document().FileName()),
        ShipText(FileText(*window.Document().Ship())) {}

  // The stored pointers are compared but not dereferenced, so the check does not depend on the old
  // objects still being alive. Contents are read through the window's current pointers.
  void ExpectUnchanged(const TdlgShipViewer& window) const {
    EXPECT_EQ(window.Document().Ship(), Ship);
    EXPECT_EQ(window.View().ShipObject, ShipObject);
    EXPECT_EQ(window.View().ShipObject->HullObject, HullObject);
    EXPECT_EQ(window.View().ShipObject->Ship, Ship);
    EXPECT_EQ(TreeLines(*window.Tree().treeShip), Tree);
    EXPECT_EQ(ShownCaption(window), Caption);
    EXPECT_EQ(window.Document().FileName(), SaveFileName);
    EXPECT_EQ(FileText(*window.Document().Ship()), ShipText);
    EXPECT_TRUE(window.View().ShipShown());
  }
};

}  // namespace

// A file is loaded first so that there is a file name for New ship to drop. The Save ship at the
// end then proves it was dropped: it must open a dialog instead of writing to the Cog file.
TEST_F(ShipViewerTest, NewShipReplacesShipAndTreeAndHasNoFileSoSaveAsksWhere) {
  TdlgShipViewer& window = StartWithKnorr();
  const QString cog = CopySample(QStringLiteral("Cog.ship"));
  Load(cog);
  ASSERT_EQ(ShownCaption(window), QStringLiteral("Cog.ship - Velaquin"));
  // The bytes before New ship, compared at the end with what is on disk after the cancelled save.
  const QByteArray onDisk = Contents(cog);

  // Nothing unsaved: no question at all.
  const tShip* old = window.Document().Ship();
  window.Files().Newship1->trigger();
  EXPECT_TRUE(Prompter.Questions.isEmpty()) << Prompter.Questions.join('\n').toStdString();
  EXPECT_NE(window.Document().Ship(), old);
  EXPECT_EQ(window.Document().Ship()->Name, "New ship");
  EXPECT_EQ(window.Document().Ship()->MastCount(), 0);
  ExpectShipTree(*window.Tree().treeShip, *window.Document().Ship());
  // A ship without masts leaves just three lines in the whole tree.
  EXPECT_EQ(TreeLines(*window.Tree().treeShip).size(), 3);
  ExpectShipPanel(window, QStringLiteral("New ship"));
  EXPECT_EQ(ShownCaption(window), QStringLiteral("New ship - Velaquin"));
  EXPECT_TRUE(window.Document().FileName().isEmpty());
  EXPECT_EQ(window.View().ShipObject->Ship, window.Document().Ship());
  // The parent must be the frame of the current ship object; being left on the frame of the
  // replaced one would fail here.
  EXPECT_EQ(window.View().GLScene1.dcOnBoard.Parent(), window.View().ShipObject->BodyFrame);

  // Save asks where; cancelled, the file last loaded keeps its ship.
  Prompter.Files = {std::nullopt};
  // The nullopt queued above is the scripted answer for a cancelled dialog. Load already recorded
  // dialog 0, so the one opened by this save is number 1.
  window.Files().Saveship1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 2u);
  ExpectSaveDialog(Prompter.Dialogs[1]);
  EXPECT_EQ(Prompter.Dialogs[1].Proposal, QStringLiteral("New ship.ship"));
  QFile file(cog);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), onDisk);
}

class LoadSampleTest : public ShipViewerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoadSampleTest, PutsEveryMastUnderTheRootAndItsSailsUnderIt) {
  TdlgShipViewer& window = StartWithKnorr();
  // Every sample is copied under the same neutral name, so a caption built from the ship's name
  // cannot match by chance.
  const QString sample = CopySample(QString::fromLatin1(GetParam()), QStringLiteral("sample.ship"));
  Load(sample);
  EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  ExpectOpenDialog(Prompter.Dialogs[0]);

  const tShip& ship = *window.Document().Ship();
  // The ship keeps its name as Windows-1252 bytes, so it is converted before being compared with
  // the text on the panel.
  const QString name = FromWindows1252(ship.Name);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("sample.ship - Velaquin"));  // the file's name, not the ship's
  EXPECT_EQ(window.Document().FileName(), sample);
  ExpectShipTree(*window.Tree().treeShip, ship);
  ExpectShipPanel(window, name);
  EXPECT_EQ(window.View().ShipObject->Ship, &ship);
  EXPECT_EQ(window.View().ShipObject->MastObjects.size(), ship.Masts.size());
  EXPECT_EQ(window.View().ShipObject->SailObjects.size(), ship.Sails.size());
}

// The last argument builds the test names. GoogleTest allows no dot in them, so the text is cut at
// the first one: "Cog.ship" has its dot at index 3 and gives "Cog".
INSTANTIATE_TEST_SUITE_P(Samples, LoadSampleTest,
                         ::testing::Values("Knorr.ship", "Cog.ship", "Caravel.ship", "Xebec.ship", "Cutter.ship",
                                           "Brig.ship", "Frigate.ship"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST_F(ShipViewerTest, LoadShipPutsATopmastDirectlyUnderTheRoot) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(CopySample(QStringLiteral("Frigate.ship")));
  const tShip& ship = *window.Document().Ship();
  const QTreeWidgetItem* root = window.Tree().treeShip->topLevelItem(0);
  // Counts the masts that stand on another mast, so the test cannot pass by skipping every mast in
  // the loop.
  int topmasts = 0;
  for (int m = 0; m < ship.MastCount(); ++m) {
    if (!ship.Masts[static_cast<std::size_t>(m)]->SupportingMast) continue;
    ++topmasts;
    EXPECT_EQ(root->child(1 + m)->parent(), root);
  }
  EXPECT_GT(topmasts, 0);  // the sample has masts standing on masts
}

TEST_F(ShipViewerTest, CancelledLoadChangesNothing) {
  TdlgShipViewer& window = StartWithKnorr();
  const tWindowState before(window);
  Prompter.Files = {std::nullopt};
  window.Files().Loadship1->trigger();
  // Shows that the command really reached the dialog; otherwise a menu entry that did nothing
  // would pass as well.
  EXPECT_EQ(Prompter.Dialogs.size(), 1u);
  before.ExpectUnchanged(window);
}

struct tBrokenFileCase {
  const char* Name;
  QByteArray Contents;  // empty: no such file
  const char* Line;     // where the box says the fault is ("" for a fault of no one line); none: not checked
};

// GoogleTest finds this overload through the parameter's type, so it must stay in the same
// namespace as the struct. It puts the case name in failure messages.
void PrintTo(const tBrokenFileCase& c, std::ostream* os) { *os << c.Name; }

class BrokenFileTest : public ShipViewerTest, public ::testing::WithParamInterface<tBrokenFileCase> {};

// Brig is loaded through the menu first, so the failed load has a file name, a caption and a tree
// with masts to preserve, not just the state at start.
TEST_P(BrokenFileTest, KeepsThePreviousShipItsObjectAndItsTree) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(CopySample(QStringLiteral("Brig.ship")));
  const tWindowState before(window);

  const QString broken = GetParam().Contents.isEmpty() ? InFolder(QStringLiteral("missing.ship"))
                                                       : WriteFile(QStringLiteral("broken.ship"), GetParam().Contents);
  // The expected wording comes from reading the same file directly, so the test checks how the box
  // wraps the message without repeating the reader's text.
  const QString message = ReaderMessage(broken);
  // Guards the case itself: a file that reads well gives an empty message, and the endsWith check
  // below would accept any text for it.
  ASSERT_FALSE(message.isEmpty());
  Load(broken);
  // The box names the file and, for a fault in its content, the line.
  ASSERT_EQ(Prompter.Errors.size(), 1);
  const QString opening = QStringLiteral("Cannot open %1: ").arg(QDir::toNativeSeparators(broken));
  if (GetParam().Line)
    EXPECT_EQ(Prompter.Errors[0], opening + QString::fromLatin1(GetParam().Line) + message);
  else
    EXPECT_TRUE(Prompter.Errors[0].startsWith(opening) && Prompter.Errors[0].endsWith(message)) << Prompter.Errors[0].toStdString();
  before.ExpectUnchanged(window);
  ExpectShipPanel(window, QStringLiteral("Niagara"));
}

// Called while the parameters are built, before any fixture and its folder exist, so it reads the
// sample from the source tree. The division rounds down, so an odd size loses its extra byte.
QByteArray HalfOfTheCog() {
  QFile file(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/Cog.ship"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray all = file.readAll();
  return all.left(all.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest,
                         ::testing::Values(tBrokenFileCase{"Missing", {}, ""},
                                           tBrokenFileCase{"Garbage", "\x89PNG\r\n\x1a\n not a ship", "Line 1: "},
                                           tBrokenFileCase{"Truncated", HalfOfTheCog(), nullptr},
                                           tBrokenFileCase{"UnknownSection", "[Ship]\r\nX\r\n\r\n0\r\n0\r\n[Deck]\r\n[End]\r\n", "Line 6: "},
                                           tBrokenFileCase{"NotANumber", "[Ship]\r\nX\r\n\r\n0\r\n0\r\n[Hull]\r\n20\r\n4,5\r\n", "Line 8: "}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two files of one ship ("Niagara") read apart: the caption names the file, as desktop editors
// do, the tree's root the ship.
TEST_F(ShipViewerTest, TheCaptionNamesTheFileAfterLoadSaveAndSaveAs) {
  TdlgShipViewer& window = StartWithKnorr();
  const QString brig = CopySample(QStringLiteral("Brig.ship"));
  Load(brig);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Brig.ship - Velaquin"));
  EXPECT_EQ(window.Tree().treeShip->topLevelItem(0)->text(0), QStringLiteral("Niagara"));

  window.Files().Saveship1->trigger();  // to the file loaded, without a dialog
  // The one dialog is from Load; a count still at 1 shows that the save asked nothing.
  EXPECT_EQ(Prompter.Dialogs.size(), 1u);
  EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Brig.ship - Velaquin"));
  EXPECT_EQ(window.Document().FileName(), brig);

  // The euro sign lies outside Latin-1, so a path or caption squeezed through that encoding would
  // not come back equal. The literal needs fromUtf8 for the same reason.
  const QString copy = InFolder(QString::fromUtf8("Brig2 Ni\u00F1a \u20AC.ship"));
  Prompter.Files = {copy};
  window.Files().Saveshipas1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 2u);
  ExpectSaveDialog(Prompter.Dialogs[1]);
  EXPECT_EQ(ShownCaption(window), QString::fromUtf8("Brig2 Ni\u00F1a \u20AC.ship - Velaquin"));
  EXPECT_EQ(window.Document().FileName(), copy);
  // An empty message means the reader accepts the file, so the copy was written completely enough
  // to load.
  EXPECT_EQ(ReaderMessage(copy), QString());
  EXPECT_EQ(window.Tree().treeShip->topLevelItem(0)->text(0), QStringLiteral("Niagara"));

  // A change marks the caption until the next save.
  window.Document().Ship()->Hull->Length += 1.0;
  window.Document().Ship()->Rebuild();
  // The test changes the model directly, so it has to report the edit itself. Edited comes last,
  // after Rebuild has brought the ship up to date with the new length.
  window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"));
  EXPECT_EQ(ShownCaption(window), QString::fromUtf8("Brig2 Ni\u00F1a \u20AC.ship* - Velaquin"));
  window.Files().Saveship1->trigger();
  EXPECT_EQ(ShownCaption(window), QString::fromUtf8("Brig2 Ni\u00F1a \u20AC.ship - Velaquin"));
}

// Qt treats "[*]" in a widget's title as the place for its modified mark and removes it when
// nothing is modified. A file name containing it must therefore be escaped to survive.
TEST_F(ShipViewerTest, ATitleMarkInTheFileNameIsShownAsWritten) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(CopySample(QStringLiteral("Knorr.ship"), QStringLiteral("Knorr [*].ship")));
  // Forces the native window into existence, because windowHandle returns null before that. The
  // title is read there since the QWindow holds the text after Qt has resolved the placeholder.
  window.winId();
  EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Knorr [*].ship - Velaquin"));
}

TEST_F(ShipViewerTest, SaveShipWithoutFileNameIsSaveShipAs) {
  TdlgShipViewer& window = StartWithKnorr();
  // The ship shown at start does not count as a loaded file, which is the condition this test
  // rests on.
  ASSERT_TRUE(window.Document().FileName().isEmpty());
  const QString target = InFolder(QStringLiteral("mine.ship"));
  Prompter.Files = {target};
  window.Files().Saveship1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  ExpectSaveDialog(Prompter.Dialogs[0]);
  EXPECT_EQ(window.Document().FileName(), target);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("mine.ship - Velaquin"));
  EXPECT_EQ(ReaderMessage(target), QString());
}

struct tProposalCase {
  const char* Label;
  // Windows-1252 bytes, as in the ship file; the caption check converts them.
  std::string Name;
  QString Proposal;
};

void PrintTo(const tProposalCase& c, std::ostream* os) { *os << c.Label; }

class SaveProposalTest : public ShipViewerTest, public ::testing::WithParamInterface<tProposalCase> {};

// A cancelled Save ship as writes nothing and keeps no file name: a later Save ship asks again
// instead of writing a file named after the ship into the current folder.
TEST_P(SaveProposalTest, SaveShipAsProposesTheShipsNameAndACancelKeepsNoFileName) {
  // Must come before Start, because the window is expected to open with this renamed ship.
  WriteRenamedSample(QStringLiteral("Knorr.ship"), GetParam().Name, QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Start();
  Prompter.Files = {std::nullopt};
  window.Files().Saveshipas1->trigger();
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  EXPECT_EQ(Prompter.Dialogs[0].Proposal, GetParam().Proposal);
  EXPECT_TRUE(window.Document().FileName().isEmpty());
  EXPECT_EQ(ShownCaption(window), FromWindows1252(GetParam().Name) + QStringLiteral(" - Velaquin"));  // no file to name
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Knorr.ship")});  // nothing written
}

// Each slash turns into an underscore, so "../Fleet/Knorr" becomes ".._Fleet_Knorr", and no
// ".ship" follows it, while the plain "Knorr" becomes "Knorr.ship".
INSTANTIATE_TEST_SUITE_P(Names, SaveProposalTest,
                         ::testing::Values(tProposalCase{"Plain", "Knorr", QStringLiteral("Knorr.ship")},
                                           // A slash would lead the dialog into another folder.
                                           tProposalCase{"Slashes", "../Fleet/Knorr", QStringLiteral(".._Fleet_Knorr")}),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ShipViewerTest, FailedSaveShipAsShowsTheMessageAndChangesNothing) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(WriteRenamedSample(QStringLiteral("Cog.ship"), "C:\\Bremen cog", QStringLiteral("cog.ship")));
  const tWindowState before(window);
  // The parent folder does not exist, so the file cannot be created. The snapshot then checks that
  // this path did not replace the name of the loaded file.
  const QString unreachable = InFolder(QStringLiteral("no such folder/cog.ship"));
  Prompter.Files = {unreachable};
  window.Files().Saveshipas1->trigger();
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_FALSE(Prompter.Errors[0].isEmpty());
  before.ExpectUnchanged(window);
  EXPECT_FALSE(QFile::exists(unreachable));
}

TEST_F(ShipViewerTest, FailedSaveShipShowsTheMessageAndKeepsTheCaption) {
  TdlgShipViewer& window = StartWithKnorr();
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("fleet")));
  const QString cog = WriteRenamedSample(QStringLiteral("Cog.ship"), "C:\\Bremen cog", QStringLiteral("fleet/cog.ship"));
  Load(cog);
  // Removing only the file would not be enough, since a save could simply create it again. Without
  // the folder the write has to fail.
  ASSERT_TRUE(QDir(InFolder(QStringLiteral("fleet"))).removeRecursively());  // the folder is gone
  const tWindowState before(window);
  window.Files().Saveship1->trigger();
  ASSERT_EQ(Prompter.Errors.size(), 1);
  // Only the start is compared, since the rest is the reason for the failure. The path is shown
  // with the platform's own separators.
  EXPECT_TRUE(Prompter.Errors[0].startsWith(QStringLiteral("Cannot save %1: ").arg(QDir::toNativeSeparators(cog))))
      << Prompter.Errors[0].toStdString();
  before.ExpectUnchanged(window);
}

class SaveThenLoadTest : public ShipViewerTest, public ::testing::WithParamInterface<const char*> {};

// Compares the ship's text before saving with its text after loading the saved file, so anything
// lost or altered by writer or reader shows up. The first text and tree must be taken early,
// because the second load replaces the ship.
TEST_P(SaveThenLoadTest, GivesTheSameShip) {
  TdlgShipViewer& window = StartWithKnorr();
  Load(CopySample(QString::fromLatin1(GetParam()), QStringLiteral("original.ship")));
  const std::string original = FileText(*window.Document().Ship());
  QStringList tree = TreeLines(*window.Tree().treeShip);

  const QString saved = InFolder(QStringLiteral("saved.ship"));
  Prompter.Files = {saved};
  window.Files().Saveshipas1->trigger();
  Load(saved);
  EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
  EXPECT_EQ(FileText(*window.Document().Ship()), original);
  // The same texts in the same places (the nodes carry the new ship's parts).
  const auto texts = [](QStringList lines) {
    // Cuts each line at its last " -> ", which drops the part the node carries but keeps an arrow
    // inside the visible text. A line without one stays whole, because left returns the full
    // string for -1.
    for (QString& line : lines) line = line.left(line.lastIndexOf(QStringLiteral(" -> ")));
    return lines;
  };
  EXPECT_EQ(texts(TreeLines(*window.Tree().treeShip)), texts(tree));
}

INSTANTIATE_TEST_SUITE_P(Samples, SaveThenLoadTest, ::testing::Values("Caravel.ship", "Brig.ship", "Frigate.ship"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

// The button must bring the view up to date without recalculating the ship. The hull's z scale
// follows its length: it stays at 16 after the field is set to 30 and becomes 30 on the click.
TEST_F(ShipViewerTest, RebuildRedrawsTheShipObjectButNotTheModel) {
  TdlgShipViewer& window = StartWithKnorr();
  const double mass = window.Document().Ship()->TotalMass;
  window.Document().Ship()->Hull->Length = 30.0;
  EXPECT_FLOAT_EQ(window.View().ShipObject->HullObject->Scaling().z(), 16.0f);
  window.Panels().btRebuild->click();
  EXPECT_FLOAT_EQ(window.View().ShipObject->HullObject->Scaling().z(), 30.0f);
  // Exact equality is intended: the mass must be the stored value, not one calculated again for
  // the longer hull.
  EXPECT_EQ(window.Document().Ship()->TotalMass, mass);
}
