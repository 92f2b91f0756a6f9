// The recovery files of unsaved ships, and their part of the window: the offer at start-up,
// the writes every 30 s and every 20th edit, and their removal when the ship is clean again.

#include "ShipRecovery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>
#include <QUuid>
#include <cerrno>

#include "Prompter.h"
#include "ShipFile.h"
#include "ShownText.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

namespace {

const QString RecoverySuffix = QStringLiteral(".ship");

// A lock that only a dead owner makes stale, never its age: a window may run for days.
std::unique_ptr<QLockFile> MakeLock(const QString& fileName) {
  auto lock = std::make_unique<QLockFile>(fileName + QStringLiteral(".lock"));
  lock->setStaleLockTime(0);
  return lock;
}

QString RecoveryFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

}  // namespace

tShipRecovery::tShipRecovery(QString folder) : mFolder(std::move(folder)) {
  if (!mFolder.isEmpty())
    mFileName = mFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + RecoverySuffix;
}

tShipRecovery::~tShipRecovery() { Remove(); }

void tShipRecovery::Write(std::string_view text) {
  if (mFileName.isEmpty()) return;
  if (!mLock) {
    // The folder is missing, not the file that is about to be written.
    if (!QDir().mkpath(mFolder)) throw tShipFileError(tShipFileErrorKind::InputOutput, IoErrorMessage(ENOTDIR));
    auto lock = MakeLock(mFileName);
    // The lock goes first: from then on no starting window takes the file for a left one.
    if (!lock->tryLock(0)) throw tShipFileError(tShipFileErrorKind::InputOutput, IoErrorMessage(EACCES));
    mLock = std::move(lock);
  }
  WriteFileAtomically(QFile::encodeName(mFileName).toStdString(), text);
}

void tShipRecovery::Remove() {
  if (!mLock) return;
  QFile::remove(mFileName);
  mLock.reset();  // unlocking removes the lock file
}

std::optional<tShipRecovery::tLeftFile> tShipRecovery::ClaimLeftFile(const QString& folder) {
  if (folder.isEmpty()) return std::nullopt;
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*") + RecoverySuffix}, QDir::Files, QDir::Time);
  for (const QFileInfo& file : files) {
    auto claim = MakeLock(file.filePath());
    if (claim->tryLock(0)) return tLeftFile{file.filePath(), std::move(claim)};
  }
  return std::nullopt;
}

void tShipRecovery::RemoveLeftFile(tLeftFile& file) {
  QFile::remove(file.FileName);
  file.Claim.reset();
}

bool TdlgShipViewer::RecoverLeftShip() {
  const QString folder = RecoveryFolder();
  mRecovery = std::make_unique<tShipRecovery>(folder);
  std::optional<tShipRecovery::tLeftFile> left = tShipRecovery::ClaimLeftFile(folder);
  if (!left) return false;

  // The same reader as every ship file: a broken recovery file is reported and goes.
  auto recovered = std::make_unique<tShip>(World);
  try {
    recovered->LoadFromFile(QFile::encodeName(left->FileName).toStdString());
  } catch (const std::exception& error) {
    mPrompter->ShowError(this, QStringLiteral("The recovered ship cannot be read and is deleted: %1")
                                   .arg(ShownFileText(FromWindows1252(error.what()))));
    tShipRecovery::RemoveLeftFile(*left);
    return false;
  }
  const QString question =
      QStringLiteral("Velaquin did not close properly. Recover the ship \"%1\", last kept on %2?")
          .arg(ShownFileText(FromWindows1252(recovered->Name), tFileTextPart::Whole),
               QLocale::system().toString(QFileInfo(left->FileName).lastModified(), QLocale::ShortFormat));
  const bool recover = mPrompter->AskRecover(this, question) != QMessageBox::Discard;
  if (recover) {
    ReplaceShip(std::move(recovered));
    ShowNewShip();
    ShipObject->UpdatePose();
    RefreshOverlays();
    ResetEditHistory();
    UndoStack->resetClean();  // the recovered ship is saved nowhere yet
    WriteRecoveryFile();      // kept in this run's own file before the left one goes
  }
  tShipRecovery::RemoveLeftFile(*left);
  return recover;
}

void TdlgShipViewer::WriteRecoveryFile() {
  if (!mRecovery || UndoStack->isClean() || !ShipAttached()) return;
  try {
    mRecovery->Write(FormatShipFile(*Ship));
    mRecoveryErrorShown = false;
  } catch (const std::exception& error) {
    // Said once, not every 30 s, until a write succeeds again.
    if (std::exchange(mRecoveryErrorShown, true)) return;
    mPrompter->ShowError(this, QStringLiteral("The unsaved changes cannot be kept in the recovery file %1: %2")
                                   .arg(QDir::toNativeSeparators(mRecovery->FileName()), ShownFileText(FromWindows1252(error.what()))));
  }
}

void TdlgShipViewer::DiscardRecoveryFile() {
  if (mRecovery) mRecovery->Remove();
}
