#include "ShipDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <sstream>
#include <utility>

#include "FileNames.h"
#include "ShipFile.h"
#include "ShipRecovery.h"
#include "Situation.h"
#include "ShownText.h"
#include "Text1252.h"

// One edit: the ship's file text and the tree's arrangement before and after it. Undo and redo
// read that text into a fresh ship, so a step gives back exactly what a save would have written,
// whatever kind of edit it was.
class tShipEditCommand final : public QUndoCommand {
 public:
  tShipEditCommand(tShipDocument& document, const QString& what, const QString& mergeKey, tShipSnapshot before,
                   tShipSnapshot after)
      : QUndoCommand(what), Document(document), MergeKey(mergeKey), Before(std::move(before)), After(std::move(after)) {}

  void undo() override { Document.Restore(Before); }
  void redo() override {
    // The change itself has already been made by the time it is recorded.
    if (std::exchange(FirstRedo, false)) return;
    Document.Restore(After);
  }
  int id() const override { return MergeKey.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto& next = static_cast<const tShipEditCommand&>(*other);
    if (next.MergeKey != MergeKey) return false;
    After = next.After;
    // A field edited back to where it was leaves no step.
    setObsolete(After.Text == Before.Text && After.Outline == Before.Outline);
    return true;
  }

 private:
  tShipDocument& Document;
  QString MergeKey;
  tShipSnapshot Before;
  tShipSnapshot After;
  bool FirstRedo = true;
};

