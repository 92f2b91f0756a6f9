/*
 * Starts the real main window on a private copy of the Frigate, so that a benchmark can pick parts
 * by pointer.
 */
#include "FrigateWindow.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "ShipTree.h"

tFrigateWindow::tFrigateWindow(tPrompter* prompter) {
  QFile::copy(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/Frigate.ship"), Folder.filePath(QStringLiteral("Knorr.ship")));
  const QString previous = QDir::currentPath();
  // The current directory belongs to the whole process, so it is switched for the window's
  // constructor alone.
  QDir::setCurrent(Folder.path());
  Window = std::make_unique<TdlgShipViewer>(prompter);
  QDir::setCurrent(previous);
}

QTreeWidgetItem* tFrigateWindow::Node(const tShipPart* part) const { return FindPartNode(*Window->Tree().treeShip, part); }

void tFrigateWindow::Select(const tShipPart* part) {
  Window->Tree().treeShip->setCurrentItem(Node(part));
  Window->Panels().ShowSelectedPanel();
}
