// The Help menu: "Keys and mouse" lists exactly the keys the 3D view acts on and every shortcut
// of the menus; the user guide and the sample ships are found where the package puts them; the
// About box tells the version, the licence and Qt's version.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <set>
#include <utility>
#include <vector>

#include "HelpMenu.h"
#include "InstalledData.h"
#include "SailHandling.h"
#include "SceneViewer.h"
#include "Situation.h"
#include "ShipViewerFixture.h"
#include "TreeKeys.h"
#include "ViewKeys.h"

namespace {

// All that a key in the view may change: the cameras, the manoeuvre bars, the run and the sails' reefs.
struct tViewState {
  std::vector<QVector3D> Places;
  std::vector<int> Bars;
  bool Running = false;
  std::vector<int> Reefs;
  bool operator==(const tViewState&) const = default;
};

tViewState StateOf(TdlgShipViewer& window) {
  tViewState state;
  auto& scene = window.View().GLScene1;
  state.Places = {scene.dcCamFree.Position(), scene.dcCamFree.Direction(), scene.camTracking.AbsolutePosition()};
  tSimulationControl& simulation = window.Simulation();
  for (const QSlider* bar : {simulation.tbObject1, simulation.tbObject2, simulation.tbObject3, simulation.tbRudder})
    state.Bars.push_back(bar->value());
  state.Running = simulation.acRun->isChecked();
  for (const auto& sail : window.Document().Ship()->Sails) state.Reefs.push_back(sail->ReefState);
  return state;
}

// Every key a keyboard sends without Ctrl, Alt or Meta, the keypad's digits among them.
std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> EveryKey() {
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  const auto add = [&keys](int from, int to, Qt::KeyboardModifiers modifiers) {
    for (int key = from; key <= to; ++key) keys.push_back({static_cast<Qt::Key>(key), modifiers});
  };
  add(Qt::Key_Space, Qt::Key_AsciiTilde, Qt::NoModifier);
  add(Qt::Key_Escape, Qt::Key_ScrollLock, Qt::NoModifier);
  add(Qt::Key_F1, Qt::Key_F12, Qt::NoModifier);
  add(Qt::Key_0, Qt::Key_9, Qt::KeypadModifier);
  return keys;
}

QString KeyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

class HelpMenuTest : public ShipViewerTest {};

}  // namespace

