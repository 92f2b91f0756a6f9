#pragma once
// The folder the window's file dialogs open in: the folder of the last file chosen in any of
// them, kept with the window's settings.

#include <QFileDialog>
#include <QFileInfo>
#include <QString>

class tDialogFolder {
 public:
  void Prepare(QFileDialog& dialog) const {
    if (!Folder.isEmpty()) dialog.setDirectory(Folder);
  }
  void Remember(const QString& fileName) { Folder = QFileInfo(fileName).absolutePath(); }

  QString Folder;  // empty: the dialogs' own choice
};
