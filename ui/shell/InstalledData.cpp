/*
 * Finds the installed files and answers questions about the sample ships' folder. The folder and
 * guide searches go through Locate, which prefers the copy beside the program; a folder found this
 * way is then passed to the listing, title and membership functions. Nothing is cached, so each
 * call looks at the disk again.
 */
#include "InstalledData.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// `relative` (below share/) beside the program, else in the system's data folders; empty when
// nowhere.
QString Locate(const QString& programFolder, const QString& relative, QStandardPaths::LocateOption kind) {
  const QFileInfo beside(QDir(programFolder).filePath(QStringLiteral("../share/") + relative));
  // The kind must match too: a plain file where a folder is wanted does not count. The canonical
  // path drops the "..", so /opt/v/bin gives /opt/v/share/....
  if (kind == QStandardPaths::LocateDirectory ? beside.isDir() : beside.isFile()) return beside.canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative, kind);
}

}  // namespace

QString SampleShipsFolder(const QString& programFolder) {
  return Locate(programFolder, QStringLiteral("velaquin/ships"), QStandardPaths::LocateDirectory);
}

QStringList SampleShipsIn(const QString& folder) {
  // An empty path would make QDir mean the current folder and list whatever ships lie there.
  if (folder.isEmpty()) return {};
  const QDir root(folder);
  QStringList relative;
  QDirIterator found(folder, {QStringLiteral("*.ship")}, QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext()) relative << root.relativeFilePath(found.next());
  // The folder's own ships first, then the subfolders' (a path with a '/' sorts after them).
  std::sort(relative.begin(), relative.end(), [](const QString& a, const QString& b) {
    const bool aDeeper = a.contains(QLatin1Char('/'));
    const bool bDeeper = b.contains(QLatin1Char('/'));
    // When just one is in a subfolder, the other goes first: "Zeta.ship" comes before
    // "replicas/Leda.ship".
    if (aDeeper != bDeeper) return bDeeper;
    return a < b;
  });
  QStringList ships;
  for (const QString& name : relative) ships << root.filePath(name);
  return ships;
}

QStringList SampleShips(const QString& programFolder) { return SampleShipsIn(SampleShipsFolder(programFolder)); }

QString SampleShipTitle(const QString& folder, const QString& sampleFile) {
  const QFileInfo file(sampleFile);
  const QString subfolder = QDir(folder).relativeFilePath(file.path());
  // A ship directly in the folder has "." as its relative path, which is not worth showing.
  if (subfolder.isEmpty() || subfolder == QLatin1String(".")) return file.completeBaseName();
  return QStringLiteral("%1 (%2)").arg(file.completeBaseName(), QDir::toNativeSeparators(subfolder));
}

bool IsInSampleFolder(const QString& folder, const QString& fileName) {
  if (folder.isEmpty()) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QString file = QFileInfo(fileName).canonicalFilePath();
  // An empty root would turn the prefix into "/" and match any absolute path. The added slash
  // keeps /s/ships-old/a.ship out of /s/ships. A file that does not exist has no canonical path
  // and gives false.
  return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

QString UserGuideFile(const QString& programFolder) {
  // The build folder's own guide: <build>/ui/velaquin beside <build>/packaging/.
  const QFileInfo built(QDir(programFolder).filePath(QStringLiteral("../packaging/user-guide.html")));
  if (built.isFile()) return built.canonicalFilePath();
  return Locate(programFolder, QStringLiteral("doc/velaquin/user-guide.html"), QStandardPaths::LocateFile);
}
