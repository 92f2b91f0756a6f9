#include "InstalledData.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// `relative` (below share/) beside the program, else in the system's data folders; empty when
// nowhere.
QString Locate(const QString& programFolder, const QString& relative, QStandardPaths::LocateOption kind) {
  const QFileInfo beside(QDir(programFolder).filePath(QStringLiteral("../share/") + relative));
  if (kind == QStandardPaths::LocateDirectory ? beside.isDir() : beside.isFile()) return beside.canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative, kind);
}

}  // namespace

QString SampleShipsFolder(const QString& programFolder) {
  return Locate(programFolder, QStringLiteral("velaquin/ships"), QStandardPaths::LocateDirectory);
}

QStringList SampleShips(const QString& programFolder) {
  const QString folder = SampleShipsFolder(programFolder);
  if (folder.isEmpty()) return {};
  QStringList ships;
  for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.ship")}, QDir::Files, QDir::Name))
    ships << file.filePath();
  return ships;
}

QString UserGuideFile(const QString& programFolder) {
  // The build folder's own guide: <build>/ui/velaquin beside <build>/packaging/.
  const QFileInfo built(QDir(programFolder).filePath(QStringLiteral("../packaging/user-guide.html")));
  if (built.isFile()) return built.canonicalFilePath();
  return Locate(programFolder, QStringLiteral("doc/velaquin/user-guide.html"), QStandardPaths::LocateFile);
}