// Each key that is no menu shortcut goes to the view's focus holder, from a state in which any
// action would show: cameras away from where they start, bars off zero and off their ends, each
// manoeuvre row on a group that reefs, with one reef taken in wherever a sail has one.
TEST_F(HelpMenuTest, KeysAndMouseListsExactlyTheKeysTheViewActsOn) {
  CopySample(QStringLiteral("Brig.ship"), QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Start();
  ASSERT_TRUE(ShowActive(window));
  tSimulationControl& simulation = window.Simulation();
  tShip& ship = *window.Document().Ship();
  int row = 0;
  for (QComboBox* list : {simulation.cbObject1, simulation.cbObject2, simulation.cbObject3}) {
    int group = 0;
    for (int reefing = 0; group < static_cast<int>(ship.SailGroups.size()); ++group)
      if (SailGroupReefCount(ship, group) > 0 && reefing++ == row) break;
    list->setCurrentIndex(ship.SailCount() + group);
    simulation.cbObjectChange(list);
    ++row;
  }
  for (const QSlider* bar : {simulation.tbObject1, simulation.tbObject2, simulation.tbObject3, simulation.tbRudder})
    ASSERT_TRUE(bar->isEnabled());  // every row has something to trim

  // The menus' shortcuts (F9 runs wherever the focus is) are listed from their actions.
  std::set<QString> shortcuts;
  for (const tHelpMenu::tKeyRow& row : window.Help().KeyRows())
    if (!row.Group.startsWith(QStringLiteral("3D view")) && row.Group != tHelpMenu::TreeKeysGroup)
      for (const QString& key : row.Key.split(QStringLiteral(", "))) shortcuts.insert(key);

  std::set<QString> acting;
  for (QAction* camera : {window.Cameras().acCamFree, window.Cameras().acCamTracking}) {
    camera->trigger();
    for (const auto& [key, modifiers] : EveryKey()) {
      if (shortcuts.count(KeyText(key))) continue;
      window.Cameras().navCamera.MoveForward(2.0);
      window.View().GLScene1.camTracking.AdjustDistanceToTarget(1.5, tCameras::TrackingMinDistance,
                                                                 tCameras::TrackingMaxDistance);
      for (QSlider* bar : {simulation.tbObject1, simulation.tbObject2, simulation.tbObject3, simulation.tbRudder})
        bar->setValue(10);
      for (const auto& sail : ship.Sails) SetSailReefState(*sail, IsValidReefState(*sail, 1) ? 1 : 0);
      const tViewState before = StateOf(window);
      QKeyEvent press(QEvent::KeyPress, key, modifiers);
      QApplication::sendEvent(window.View().tbDummy, &press);
      if (!(StateOf(window) == before)) acting.insert(KeyText(key) + (modifiers ? QStringLiteral(" (keypad)") : QString()));
    }
  }

  std::set<QString> listed;
  for (const tHelpMenu::tKeyRow& row : window.Help().KeyRows())
    if (row.Group.startsWith(QStringLiteral("3D view")) && !row.Group.endsWith(QStringLiteral("mouse"))) listed.insert(row.Key);
  EXPECT_EQ(acting, listed);
  for (const QString& key : listed) EXPECT_FALSE(shortcuts.count(key)) << key.toStdString() << " is also a shortcut";
}

// While the tree has the focus it takes its own keys before the window's shortcuts (F2 would
// otherwise choose the free camera): exactly those are listed under its heading.
TEST_F(HelpMenuTest, KeysAndMouseListsExactlyTheKeysTheTreeTakesFromTheShortcuts) {
  TdlgShipViewer& window = StartWithKnorr();
  tShipTreeWidget& tree = *window.Tree().treeShip;
  std::set<QString> taken;
  for (const auto& [key, modifiers] : EveryKey()) {
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    override.ignore();
    QApplication::sendEvent(&tree, &override);
    if (override.isAccepted()) taken.insert(KeyText(key) + (modifiers ? QStringLiteral(" (keypad)") : QString()));
  }
  std::set<QString> listed;
  for (const tHelpMenu::tKeyRow& row : window.Help().KeyRows())
    if (row.Group == tHelpMenu::TreeKeysGroup) listed.insert(row.Key);
  EXPECT_TRUE(listed.count(KeyText(Qt::Key_F2)));
  for (const tTreeKey& key : ShipTreeKeys())
    if (key.WhileDragging) listed.erase(KeyText(key.Key));  // not dragging now
  EXPECT_EQ(taken, listed);
}

TEST_F(HelpMenuTest, KeysAndMouseShowsEveryShortcutOfTheWindowGrouped) {
  TdlgShipViewer& window = StartWithKnorr();
  tHelpMenu& help = window.Help();
  help.KeysAndMouse1->trigger();
  ASSERT_NE(help.dlgKeysAndMouse, nullptr);
  EXPECT_TRUE(help.dlgKeysAndMouse->isVisible());
  const auto* list = help.dlgKeysAndMouse->findChild<QTreeWidget*>(QStringLiteral("tvKeys"));
  ASSERT_NE(list, nullptr);

  std::set<std::pair<QString, QString>> shown;  // group, key
  for (int g = 0; g < list->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = list->topLevelItem(g);
    for (int k = 0; k < group->childCount(); ++k) shown.insert({group->text(0), group->child(k)->text(0)});
  }
  EXPECT_EQ(shown.size(), static_cast<std::size_t>(help.KeyRows().size()));
  for (const auto& [group, key] : std::vector<std::pair<QString, QString>>{
           {"File", KeyText(Qt::CTRL | Qt::Key_O)},
           {"Edit", KeyText(Qt::CTRL | Qt::Key_Z)},
           {"Simulation", KeyText(Qt::Key_F9)},
           {"Camera", KeyText(Qt::Key_F3)},
           {"3D view: camera", KeyText(Qt::Key_PageUp)},
           {"3D view: manoeuvre", KeyText(Qt::Key_A)},
           {"Ship tree", KeyText(Qt::Key_F2)},
           {"Ship tree (right click)", KeyText(Qt::Key_Delete)}})
    EXPECT_TRUE(shown.count({group, key})) << group.toStdString() << " " << key.toStdString();
  // Every action of the window that has a shortcut is there; a row may give several keys.
  std::set<QString> keys;
  for (const auto& entry : shown)
    for (const QString& key : entry.second.split(QStringLiteral(", "))) keys.insert(key);
  for (const QAction* action : window.findChildren<QAction*>())
    for (const QKeySequence& shortcut : action->shortcuts())
      EXPECT_TRUE(keys.count(KeyText(shortcut))) << action->text().toStdString();
}

TEST(InstalledDataTest, FoundBesideTheProgramWhereThePackagePutsThem) {
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/velaquin/ships/replicas")));
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/velaquin")));
  for (const QString name : {"share/velaquin/ships/Knorr.ship", "share/velaquin/ships/replicas/Leda.ship",
                             "share/velaquin/ships/Cog.ship", "share/velaquin/ships/notes.txt",
                             "share/doc/velaquin/user-guide.html"}) {
    QFile file(prefix.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString program = prefix.filePath(QStringLiteral("bin"));
  const QString ships = QDir(prefix.filePath(QStringLiteral("share/velaquin/ships"))).canonicalPath();
  EXPECT_EQ(SampleShipsFolder(program), ships);
  // The folder's own ships first, then its subfolders'.
  EXPECT_EQ(SampleShips(program), (QStringList{ships + "/Cog.ship", ships + "/Knorr.ship", ships + "/replicas/Leda.ship"}));
  EXPECT_EQ(SampleShipTitle(ships, ships + "/Knorr.ship"), QStringLiteral("Knorr"));
  EXPECT_EQ(SampleShipTitle(ships, ships + "/replicas/Leda.ship"), QStringLiteral("Leda (replicas)"));
  EXPECT_TRUE(IsInSampleFolder(ships, ships + "/replicas/Leda.ship"));
  // Only what lies in the folder itself, however the path is written.
  EXPECT_FALSE(IsInSampleFolder(ships, ships + "/../../doc/velaquin/user-guide.html"));
  EXPECT_FALSE(IsInSampleFolder(ships, ships));
  EXPECT_FALSE(IsInSampleFolder(QString(), ships + "/Knorr.ship"));
  EXPECT_EQ(UserGuideFile(program), QFileInfo(prefix.filePath(QStringLiteral("share/doc/velaquin/user-guide.html"))).canonicalFilePath());
}

TEST(AboutTest, TellsVersionLicenceAndQt) {
  const QString text = tHelpMenu::AboutText();
  EXPECT_TRUE(text.contains(QStringLiteral("Velaquin " VELAQUIN_VERSION))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Licence: "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromLatin1(qVersion()))) << text.toStdString();
}
