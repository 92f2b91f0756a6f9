#pragma once
// tShipDocument: the ship being edited and all that belongs to it but its views: the world it
// sails in, the file it came from, its modified state, its edit history (one named undo step per
// edit), the recovery file of its unsaved changes, the tree's arrangement of its masts and sails,
// and the commit of what is typed but not yet committed in a field.
//
// The window's parts read the ship from here and report their edits here; the document tells
// them by its signals when the ship is replaced (New, Load, recovery, undo and redo) or changed.
//
//   an editor changes the ship and rebuilds the model, then calls Edited(changes, "what")
//     -> ShipChanged(changes): the 3D view, the panel shown and the manoeuvre lists follow
//     -> one undo step holding the ship's file text and outline before and after
//   undo / redo: the text of that step read into a fresh ship, which replaces the current one
//     (ShipAboutToBeReplaced, ShipReplaced(Restored)) with the motion, rudder and trims kept

#include <QFlags>
#include <QObject>
#include <QString>
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ship.h"
#include "ShipOutline.h"
#include "World.h"

class QTimer;
class QUndoStack;
class tShipRecovery;

// What an edit changed, for the views that follow it.
enum class tShipChange {
  Positions = 1,  // parts moved or turned: their 3D objects are moved
  Shape = 2,      // parts made anew or resized: the 3D objects are built again
  Sails = 4,      // the sail list, a sail's name or the sail groups: the manoeuvre lists are filled again
  Name = 8,       // a name shown in the tree or a caption
  Physics = 16,   // the physics model: the draught, the forces and the report's figures
};
Q_DECLARE_FLAGS(tShipChanges, tShipChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(tShipChanges)

// The ship file and the edits' file texts as the document keeps them: one text and the tree's
// arrangement of it.
struct tShipSnapshot {
  std::string Text;
  tShipOutline Outline;
};

class tShipDocument final : public QObject {
  Q_OBJECT

 public:
  // Why the ship was replaced.
  enum class tReplace {
    New,        // New ship
    Loaded,     // read from a file
    Recovered,  // read from a recovery file: unsaved
    Restored,   // undo or redo: the same ship at another step
  };

  // A ship left in a recovery file by a run that did not close, claimed by this document.
  struct tLeftShip {
    QString ShipName;  // as the file holds it, decoded
    QString Origin;    // the file the ship came from; empty: saved nowhere
    QDateTime Kept;    // when it was last written
  };

  // `recoveryFolder`: where recovery files go (empty: recovery off).
  explicit tShipDocument(const QString& recoveryFolder, QObject* parent = nullptr);
  ~tShipDocument() override;

  tWorld& World() { return mWorld; }
  const tWorld& World() const { return mWorld; }
  // The ship; none until New ship, a load or a recovery.
  tShip* Ship() const { return mShip.get(); }
  bool HasShip() const { return mShip != nullptr; }

  // The physics model the situation chooses: every ship the document takes (new, loaded,
  // recovered) sails under it; ship files do not hold it. Setting another puts the ship under it
  // (ShipChanged(Physics)); no undo step, the ship's file is the same.
  tPhysicsModel Physics() const { return mPhysics; }
  void SetPhysics(tPhysicsModel model);

  // --- The file
  // The file Save writes to; empty while the ship is saved nowhere (a new ship).
  const QString& FileName() const { return mFileName; }
  // How a loaded file is taken: as the ship's own file, or as a template (the start-up ship),
  // which leaves the ship saved nowhere.
  enum class tOpen { AsFile, AsTemplate };
  // Reads the file into a new ship; only when that succeeds does it replace the current one.
  // Throws tShipFileError, whose message names the file, with everything left as it was.
  void Load(const QString& fileName, tOpen how = tOpen::AsFile);
  // The default ship of New ship, with no file: the next Save asks where.
  void New();
  // Writes the ship atomically; the file becomes the document's and the ship is unmodified.
  // Throws tShipFileError, whose message names the file, and then changes nothing.
  void Save(const QString& fileName);

  // --- Edits
  // Every part holding typed input not yet committed (a field being typed in) registers here.
  // `commit` commits it and returns true, or refuses it visibly (the field marked and focused)
  // and returns false.
  void AddPendingEdits(std::function<bool()> commit);
  // Commits what is typed everywhere; false when some of it is refused: the command that asked
  // (save, close, load, new, run, undo...) must not go on.
  bool CommitPendingEdits();
  // An editor has changed the ship and rebuilt its model: the views follow (ShipChanged) and the
  // change becomes one undo step named `what`. Steps of one non-empty `mergeKey` (a part and a
  // field) merge. `outline`: the tree's arrangement after a change of it; none keeps the last one.
  void Edited(tShipChanges changes, const QString& what, const QString& mergeKey = {},
              const std::optional<tShipOutline>& outline = std::nullopt);
  // The views follow a change that is no edit of the ship's file (a trim, the rudder, the situation).
  void Changed(tShipChanges changes) { emit ShipChanged(changes); }
  // The tree's arrangement; empty: every mast under the ship, as loaded.
  const tShipOutline& Outline() const { return mCurrent.Outline; }
  // The tree rearranged without a change of the ship (a node moved where its part already is).
  void SetOutline(tShipOutline outline);
  // The history; clean while the ship is as last loaded, saved or made.
  QUndoStack& UndoStack() const { return *mUndoStack; }
  bool IsModified() const;
  // Undo and redo, after committing what is typed; nothing when that is refused.
  void Undo();
  void Redo();

  // --- Recovery of unsaved changes
  // Claims the newest recovery file no running window holds and reads it. Throws tShipFileError
  // when it cannot be read; the file is then deleted.
  const tLeftShip* ClaimLeftShip();
  const tLeftShip* LeftShip() const;
  // Shows the claimed ship, unsaved, with the file it came from, and deletes the left file.
  void RecoverLeftShip();
  void DiscardLeftShip();
  // Writes the recovery file now (also done every 30 s while modified and at every 20th edit).
  void WriteRecoveryFile();
  // Removes this document's recovery file: the changes are saved or given up.
  void DiscardRecoveryFile();
  static constexpr int RecoveryInterval = 30000;  // ms
  static constexpr int EditsPerRecoveryWrite = 20;

 signals:
  // The old ship is still there: what points into it goes now.
  void ShipAboutToBeReplaced();
  // A new ship is in place (or none).
  void ShipReplaced(tReplace how);
  void ShipChanged(tShipChanges changes);
  void FileNameChanged(const QString& fileName);
  void ModifiedChanged(bool modified);
  // Something the user must hear of went wrong out of any command: a recovery file could not be
  // written (said once per failing streak), an undo step could not be read back.
  void Failed(const QString& message);

 private:
  friend class tShipEditCommand;
  void Replace(std::unique_ptr<tShip> ship, tReplace how);
  // Starts a new history at the ship now held: an empty, clean stack.
  void ResetHistory();
  void Restore(const tShipSnapshot& snapshot);
  void SetFileName(const QString& fileName);
  void OnCleanChanged(bool clean);

  tWorld mWorld;
  tPhysicsModel mPhysics = DefaultPhysicsModel;
  std::unique_ptr<tShip> mShip;
  QString mFileName;
  QUndoStack* mUndoStack;
  tShipSnapshot mCurrent;  // the ship now held, as the history keeps it; empty text while unknown
  bool mRestoring = false;
  int mEditCount = 0;
  std::vector<std::function<bool()>> mPendingEdits;

  std::unique_ptr<tShipRecovery> mRecovery;
  QTimer* mRecoveryTimer;
  bool mRecoveryFailing = false;
  struct tClaimed;
  std::unique_ptr<tClaimed> mLeft;
};
