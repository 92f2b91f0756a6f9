/*
 * Runs the main window in a temporary current folder with its own settings and a scripted
 * prompter, and checks what it shows against the ship model. SetUp has to place the folders and
 * the application name before Start, because the window runs its start-up while it is constructed.
 * The free functions turn a caption, tree or ship into text, or compare them node by node. Those
 * that read a ship file use a world and ship of their own, leaving the window's ship alone.
 */
#include "ShipViewerFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <sstream>

#include "OffscreenRenderer.h"
#include "ShipFile.h"
#include "ShipTree.h"
#include "Text1252.h"

namespace {

const QString SampleFolder = QStringLiteral(VELAQUIN_SOURCE_DIR "/ships");

void AddTreeLines(const QTreeWidgetItem& node, int depth, QStringList& lines) {
  const tShipNode object = NodeObject(&node);
  // A node carries the ship or a part; one untyped pointer lets both be printed alike, so a node
  // that keeps its name but carries another object gives a different line.
  const void* carried = object.Ship ? static_cast<const void*>(object.Ship) : object.Part;
  lines << QString(2 * depth, QLatin1Char(' ')) + node.text(0) +
               QStringLiteral(" -> %1").arg(reinterpret_cast<quintptr>(carried), 0, 16);
  for (int i = 0; i < node.childCount(); ++i) AddTreeLines(*node.child(i), depth + 1, lines);
}

}  // namespace

void ShipViewerTest::SetUp() {
  // The skip leaves SetUp here, but TearDown still runs, which is why it tests PreviousFolder and
  // qApp before using them.
  if (!qApp) GTEST_SKIP() << tOffscreenRenderer::DisplayProblem().toStdString();
  ASSERT_TRUE(Folder.isValid());
  PreviousFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Folder.path()));
  // Settings and recovery files of this test alone, wherever the tests run side by side.
  ASSERT_TRUE(SettingsFolder.isValid());
  // Affects only QSettings objects created afterwards, so it must come before the window exists.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsFolder.path());
  QCoreApplication::setOrganizationName(QStringLiteral("VelaquinTests"));
  QCoreApplication::setApplicationName(QStringLiteral("ui_tests-%1").arg(QCoreApplication::applicationPid()));
  // This location is built from the organization and application names, so both must be set first,
  // or another folder would be deleted. Clearing it also drops what an earlier test in the same
  // process left.
  QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