namespace {

// What undo and redo leave as the user set it: the ship's motion, the rudder and the sail trims.
// A structural change squares the sails, as any rebuild does. The physics model is the
// document's, which Replace gives every ship with its draught and forces.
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

struct tShipDocument::tClaimed {
  tShipRecovery::tLeftFile File;
  std::unique_ptr<tShip> Ship;
  tLeftShip Info;
};

tShipDocument::tShipDocument(const QString& recoveryFolder, QObject* parent)
    : QObject(parent), mUndoStack(new QUndoStack(this)), mRecovery(std::make_unique<tShipRecovery>(recoveryFolder)) {
  setObjectName(QStringLiteral("ShipDocument"));
  mUndoStack->setObjectName(QStringLiteral("UndoStack"));
  connect(mUndoStack, &QUndoStack::cleanChanged, this, &tShipDocument::OnCleanChanged);
  mRecoveryTimer = new QTimer(this);
  mRecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
  mRecoveryTimer->setInterval(RecoveryInterval);
  connect(mRecoveryTimer, &QTimer::timeout, this, &tShipDocument::WriteRecoveryFile);
}

tShipDocument::~tShipDocument() {
  // The stack says it leaves its clean state as it goes, when the members it would touch are gone.
  mUndoStack->disconnect(this);
}

void tShipDocument::Replace(std::unique_ptr<tShip> ship, tReplace how) {
  emit ShipAboutToBeReplaced();
  mShip = std::move(ship);
  if (mShip && mShip->Physics != mPhysics) ApplyPhysicsModel(*mShip, mPhysics);
  emit ShipReplaced(how);
}

void tShipDocument::SetPhysics(tPhysicsModel model) {
  mPhysics = model;
  if (!mShip || mShip->Physics == model) return;
  ApplyPhysicsModel(*mShip, model);
  emit ShipChanged(tShipChange::Physics);
}

void tShipDocument::SetFileName(const QString& fileName) {
  if (fileName == mFileName) return;
  mFileName = fileName;
  emit FileNameChanged(mFileName);
}

void tShipDocument::Load(const QString& fileName, tOpen how) {
  // Read into a ship of its own: a file that fails leaves the current ship untouched.
  auto loaded = std::make_unique<tShip>(mWorld);
  loaded->LoadFromFile(LocalFileName(fileName));
  loaded->Rebuild();
  mCurrent.Outline.clear();
  Replace(std::move(loaded), tReplace::Loaded);
  SetFileName(how == tOpen::AsFile ? fileName : QString());
  ResetHistory();
}

void tShipDocument::New() {
  auto ship = std::make_unique<tShip>(mWorld);
  BuildDefaultShip(*ship);
  mCurrent.Outline.clear();
  Replace(std::move(ship), tReplace::New);
  SetFileName(QString());  // a new ship is saved nowhere: Save asks where
  ResetHistory();
}

void tShipDocument::Save(const QString& fileName) {
  if (!mShip) return;
  // Written to a temporary file and renamed over the target: a failure leaves the old file.
  mShip->SaveToFile(LocalFileName(fileName));
  SetFileName(fileName);
  mUndoStack->setClean();
}

void tShipDocument::AddPendingEdits(std::function<bool()> commit) { mPendingEdits.push_back(std::move(commit)); }

bool tShipDocument::CommitPendingEdits() {
  for (const auto& commit : mPendingEdits)
    if (!commit()) return false;
  return true;
}

void tShipDocument::Edited(tShipChanges changes, const QString& what, const QString& mergeKey,
                           const std::optional<tShipOutline>& outline) {
  if (!mShip) return;
  emit ShipChanged(changes);
  if (mRestoring) return;
  tShipSnapshot after{{}, outline ? *outline : mCurrent.Outline};
  try {
    after.Text = FormatShipFile(*mShip);
  } catch (const tShipFileError&) {
    // The ship holds what no file can give back: no step can return to this state, and the
    // steps before it no longer lead here. The history starts again at the next edit.
    mUndoStack->clear();
    mUndoStack->resetClean();
    mCurrent = {{}, after.Outline};
    return;
  }
  if (mCurrent.Text.empty()) {
    mCurrent = std::move(after);
    mUndoStack->resetClean();
    return;
  }
  if (after.Text == mCurrent.Text && after.Outline == mCurrent.Outline) return;  // nothing kept has changed
  tShipSnapshot before = std::exchange(mCurrent, after);
  mUndoStack->push(new tShipEditCommand(*this, what, mergeKey, std::move(before), std::move(after)));
  if (++mEditCount % EditsPerRecoveryWrite == 0) WriteRecoveryFile();
}

void tShipDocument::SetOutline(tShipOutline outline) { mCurrent.Outline = std::move(outline); }

bool tShipDocument::IsModified() const { return !mUndoStack->isClean(); }

void tShipDocument::Undo() {
  // What is typed may become the step that is undone.
  if (CommitPendingEdits() && mUndoStack->canUndo()) mUndoStack->undo();
}

void tShipDocument::Redo() {
  // A committed typed value is a new step, after which there is nothing left to redo.
  if (CommitPendingEdits() && mUndoStack->canRedo()) mUndoStack->redo();
}

void tShipDocument::ResetHistory() {
  mUndoStack->clear();  // also makes the empty stack clean
  mUndoStack->setClean();
  mEditCount = 0;
  mCurrent.Text.clear();
  if (!mShip) return;
  try {
    mCurrent.Text = FormatShipFile(*mShip);
  } catch (const tShipFileError&) {
    // A ship the file cannot hold starts without a text; its first edit gives one.
  }
}

void tShipDocument::Restore(const tShipSnapshot& snapshot) {
  auto restored = std::make_unique<tShip>(mWorld);
  try {
    std::istringstream in(snapshot.Text);
    LoadShipFromStream(*restored, in);
  } catch (const tShipFileError& error) {
    // Our own text reads back; this would be a fault of the writer, and leaves the ship as it is.
    emit Failed(ShownFileText(FromWindows1252(error.what())));
    return;
  }
  if (mShip) KeepRunningState(*mShip, *restored);
  const QScopedValueRollback<bool> restoring(mRestoring, true);
  mCurrent = snapshot;
  Replace(std::move(restored), tReplace::Restored);
}

void tShipDocument::OnCleanChanged(bool clean) {
  if (clean) {
    // What is on the disk is the ship: a recovery file would only offer it again.
    mRecoveryTimer->stop();
    DiscardRecoveryFile();
  } else {
    mRecoveryTimer->start();
  }
  emit ModifiedChanged(!clean);
}

// --- Recovery

const tShipDocument::tLeftShip* tShipDocument::ClaimLeftShip() {
  mLeft.reset();
  std::optional<tShipRecovery::tLeftFile> file = mRecovery->ClaimLeftFile();
  if (!file) return nullptr;
  // The same reader as every ship file: a broken recovery file is reported and goes.
  auto ship = std::make_unique<tShip>(mWorld);
  try {
    ship->LoadFromFile(LocalFileName(file->FileName));
  } catch (const tShipFileError&) {
    tShipRecovery::RemoveLeftFile(*file);
    throw;
  }
  tLeftShip info{FromWindows1252(ship->Name), file->Origin, QFileInfo(file->FileName).lastModified()};
  mLeft = std::make_unique<tClaimed>(tClaimed{std::move(*file), std::move(ship), std::move(info)});
  return &mLeft->Info;
}

const tShipDocument::tLeftShip* tShipDocument::LeftShip() const { return mLeft ? &mLeft->Info : nullptr; }

void tShipDocument::RecoverLeftShip() {
  if (!mLeft) return;
  std::unique_ptr<tClaimed> left = std::move(mLeft);
  mCurrent.Outline.clear();
  Replace(std::move(left->Ship), tReplace::Recovered);
  SetFileName(left->Info.Origin);
  ResetHistory();
  mUndoStack->resetClean();  // the recovered ship is saved nowhere yet
  WriteRecoveryFile();       // kept in this run's own file before the left one goes
  tShipRecovery::RemoveLeftFile(left->File);
}

void tShipDocument::DiscardLeftShip() {
  if (!mLeft) return;
  tShipRecovery::RemoveLeftFile(mLeft->File);
  mLeft.reset();
}

void tShipDocument::WriteRecoveryFile() {
  if (!mShip || mUndoStack->isClean()) return;
  try {
    mRecovery->Write(FormatShipFile(*mShip), mFileName);
    mRecoveryFailing = false;
  } catch (const std::exception& error) {
    // Said once, not every 30 s, until a write succeeds again.
    if (std::exchange(mRecoveryFailing, true)) return;
    emit Failed(QStringLiteral("The unsaved changes cannot be kept in the recovery file %1: %2")
                    .arg(QDir::toNativeSeparators(mRecovery->FileName()), ShownFileText(FromWindows1252(error.what()))));
  }
}

void tShipDocument::DiscardRecoveryFile() {
  mRecoveryTimer->stop();
  mRecovery->Remove();
}
