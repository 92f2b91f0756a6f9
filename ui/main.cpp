// Velaquin: the main window and the message loop, nothing more.

#include <QApplication>

#include "dlgShipViewerU.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TdlgShipViewer dlgShipViewer;
  dlgShipViewer.show();
  return application.exec();
}
