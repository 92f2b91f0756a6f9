#include "ShipRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>

#include "FileNames.h"
#include "ShipFile.h"

namespace {

const QString RecoverySuffix = QStringLiteral(".ship");

// A lock that only a dead owner makes stale, never its age: a window may run for days.
std::unique_ptr<QLockFile> MakeLock(const QString& fileName) {
  auto lock = std::make_unique<QLockFile>(fileName + QStringLiteral(".lock"));
  lock->setStaleLockTime(0);
  return lock;
}

// Beside the recovery file: the path of the ship's own file, in UTF-8.
QString OriginFileName(const QString& fileName) { return fileName + QStringLiteral(".origin"); }

}  // namespace

tShipRecovery::tShipRecovery(QString folder) : mFolder(std::move(folder)) {
  if (!mFolder.isEmpty())
    mFileName = mFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + RecoverySuffix;
}

tShipRecovery::~tShipRecovery() { Remove(); }

void tShipRecovery::Write(std::string_view text, const QString& origin) {
  if (mFileName.isEmpty()) return;
  if (!mLock) {
    // The folder is missing, not the file that is about to be written.
    if (!QDir().mkpath(mFolder)) throw tShipFileError(tShipFileErrorKind::InputOutput, IoErrorMessage(ENOTDIR));
    auto lock = MakeLock(mFileName);
    // The lock goes first: from then on no starting window takes the file for a left one.
    if (!lock->tryLock(0)) throw tShipFileError(tShipFileErrorKind::InputOutput, IoErrorMessage(EACCES));
    mLock = std::move(lock);
  }
  // The origin first: a ship file without it would be offered as saved nowhere.
  const QByteArray path = origin.toUtf8();
  WriteFileAtomically(LocalFileName(OriginFileName(mFileName)), std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
  WriteFileAtomically(LocalFileName(mFileName), text);
}

void tShipRecovery::Remove() {
  if (!mLock) return;
  QFile::remove(mFileName);
  QFile::remove(OriginFileName(mFileName));
  mLock.reset();  // unlocking removes the lock file
}

std::optional<tShipRecovery::tLeftFile> tShipRecovery::ClaimLeftFile() const {
  if (mFolder.isEmpty()) return std::nullopt;
  const QFileInfoList files =
      QDir(mFolder).entryInfoList({QStringLiteral("*") + RecoverySuffix}, QDir::Files, QDir::Time);
  for (const QFileInfo& file : files) {
    if (file.filePath() == mFileName) continue;
    auto claim = MakeLock(file.filePath());
    if (!claim->tryLock(0)) continue;
    QString origin;
    QFile originFile(OriginFileName(file.filePath()));
    if (originFile.open(QIODevice::ReadOnly)) origin = QString::fromUtf8(originFile.read(1 << 16));
    return tLeftFile{file.filePath(), origin, std::move(claim)};
  }
  return std::nullopt;
}

void tShipRecovery::RemoveLeftFile(tLeftFile& file) {
  QFile::remove(file.FileName);
  QFile::remove(OriginFileName(file.FileName));
  file.Claim.reset();
}
