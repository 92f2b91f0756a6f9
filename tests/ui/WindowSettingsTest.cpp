// What the window keeps from one run to the next, the recent files, and files arriving the
// desktop way: on the command line or dropped on the window.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>

#include "Hull.h"
#include "ShipViewerFixture.h"

namespace {

// The recent-file entries the File menu shows, top to bottom.
QStringList RecentEntries(const TdlgShipViewer& window) {
  QStringList entries;
  // The actions are found by object name, RecentFile1 to RecentFile8. One that is absent or hidden
  // is skipped, so an empty result means that the menu shows no recent file.
  for (int i = 1; i <= 8; ++i) {
    const auto* entry = window.Files().findChild<QAction*>(QStringLiteral("RecentFile%1").arg(i));
    if (entry && entry->isVisible()) entries << entry->text();
  }
  return entries;
}

// A recent file's entry: its number and its file name, as desktop editors list them.
QString Entry(int number, const QString& fileName) {
  // The number is filled in first because it cannot bring a % marker of its own into the text.
  // Entry(2, "/a/cog1.ship") gives "&2 cog1.ship", where the ampersand makes the digit the menu's
  // shortcut key.
  return QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(fileName).fileName());
}

QAction* RecentEntry(const TdlgShipViewer& window, int number) {
  // The result is null when no action has that name, and the tests use it unchecked, so ask only
  // for an entry that the list has.
  return window.Files().findChild<QAction*>(QStringLiteral("RecentFile%1").arg(number));
}

class WindowSettingsTest : public ShipViewerTest {
 protected:
  QStringList Samples(int count) {
    QStringList files;
    // The copies differ in name alone, from cog0.ship upwards, so a test has to tell them apart by
    // file name and not by the ship's name.
    for (int i = 0; i < count; ++i) files << CopySample(QStringLiteral("Cog.ship"), QStringLiteral("cog%1.ship").arg(i));
    return files;
  }

  // Drags `urls` onto the window and drops them; true when the window took the drag.
  bool Drop(const QList<QUrl>& urls) {
    // Both events keep only a pointer to this data, so it has to live until the drop has been
    // handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    // As in a real drag, a window that refuses the enter event gets no drop, so false also means
    // that nothing was sent to load.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    QApplication::processEvents();  // the load waits for the drop to end
    return true;
  }
};

TEST_F(WindowSettingsTest, RecentFilesAreNewestFirstWithoutRepeatsAndAtMostEight) {
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_TRUE(RecentEntries(window).isEmpty());  // the start-up ship is not one
  const QStringList files = Samples(10);
  for (int i = 0; i < 3; ++i) Load(files[i]);
  EXPECT_EQ(RecentEntries(window), (QStringList{Entry(1, files[2]), Entry(2, files[1]), Entry(3, files[0])}));
  // Loading a listed file moves it to the front and adds no second entry: the order 2, 1, 0
  // becomes 0, 2, 1.
  Load(files[0]);
  EXPECT_EQ(RecentEntries(window), (QStringList{Entry(1, files[0]), Entry(2, files[2]), Entry(3, files[1])}));

  // Ten loads in order push out the two oldest, cog0 and cog1, which leaves cog9 at the top and
  // cog2 at the bottom.
  for (const QString& file : files) Load(file);
  const QStringList entries = RecentEntries(window);
  ASSERT_EQ(entries.size(), 8);
  EXPECT_EQ(entries.front(), Entry(1, files[9]));
  EXPECT_EQ(entries.back(), Entry(8, files[2]));

  // A saved file counts too, and the list outlives the window.
  const QString saved = InFolder(QStringLiteral("saved.ship"));
  // The answer for the save dialog has to be waiting before the action is triggered.
  Prompter.Files = {saved};
  window.Files().Saveshipas1->trigger();
  // From here the check goes through Window, because the reference taken above belongs to the
  // earlier window.
  Start();
  EXPECT_EQ(RecentEntries(*Window).front(), Entry(1, saved));
}