void ShipViewerTest::TearDown() {
  // The window goes first, so that anything it writes while closing is still covered by the
  // removal below.
  Window.reset();
  if (!PreviousFolder.isEmpty()) QDir::setCurrent(PreviousFolder);
  if (qApp) QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

QString ShipViewerTest::CopySample(const QString& sample, const QString& fileName) {
  const QString copy = InFolder(fileName.isEmpty() ? sample : fileName);
  // QFile::copy refuses to overwrite, so an earlier copy has to go; when there is none, the failed
  // removal does not matter.
  QFile::remove(copy);
  EXPECT_TRUE(QFile::copy(SampleFolder + QLatin1Char('/') + sample, copy)) << sample.toStdString();
  return copy;
}

// Goes through the engine's reader and writer, so the result is a newly saved file and not a byte
// copy with one name replaced.
QString ShipViewerTest::WriteRenamedSample(const QString& sample, const std::string& name, const QString& fileName) {
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(QFile::encodeName(SampleFolder + QLatin1Char('/') + sample).toStdString());
  ship.Name = name;
  const QString path = InFolder(fileName);
  ship.SaveToFile(QFile::encodeName(path).toStdString());
  return path;
}

QString ShipViewerTest::WriteFile(const QString& fileName, const QByteArray& contents) {
  const QString path = InFolder(fileName);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The file is closed when it goes out of scope on return, so the caller finds the contents
  // complete on disk.
  file.write(contents);
  return path;
}

TdlgShipViewer& ShipViewerTest::Start(const QString& openFile) {
  // Answers to start-up questions must be queued before this call. On a second call the new window
  // is built before the old one is destroyed, and references to the old one become invalid.
  Window = std::make_unique<TdlgShipViewer>(&Prompter, nullptr, openFile, InstalledSamples);
  return *Window;
}

TdlgShipViewer& ShipViewerTest::StartWithKnorr() {
  CopySample(QStringLiteral("Knorr.ship"));
  return Start();
}

void ShipViewerTest::Load(const QString& fileName) {
  // The choice is queued before the trigger, because the action asks for the file while it runs.
  Prompter.Files.push_back(fileName);
  Window->Files().Loadship1->trigger();
}

QString ShownCaption(const QWidget& window) {
  // Qt's rule: "[*][*]" shows "[*]"; a lone "[*]" shows "*" on a modified window, else nothing.
  const QString title = window.windowTitle();
  const QString mark = QStringLiteral("[*]");
  QString shown;
  for (qsizetype i = 0; i < title.size();) {
    // The double mark is tested before the single one, or it would be read as two marks. On a
    // modified window "a[*][*]b[*]" gives "a[*]b*". Near the end mid() returns fewer characters,
    // so neither comparison matches by mistake.
    if (title.mid(i, 6) == mark + mark) {
      shown += mark;
      i += 6;
    } else if (title.mid(i, 3) == mark) {
      if (window.isWindowModified()) shown += QLatin1Char('*');
      i += 3;
    } else {
      shown += title[i++];
    }
  }
  return shown;
}

QString ReaderMessage(const QString& fileName) {
  tWorld world;
  tShip ship(world);
  try {
    ship.LoadFromFile(QFile::encodeName(fileName).toStdString());
  } catch (const tShipFileError& error) {
    return FromWindows1252(error.what());
  }
  return {};
}

void ExpectShipTree(const QTreeWidget& tree, const tShip& ship) {
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  const QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), FromWindows1252(ship.Name));
  EXPECT_EQ(NodeObject(root).Ship, &ship);
  // The hull takes child 0, so mast m is child 1 + m: three masts make four children. A failed
  // ASSERT leaves only this function, and the calling test goes on.
  ASSERT_EQ(root->childCount(), 1 + ship.MastCount());

  const QTreeWidgetItem* hull = root->child(0);
  EXPECT_EQ(hull->text(0), QStringLiteral("Hull"));
  EXPECT_EQ(NodeObject(hull).Part, ship.Hull.get());
  ASSERT_EQ(hull->childCount(), 1);
  EXPECT_EQ(hull->child(0)->text(0), QStringLiteral("Rudder"));
  EXPECT_EQ(NodeObject(hull->child(0)).Part, ship.Rudder.get());
  EXPECT_EQ(hull->child(0)->childCount(), 0);

  for (int m = 0; m < ship.MastCount(); ++m) {
    const tMast& mast = *ship.Masts[static_cast<std::size_t>(m)];
    const QTreeWidgetItem* mastNode = root->child(1 + m);
    EXPECT_EQ(mastNode->text(0), FromWindows1252(mast.Name));
    EXPECT_EQ(NodeObject(mastNode).Part, &mast);
    // Sails is one list for the whole ship, while a child index counts within one mast. With sails
    // A, B, C on masts 0, 1, 0, mast 0 must show A and C in that order.
    std::vector<const tSail*> sails;
    for (const auto& sail : ship.Sails)
      if (sail->Mast == &mast) sails.push_back(sail.get());
    ASSERT_EQ(mastNode->childCount(), static_cast<int>(sails.size())) << mast.Name;
    for (int s = 0; s < mastNode->childCount(); ++s) {
      EXPECT_EQ(mastNode->child(s)->text(0), FromWindows1252(sails[static_cast<std::size_t>(s)]->Name));
      EXPECT_EQ(NodeObject(mastNode->child(s)).Part, sails[static_cast<std::size_t>(s)]);
      EXPECT_EQ(mastNode->child(s)->childCount(), 0);
    }
  }
}

