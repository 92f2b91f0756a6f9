#pragma once
// A main window started in a temporary current folder, asking a scripted prompter, with copies
// of the sample ships beside it.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "Cameras.h"
#include "FileCommands.h"
#include "PlanDrawings.h"
#include "PropertyPanels.h"
#include "ScriptedPrompter.h"
#include "ShipDocument.h"
#include "ShipView.h"
#include "SimulationControl.h"
#include "TreeEditor.h"
#include "dlgShipViewerU.h"

class QTreeWidget;

class ShipViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString InFolder(const QString& name) const { return Folder.filePath(name); }
  // Copies ships/<sample> into the folder (as `fileName` when given); returns the copy's path.
  QString CopySample(const QString& sample, const QString& fileName = {});
  // A copy of a sample whose ship is named `name` (8-bit bytes); returns its path.
  QString WriteRenamedSample(const QString& sample, const std::string& name, const QString& fileName);
  QString WriteFile(const QString& fileName, const QByteArray& contents);

  // Creates the window, which runs its start-up at once (opening `openFile` when given).
  TdlgShipViewer& Start(const QString& openFile = {});
  TdlgShipViewer& StartWithKnorr();
  // Load ship with `fileName` chosen in the open dialog.
  void Load(const QString& fileName);

  QTemporaryDir Folder;
  QString PreviousFolder;
  QString InstalledSamples;  // the sample ships' folder the window is given: none unless a test sets one
  QTemporaryDir SettingsFolder;  // this test's QSettings; its data folder is the test mode's, named for the process
  tScriptedPrompter Prompter;
  std::unique_ptr<TdlgShipViewer> Window;
};

// A widget, action or menu of the window's own frame, by its object name; the test fails (and
// the pointer is null) when there is none.
template <class tObject>
tObject* Find(const QObject& window, const char* name) {
  auto* found = window.findChild<tObject*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// The window's caption as its title bar shows it: Qt's modified mark "[*]" resolved.
QString ShownCaption(const QWidget& window);

// The message the engine's reader gives for the file (empty when it loads).
QString ReaderMessage(const QString& fileName);

// Checks the tree against the ship: the root carries the ship; "Hull" carries the hull with
// "Rudder" under it; then every mast directly under the root in the order of Masts, each with
// the sails hung on it in the order of Sails.
void ExpectShipTree(const QTreeWidget& tree, const tShip& ship);

// The tree, one line per node, indented by depth, with the address of what each node carries.
QStringList TreeLines(const QTreeWidget& tree);
// The tree as the user sees it: one line per node, indented by depth.
QStringList TreeShape(const QTreeWidget& tree);

// Every node carries a part of the ship under its name, every part has one node, a sail hangs
// under its mast's node and a mast under the root or under the node of the mast it stands on.
void ExpectTreeHoldsShip(const QTreeWidget& tree, const tShip& ship);

// Shows the window and makes it the active one, as the user's click does: without a window
// manager nothing else activates it, and shortcuts work only in the active window. True once it
// is on the screen and active.
[[nodiscard]] bool ShowActive(QWidget& window);

// Lengthens the hull by 3 m as one edit of the length field, which leaves unsaved changes.
void LengthenHull(TdlgShipViewer& window);

// Saved, read back and saved again, the ship gives the same text.
void ExpectSaveLoadSave(const tShip& ship);

// The ship panel and the report memo are shown, and no other panel.
void ExpectShipPanel(const TdlgShipViewer& window, const QString& title);