TEST_F(WindowSettingsTest, RecentFilesOfOneNameInTwoFoldersShowTheirFolders) {
  TdlgShipViewer& window = StartWithKnorr();
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("fleet")));
  const QString here = CopySample(QStringLiteral("Brig.ship"));
  const QString there = CopySample(QStringLiteral("Brig.ship"), QStringLiteral("fleet/Brig.ship"));
  // This name occurs once, so its entry keeps the short form and shows that folders are added only
  // where names clash.
  const QString other = CopySample(QStringLiteral("Cog.ship"));
  for (const QString& file : {here, there, other}) Load(file);
  const auto folder = [](const QString& file) { return QDir::toNativeSeparators(QFileInfo(file).absolutePath()); };
  EXPECT_EQ(RecentEntries(window), (QStringList{Entry(1, other), QStringLiteral("&2 Brig.ship (%1)").arg(folder(there)),
                                                QStringLiteral("&3 Brig.ship (%1)").arg(folder(here))}));
  // The whole path is there for the pointer.
  EXPECT_EQ(RecentEntry(window, 2)->toolTip(), QDir::toNativeSeparators(there));
}

TEST_F(WindowSettingsTest, ARecentFileOpensWithTheUnsavedChangesQuestion) {
  TdlgShipViewer& window = StartWithKnorr();
  const QStringList files = Samples(2);
  Load(files[0]);
  Load(files[1]);
  // The change to the hull gives the document something to lose, which is what brings up the
  // question.
  LengthenHull(window);
  Prompter.Answers = {QMessageBox::Cancel};
  // Entry 2 is files[0], since files[1] was loaded last and stands first. Cancelling leaves that
  // order alone, so the same number serves for the second try.
  RecentEntry(window, 2)->trigger();
  EXPECT_EQ(window.Document().FileName(), files[1]);
  Prompter.Answers = {QMessageBox::Discard};
  RecentEntry(window, 2)->trigger();
  EXPECT_EQ(window.Document().FileName(), files[0]);
  EXPECT_EQ(Prompter.Questions.size(), 2);
}

TEST_F(WindowSettingsTest, AMissingRecentFileIsOfferedForRemoval) {
  TdlgShipViewer& window = StartWithKnorr();
  const QStringList files = Samples(2);
  Load(files[0]);
  Load(files[1]);
  // The file goes only after it was loaded, so its entry is already in the list when the path
  // stops existing.
  ASSERT_TRUE(QFile::remove(files[0]));
  const QString question = QStringLiteral("The file \"%1\" is not there any more. Remove it from the recent files?")
                               .arg(QDir::toNativeSeparators(files[0]));
  Prompter.Answers = {QMessageBox::No};
  RecentEntry(window, 2)->trigger();
  // Comparing the whole list checks the wording and also that the question came just once.
  EXPECT_EQ(Prompter.Questions, QStringList{question});
  EXPECT_EQ(RecentEntries(window).size(), 2);
  Prompter.Answers = {QMessageBox::Yes};
  RecentEntry(window, 2)->trigger();
  EXPECT_EQ(RecentEntries(window), QStringList{Entry(1, files[1])});
  EXPECT_EQ(window.Document().FileName(), files[1]);  // nothing was loaded
}

