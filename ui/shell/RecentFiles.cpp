#include "RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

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
    const QString shown = QDir::toNativeSeparators(files[i]);
    // A "&" of the path would make a mnemonic of the letter after it.
    entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&"))));
    entry->setData(files[i]);
    entry->setStatusTip(shown);
  }
  Separator->setVisible(!files.isEmpty());
}
