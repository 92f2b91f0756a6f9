// The edit history of the ship: undo and redo, the modified mark, the unsaved-changes question.
//
// Every step holds the ship's file text before and after the change. Undo and redo read that
// text into a fresh ship and show it in place of the current one, so a step gives back exactly
// what a save would have written, whatever kind of edit it was.

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <sstream>

#include "Hull.h"
#include "Mast.h"
#include "Prompter.h"
#include "Rudder.h"
#include "Sails.h"
#include "ShipFile.h"
#include "ShipRecovery.h"
#include "ShipTree.h"
#include "ShownText.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

class tShipEditCommand final : public QUndoCommand {
 public:
  tShipEditCommand(TdlgShipViewer& window, const QString& what, const QString& mergeKey, std::string before,
                   std::string after)
      : QUndoCommand(what), Window(window), MergeKey(mergeKey), Before(std::move(before)), After(std::move(after)) {}

  void undo() override { Window.RestoreShipText(Before); }
  void redo() override {
    // The change itself has already been made by the time it is recorded.
    if (std::exchange(FirstRedo, false)) return;
    Window.RestoreShipText(After);
  }
  int id() const override { return MergeKey.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto& next = static_cast<const tShipEditCommand&>(*other);
    if (next.MergeKey != MergeKey) return false;
    After = next.After;
    // A field edited back to where it was leaves no step.
    setObsolete(After == Before);
    return true;
  }

 private:
  TdlgShipViewer& Window;
  QString MergeKey;
  std::string Before;
  std::string After;
  bool FirstRedo = true;
};

namespace {

// A node of the tree named by what it carries: its kind and the part's place in its list, which
// a ship read back from its text keeps.
struct tTreeNodeKey {
  tTreeNodeKind Kind = tTreeNodeKind::None;
  std::size_t Index = 0;
};

template <class tPart>
std::size_t IndexIn(const std::vector<std::unique_ptr<tPart>>& parts, const tShipPart* part) {
  std::size_t i = 0;
  while (i < parts.size() && parts[i].get() != part) ++i;
  return i;
}

tTreeNodeKey KeyOf(const tShip& ship, const QTreeWidgetItem* node) {
  const tTreeNodeKind kind = NodeKind(node);
  const tShipPart* part = NodeObject(node).Part;
  if (kind == tTreeNodeKind::Mast) return {kind, IndexIn(ship.Masts, part)};
  if (kind == tTreeNodeKind::Sail) return {kind, IndexIn(ship.Sails, part)};
  return {kind, 0};
}

// The part the key names in `ship`; none for the ship itself, and none when that part is gone.
const tShipPart* PartOf(const tShip& ship, const tTreeNodeKey& key) {
  switch (key.Kind) {
    case tTreeNodeKind::Hull: return ship.Hull.get();
    case tTreeNodeKind::Rudder: return ship.Rudder.get();
    case tTreeNodeKind::Mast: return key.Index < ship.Masts.size() ? ship.Masts[key.Index].get() : nullptr;
    case tTreeNodeKind::Sail: return key.Index < ship.Sails.size() ? ship.Sails[key.Index].get() : nullptr;
    default: return nullptr;
  }
}

// What undo and redo leave as the user set it: the ship's motion, the rudder and the sail
// trims. A structural change squares the sails, as any rebuild does.
void KeepRunningState(const tShip& from, tShip& to) {
  to.Velocity = from.Velocity;
  to.YawRate = from.YawRate;
  to.RollRate = from.RollRate;
  to.WorldPosition = from.WorldPosition;
  to.HeadingVector = from.HeadingVector;
  to.Heel = from.Heel;
  if (from.Rudder && to.Rudder) to.Rudder->Angle = from.Rudder->Angle;
  if (from.SailCount() == to.SailCount())
    for (std::size_t i = 0; i < to.Sails.size(); ++i) to.Sails[i]->SetTrim(from.Sails[i]->ReefState, from.Sails[i]->Angle);
  to.ComputeTotalForces();
}

}  // namespace