TEST_F(WindowSettingsTest, TheWindowComesBackAsItWasLeft) {
  TdlgShipViewer& first = StartWithKnorr();
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("fleet")));
  const QString fleet = InFolder(QStringLiteral("fleet"));
  Load(CopySample(QStringLiteral("Cog.ship"), QStringLiteral("fleet/cog.ship")));
  first.resize(900, 700);
  Find<QSplitter>(first, "Splitter1")->setSizes({200, 694});
  // A splitter fits the sizes asked for to its room and its children's limits, so the sizes it
  // really took are read back for the comparison.
  const QList<int> splitter = Find<QSplitter>(first, "Splitter1")->sizes();
  Find<QSplitter>(first, "Splitter2")->setSizes({400, 250});  // the pages pulled taller
  const QList<int> pagesSplitter = Find<QSplitter>(first, "Splitter2")->sizes();
  // If the pages still had their starting height, the check after the restart would pass with
  // nothing restored.
  ASSERT_NE(pagesSplitter.last(), TdlgShipViewer::BottomPagesHeight);
  ASSERT_FALSE(first.View().ckHUD->isChecked());
  first.View().ckHUD->click();
  // The sea grid starts ticked, so this click turns it off. With the HUD turned on above, a change
  // in each direction has to survive.
  first.View().ckSeaGrid->click();
  first.Cameras().acCamTracking->trigger();
  first.Cameras().ckLevelHorizon->click();
  first.Simulation().cbSimulationSpeed->setCurrentIndex(first.Simulation().cbSimulationSpeed->findText(QStringLiteral("x4")));
  first.Simulation().cbPhysics->setCurrentIndex(first.Simulation().cbPhysics->findText(QStringLiteral("calibrated")));
  ASSERT_TRUE(first.close());

  TdlgShipViewer& window = Start();
  EXPECT_EQ(window.size(), QSize(900, 700));
  EXPECT_EQ(Find<QSplitter>(window, "Splitter1")->sizes(), splitter);
  EXPECT_EQ(Find<QSplitter>(window, "Splitter2")->sizes(), pagesSplitter);
  EXPECT_TRUE(window.View().ckHUD->isChecked());
  EXPECT_TRUE(window.View().GLScene1.hudHUD.Visible);  // applied, not only ticked
  EXPECT_FALSE(window.View().ckSeaGrid->isChecked());
  EXPECT_FALSE(window.View().GLScene1.xyzSea.Visible);
  EXPECT_TRUE(window.Cameras().acCamTracking->isChecked());
  EXPECT_TRUE(window.Cameras().ckLevelHorizon->isChecked());
  EXPECT_TRUE(window.View().GLScene1.TrackingHorizonLevel());
  EXPECT_EQ(window.Simulation().SimulationSpeed(), 4.0);
  EXPECT_EQ(window.Simulation().PhysicsModel(), tPhysicsModel::Calibrated);
  EXPECT_EQ(window.Document().Ship()->Physics, tPhysicsModel::Calibrated);  // the start-up ship sails by it
  // No file is chosen, as when the user cancels. The action is run only to have the dialog made,
  // so that its folder can be read.
  Prompter.Files = {std::nullopt};
  window.Files().Loadship1->trigger();
  ASSERT_NE(window.Files().dlgOpenShip, nullptr);
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(window.Files().dlgOpenShip->directory()).canonicalPath(), QDir(fleet).canonicalPath());
}

// The first start (nothing saved) shows every node's name in full, whichever sample it opens.
class FirstStartTreeTest : public WindowSettingsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstStartTreeTest, TheTreeIsAsWideAsItsNames) {
  TdlgShipViewer& window = Start(CopySample(QString::fromLatin1(GetParam())));
  ASSERT_TRUE(ShowActive(window));
  const QTreeWidget& tree = *window.Tree().treeShip;
  // A scroll range of zero means that the widest row fits in the tree's visible part.
  EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0) << "a name is cut";
  EXPECT_LE(tree.width(), window.width() / 2) << "the tree takes more than it needs";
  // The pages below start at their least height; a taller window gives its height to the views.
  const QWidget& pages = *Find<QTabWidget>(window, "PageControl2");
  EXPECT_EQ(pages.height(), TdlgShipViewer::BottomPagesHeight);
  window.resize(window.width(), window.height() + 100);
  // Layout requests wait in the event queue, so they are delivered before the height is read
  // again.
  QApplication::sendPostedEvents();
  EXPECT_EQ(pages.height(), TdlgShipViewer::BottomPagesHeight);
}

// The test name is the part before the dot, "Brig" for "Brig.ship", because GoogleTest allows only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Samples, FirstStartTreeTest,
                         ::testing::Values("Brig.ship", "Caravel.ship", "Cog.ship", "Cutter.ship", "Frigate.ship",
                                           "Knorr.ship", "Xebec.ship"),
                         [](const auto& info) { return QString::fromLatin1(info.param).section('.', 0, 0).toStdString(); });