// Accepts looser arrangements than ExpectShipTree: it compares the node total with the ship's
// parts, then looks up each mast and sail. A ship with hull, rudder, two masts and three sails
// needs 8 nodes.
void ExpectTreeHoldsShip(const QTreeWidget& tree, const tShip& ship) {
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  const QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(NodeObject(root).Ship, &ship);
  int nodes = 0;
  std::function<void(const QTreeWidgetItem&)> count = [&](const QTreeWidgetItem& node) {
    ++nodes;
    for (int i = 0; i < node.childCount(); ++i) count(*node.child(i));
  };
  count(*root);
  EXPECT_EQ(nodes, 1 + (ship.Hull ? 1 : 0) + (ship.Rudder ? 1 : 0) + ship.MastCount() + ship.SailCount());
  for (int i = 0; i < ship.MastCount(); ++i) {
    const tMast& mast = *ship.Masts[static_cast<std::size_t>(i)];
    // A mast's ID must equal its index in Masts.
    EXPECT_EQ(mast.ID, i);
    const QTreeWidgetItem* node = FindPartNode(tree, &mast);
    ASSERT_NE(node, nullptr) << mast.Name;
    EXPECT_EQ(node->text(0), FromWindows1252(mast.Name));
    const QTreeWidgetItem* parent = node->parent();
    // The null test matters: without it, a parent that yields no mast would match a mast that
    // stands on none.
    EXPECT_TRUE(parent == root || (mast.SupportingMast && NodeMast(parent) == mast.SupportingMast)) << mast.Name;
  }
  for (const auto& sail : ship.Sails) {
    const QTreeWidgetItem* node = FindPartNode(tree, sail.get());
    ASSERT_NE(node, nullptr) << sail->Name;
    EXPECT_EQ(node->text(0), FromWindows1252(sail->Name));
    EXPECT_EQ(NodeMast(node->parent()), sail->Mast) << sail->Name;
    EXPECT_EQ(node->childCount(), 0);
  }
}

// Holds names and depth only, so trees of different ship objects can be compared, which the
// addresses in TreeLines would prevent.
QStringList TreeShape(const QTreeWidget& tree) {
  QStringList lines;
  std::function<void(const QTreeWidgetItem&, int)> add = [&](const QTreeWidgetItem& node, int depth) {
    lines << QString(2 * depth, QLatin1Char(' ')) + node.text(0);
    for (int i = 0; i < node.childCount(); ++i) add(*node.child(i), depth + 1);
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) add(*tree.topLevelItem(i), 0);
  return lines;
}

QStringList TreeLines(const QTreeWidget& tree) {
  QStringList lines;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) AddTreeLines(*tree.topLevelItem(i), 0, lines);
  return lines;
}

void ExpectShipPanel(const TdlgShipViewer& window, const QString& title) {
  EXPECT_EQ(window.Tree().treeShip->currentItem(), window.Tree().treeShip->topLevelItem(0));
  // isVisibleTo tells whether the panel would appear if the window were shown, so this also works
  // on a window never shown.
  EXPECT_TRUE(window.Panels().grpShip->isVisibleTo(&window));
  EXPECT_EQ(window.Panels().grpShip->title(), title);
  for (const QGroupBox* other : {window.Panels().grpHull, window.Panels().grpMast, window.Panels().grpSail, window.Panels().grpRudder})
    EXPECT_FALSE(other->isVisibleTo(&window)) << other->objectName().toStdString();
  EXPECT_FALSE(window.Plans().mmShip->isHidden());
  EXPECT_TRUE(window.Plans().mmShip->toPlainText().startsWith(QStringLiteral("Ship characteristics of the \"") + title +
                                                      QStringLiteral("\"\n*****************************************\n")))
      << window.Plans().mmShip->toPlainText().left(80).toStdString();
  EXPECT_FALSE(window.Panels().pnlNoShip->isVisibleTo(&window));
}

bool ShowActive(QWidget& window) {
  window.show();
  // Activation waits until the window is exposed; a timeout gives false.
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QApplication::setActiveWindow(&window);
  return QApplication::activeWindow() == &window;
}

void LengthenHull(TdlgShipViewer& window) {
  window.Document().Ship()->Hull->Length += 3.0;
  // The ship is rebuilt before the edit is announced, so the document is told of a ship already at
  // its new length. A ship with a hull must be loaded.
  window.Document().Ship()->Rebuild();
  window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"), QStringLiteral("Hull/seLength"));
}

// The first save is the reference, so rounding done there is no difference; only what reading or
// the second save alters fails.
void ExpectSaveLoadSave(const tShip& ship) {
  const std::string saved = FormatShipFile(ship);
  tWorld world;
  tShip read(world);
  std::istringstream in(saved);
  LoadShipFromStream(read, in);
  EXPECT_EQ(FormatShipFile(read), saved);
}
