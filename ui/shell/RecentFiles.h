#pragma once
// The File menu's recent ship files: up to eight, newest first, numbered by the menu's own
// mnemonics ("&1" to "&8"; the digit keys belong to the trims), kept with QSettings so that
// every window, also of another run, shares one list.

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

class tRecentFiles : public QObject {
  Q_OBJECT

 public:
  static constexpr int MaxCount = 8;

  // Places the entries in `menu` before `before`, behind a separator of their own.
  tRecentFiles(QMenu& menu, QAction* before, QObject* parent);

  // The list as the settings hold it: only non-empty absolute paths, no repeats, at most MaxCount.
  QStringList Files() const;
  // Puts the file at the top.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);

 signals:
  void OpenRequested(const QString& fileName);

 private:
  void Store(const QStringList& files);
  void UpdateMenu();

  QMenu& Menu;
  QAction* Separator;
  QList<QAction*> Entries;
};