TEST_F(WindowSettingsTest, SettingsThatDoNotParseOrNameWhatIsGoneArePassedOver) {
  const QString cog = CopySample(QStringLiteral("Cog.ship"));
  {
    // The inner block ends the life of this object, which writes its values out before the window
    // reads them.
    QSettings settings;
    settings.setValue(QStringLiteral("Window/Geometry"), QByteArray("not a geometry"));
    settings.setValue(QStringLiteral("Window/Splitter1"), 42);
    // Qt converts text such as this to true, so a plain conversion would tick the box, while the
    // test expects it unticked.
    settings.setValue(QStringLiteral("Options/ckHUD"), QStringLiteral("perhaps"));
    settings.setValue(QStringLiteral("Camera"), QStringLiteral("acCamNowhere"));
    settings.setValue(QStringLiteral("Simulation/Speed"), 3.0);
    // This differs from the list's text "calibrated" only in its capital, and Simple is still
    // expected.
    settings.setValue(QStringLiteral("Simulation/Physics"), QStringLiteral("Calibrated"));
    settings.setValue(QStringLiteral("FileDialogs/LastFolder"), InFolder(QStringLiteral("gone")));
    // The relative path, the empty one and the repeat are dropped. The absolute path stays though
    // no such file was made, so the list becomes cog, then x.ship.
    settings.setValue(QStringLiteral("RecentFiles"),
                      QStringList{QStringLiteral("relative.ship"), QString(), cog, cog, QStringLiteral("/elsewhere/x.ship")});
  }
  TdlgShipViewer& window = StartWithKnorr();
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  EXPECT_EQ(window.size(), QSize(763, 655));
  EXPECT_EQ(Find<QSplitter>(window, "Splitter1")->sizes().front(), 121);
  EXPECT_FALSE(window.View().ckHUD->isChecked());
  EXPECT_TRUE(window.Cameras().acCamFree->isChecked());
  EXPECT_EQ(window.Simulation().SimulationSpeed(), 1.0);
  EXPECT_EQ(window.Simulation().PhysicsModel(), tPhysicsModel::Simple);
  EXPECT_EQ(RecentEntries(window), (QStringList{Entry(1, cog), Entry(2, QStringLiteral("/elsewhere/x.ship"))}));

  QSettings().setValue(QStringLiteral("RecentFiles"), 42);
  Start();
  EXPECT_TRUE(RecentEntries(*Window).isEmpty());
}

TEST_F(WindowSettingsTest, AFileOnTheCommandLineIsOpenedInsteadOfTheStartUpShip) {
  // The usual start-up ship is there to be found, so the test shows that the named file goes
  // before it.
  CopySample(QStringLiteral("Knorr.ship"));
  const QString cog = CopySample(QStringLiteral("Cog.ship"));
  TdlgShipViewer& window = Start(cog);
  EXPECT_TRUE(Prompter.Log.isEmpty()) << Prompter.Log.join('\n').toStdString();
  EXPECT_EQ(window.Document().Ship()->Name, "Bremen cog");
  EXPECT_EQ(window.Document().FileName(), cog);
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Cog.ship - Velaquin"));
  ExpectShipPanel(window, QStringLiteral("Bremen cog"));
  EXPECT_EQ(RecentEntries(window), QStringList{Entry(1, cog)});
}

TEST_F(WindowSettingsTest, AnUnreadableFileOnTheCommandLineIsReportedThenTheUsualStartUpRuns) {
  CopySample(QStringLiteral("Knorr.ship"));
  const QString broken = WriteFile(QStringLiteral("broken.ship"), "[Ship]\r\nX\r\n\r\n0\r\n0\r\n[Deck]\r\n[End]\r\n");
  TdlgShipViewer& window = Start(broken);
  EXPECT_EQ(Prompter.Log, QStringList{QStringLiteral("error: Cannot open %1: Line 6: ").arg(QDir::toNativeSeparators(broken)) +
                                      ReaderMessage(broken)});
  EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
  // The start-up ship has no file name, so the caption shows the ship's name instead.
  EXPECT_TRUE(window.Document().FileName().isEmpty());
  EXPECT_EQ(ShownCaption(window), QStringLiteral("Knorr - Velaquin"));
}

TEST_F(WindowSettingsTest, ADroppedShipFileIsLoadedWithTheUnsavedChangesQuestion) {
  TdlgShipViewer& window = StartWithKnorr();
  const QString cog = CopySample(QStringLiteral("Cog.ship"));
  const QString text = WriteFile(QStringLiteral("notes.txt"), "not a ship");
  EXPECT_FALSE(Drop({QUrl::fromLocalFile(text)}));
  // The name ends in .ship, but the address is not a local file, so the drag is refused.
  EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/cog.ship"))}));

  LengthenHull(window);
  Prompter.Answers = {QMessageBox::Cancel};
  // One ship file among those dropped is enough, even when another kind comes first. The window
  // takes the drag before it asks, so Drop returns true although the user then cancels.
  ASSERT_TRUE(Drop({QUrl::fromLocalFile(text), QUrl::fromLocalFile(cog)}));
  EXPECT_EQ(window.Document().Ship()->Name, "Knorr");
  Prompter.Answers = {QMessageBox::Discard};
  ASSERT_TRUE(Drop({QUrl::fromLocalFile(cog)}));
  EXPECT_EQ(window.Document().Ship()->Name, "Bremen cog");
  EXPECT_EQ(window.Document().FileName(), cog);
  EXPECT_FALSE(window.isWindowModified());
  EXPECT_EQ(Prompter.Questions.size(), 2);
}

}  // namespace
