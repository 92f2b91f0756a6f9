#include "RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <algorithm>

namespace {

const QString RecentFilesKey = QStringLiteral("RecentFiles");

QString Canonical(const QString& fileName) { return QFileInfo(fileName).absoluteFilePath(); }

}  // namespace

tRecentFiles::tRecentFiles(QMenu& menu, QAction* before, QObject* parent) : QObject(parent), Menu(menu) {
  Separator = Menu.insertSeparator(before);
  for (int i = 0; i < MaxCount; ++i) {
    auto* entry = new QAction(this);
    entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    connect(entry, &QAction::triggered, this, [this, entry] { emit OpenRequested(entry->data().toString()); });
    Menu.insertAction(Separator, entry);
    Entries << entry;
  }
  Menu.setToolTipsVisible(true);  // an entry's tooltip gives its whole path
  // Another window may have opened files meanwhile.
  connect(&Menu, &QMenu::aboutToShow, this, &tRecentFiles::UpdateMenu);
  UpdateMenu();
}

QStringList tRecentFiles::Files() const {
  // Whatever the settings hold that is not a list of absolute paths is left out.
  const QVariant stored = QSettings().value(RecentFilesKey);
  QStringList files;
  if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QString) return files;
  for (const QString& file : stored.toStringList()) {
    if (files.size() == MaxCount) break;
    if (!file.isEmpty() && QDir::isAbsolutePath(file) && !files.contains(file)) files << file;
  }
  return files;
}

void tRecentFiles::Add(const QString& fileName) {
  const QString file = Canonical(fileName);
  QStringList files = Files();
  files.removeAll(file);
  files.prepend(file);
  Store(files.mid(0, MaxCount));
}

void tRecentFiles::Remove(const QString& fileName) {
  QStringList files = Files();
  files.removeAll(fileName);
  Store(files);
}

void tRecentFiles::Store(const QStringList& files) {
  QSettings().setValue(RecentFilesKey, files);
  UpdateMenu();
}

void tRecentFiles::UpdateMenu() {
  const QStringList files = Files();
  for (int i = 0; i < MaxCount; ++i) {
    QAction* entry = Entries[i];
    entry->setVisible(i < files.size());
    if (i >= files.size()) continue;
    // The file's name, as desktop editors list it; its folder too when another entry has the same name.
    const QFileInfo file(files[i]);
    const bool sameName = std::count_if(files.begin(), files.end(), [&file](const QString& other) {
                            return QFileInfo(other).fileName() == file.fileName();
                          }) > 1;
    const QString path = QDir::toNativeSeparators(files[i]);
    QString shown = file.fileName();
    if (sameName) shown += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(file.path()));
    // A "&" of the name would make a mnemonic of the letter after it.
    entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown.replace(QLatin1Char('&'), QStringLiteral("&&"))));
    entry->setData(files[i]);
    entry->setStatusTip(path);
    entry->setToolTip(path);
  }
  Separator->setVisible(!files.isEmpty());
}