void TdlgShipViewer::CreateEditHistory() {
  UndoStack = new QUndoStack(this);
  UndoStack->setObjectName(QStringLiteral("UndoStack"));
  Edit1 = new QMenu(QStringLiteral("&Edit"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  MainMenu1->insertMenu(Simulation1->menuAction(), Edit1);
  Undo1 = UndoStack->createUndoAction(this, QStringLiteral("&Undo"));
  Undo1->setObjectName(QStringLiteral("Undo1"));
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Redo1 = UndoStack->createRedoAction(this, QStringLiteral("&Redo"));
  Redo1->setObjectName(QStringLiteral("Redo1"));
  Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Edit1->addActions({Undo1, Redo1});
  connect(UndoStack, &QUndoStack::cleanChanged, this, &TdlgShipViewer::OnCleanChanged);

  mRecoveryTimer = new QTimer(this);
  mRecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
  mRecoveryTimer->setInterval(30000);
  connect(mRecoveryTimer, &QTimer::timeout, this, &TdlgShipViewer::WriteRecoveryFile);
}

void TdlgShipViewer::RecordShipEdit(const QString& what, const QString& mergeKey) {
  if (!ShipAttached() || mRestoring) return;
  std::string after;
  try {
    after = FormatShipFile(*Ship);
  } catch (const tShipFileError&) {
    // The ship holds what no file can give back: no step can return to this state, and the
    // steps before it no longer lead here. The history starts again at the next edit.
    UndoStack->clear();
    UndoStack->resetClean();
    mShipText.clear();
    return;
  }
  if (mShipText.empty()) {
    mShipText = std::move(after);
    UndoStack->resetClean();
    return;
  }
  if (after == mShipText) return;  // nothing a file would show has changed
  std::string before = std::exchange(mShipText, after);
  UndoStack->push(new tShipEditCommand(*this, what, mergeKey, std::move(before), std::move(after)));
  if (++mEditCount % 20 == 0) WriteRecoveryFile();
}

void TdlgShipViewer::ResetEditHistory() {
  UndoStack->clear();  // also makes the empty stack clean
  UndoStack->setClean();
  mEditCount = 0;
  mShipText.clear();
  if (!ShipAttached()) return;
  try {
    mShipText = FormatShipFile(*Ship);
  } catch (const tShipFileError&) {
    // A ship the file cannot hold starts without a text; its first edit gives one.
  }
}

void TdlgShipViewer::RestoreShipText(const std::string& text) {
  auto restored = std::make_unique<tShip>(World);
  try {
    std::istringstream in(text);
    LoadShipFromStream(*restored, in);
  } catch (const tShipFileError& error) {
    ShowFileError(error);  // our own text reads back; this would be a fault of the writer
    return;
  }
  KeepRunningState(*Ship, *restored);

  const tTreeNodeKey selected = KeyOf(*Ship, treeShip->currentItem());
  bool panelShown = false;
  for (const QGroupBox* panel : {grpShip, grpHull, grpRudder, grpMast, grpSail}) panelShown = panelShown || !panel->isHidden();
  const QScopedValueRollback<bool> restoring(mRestoring, true);
  ReplaceShip(std::move(restored));
  ShowNewShip();
  ShipObject->UpdatePose();
  RefreshOverlays();
  UpdateInstruments();
  mShipText = text;

  if (selected.Kind == tTreeNodeKind::None) return;
  // The same node again; when its part is gone, the ship.
  const tShipPart* part = PartOf(*Ship, selected);
  QTreeWidgetItem* node = part ? FindPartNode(*treeShip, part) : nullptr;
  if (!node) node = treeShip->topLevelItem(0);
  if (!node) return;
  treeShip->setCurrentItem(node);
  if (panelShown) ShowSelectedPanel();
}

void TdlgShipViewer::OnCleanChanged(bool clean) {
  setWindowModified(!clean);
  if (clean) {
    // What is on the disk is the ship: a recovery file would only offer it again.
    mRecoveryTimer->stop();
    DiscardRecoveryFile();
  } else {
    mRecoveryTimer->start();
  }
}

bool TdlgShipViewer::MaybeSaveChanges() {
  if (UndoStack->isClean()) return true;
  const QString name = ShownFileText(mSaveFileName.isEmpty() ? FromWindows1252(Ship->Name) : QFileInfo(mSaveFileName).fileName(),
                                     tFileTextPart::Whole);
  switch (mPrompter->AskSaveChanges(this, QStringLiteral("Save changes to \"%1\"?").arg(name))) {
    case QMessageBox::Save:
      Saveship1Click();
      return UndoStack->isClean();  // a failed or cancelled save keeps what was asked for from happening
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void TdlgShipViewer::closeEvent(QCloseEvent* event) {
  if (!MaybeSaveChanges()) {
    event->ignore();
    return;
  }
  SaveWindowSettings();
  mRecoveryTimer->stop();
  DiscardRecoveryFile();
  event->accept();
}
