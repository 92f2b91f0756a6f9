#pragma once
// Recovery files: while a document has unsaved changes, its ship is written to a file of its own
// in the user's data folder, locked for as long as the document lives, with the path of the file
// the ship came from beside it. A file that no running Velaquin holds the lock of was left by a
// run that ended without closing, and is offered at the next start. Two windows at once never
// take each other's file.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

class tShipRecovery {
 public:
  // `folder` is made when the first file is written; an empty folder turns recovery off.
  explicit tShipRecovery(QString folder);
  // Removes the file: only a run that ends without it (a crash, a kill) leaves one behind.
  ~tShipRecovery();

  // Writes the ship's file text with the ship file's safe save, and the file it came from
  // (`origin`, empty: none). Throws tShipFileError.
  void Write(std::string_view text, const QString& origin);
  // Removes this document's file, its origin and its lock.
  void Remove();
  // The file Write writes to; empty while recovery is off.
  const QString& FileName() const { return mFileName; }

  // A file left behind, claimed (its lock taken) so that no other starting window offers it too.
  struct tLeftFile {
    QString FileName;
    QString Origin;  // the file the ship came from; empty: saved nowhere
    std::unique_ptr<QLockFile> Claim;
  };
  // The newest left file in the folder, or nothing.
  std::optional<tLeftFile> ClaimLeftFile() const;
  // Removes a claimed file, its origin and its lock, after it was recovered or discarded.
  static void RemoveLeftFile(tLeftFile& file);

 private:
  QString mFolder;
  QString mFileName;
  std::unique_ptr<QLockFile> mLock;
};
