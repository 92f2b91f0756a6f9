#pragma once
// tFileCommands: the ship file commands of the File menu (New ship, Load ship, Save ship, Save
// ship as, the recent files, Exit), the other ways a ship file arrives (the command line, a drop,
// the start-up ship), the unsaved-changes question and the offer of a ship left in a recovery
// file. The document does the reading and writing; this part asks the user and reports errors.
//
// The sample ships installed with the program are offered by "Open sample ship" and, when no
// ship is named at start-up, by the start-up's offer. A sample, however it is opened, opens as a
// template: the ship saved nowhere, so that Save asks where and the installed file is never written.
//
// Every command that saves, loads, starts a new ship or closes first has the document commit
// what is typed in a field; a refused field stops the command.

#include <QObject>
#include <QString>
#include <QStringList>

#include "ShipDocument.h"

class QAction;
class QFileDialog;
class QMenu;
class QWidget;
class tDialogFolder;
class tPrompter;
class tRecentFiles;

class tFileCommands final : public QObject {
  Q_OBJECT

 public:
  // Adds the commands to `fileMenu`; `window` parents the dialogs and boxes. `sampleFolder`: the
  // sample ships' folder (empty: none).
  tFileCommands(tShipDocument& document, tPrompter& prompter, tDialogFolder& folder, QMenu& fileMenu, QWidget& window,
                const QString& sampleFolder = {});

  // The start-up: `openFile` (a file named on the command line) when given and readable, with a
  // ship left by a run that did not close kept on offer by Recover1; otherwise that ship is
  // offered first, then the start-up ship "Knorr.ship" of the current folder, else the choice of
  // a new ship or a sample ship (New ship at once when there are no samples).
  void StartUp(const QString& openFile);
  // True when the current ship may be replaced or the window closed: nothing typed is refused,
  // nothing is unsaved, or the user saved ("Save changes to ...?" answered Save and the save
  // succeeded) or discarded it.
  bool MaybeSaveChanges();
  // Loads a file the user chose (menu, recent files, command line, drop): the save file name,
  // and with it the caption, and the recent files follow it; a sample ship opens as a template.
  // False, after the error box, when it cannot be read.
  bool OpenShipFile(const QString& fileName);

  QAction* Newship1;
  QAction* Loadship1;
  QAction* Saveship1;
  QAction* Saveshipas1;
  QMenu* OpenSample1;  // "Open sample ship": one item per sample, disabled when there are none
  QAction* Recover1;  // shown while a ship left by an earlier run is on offer; its text names it
  QAction* Exit1;  // closes the window
  tRecentFiles* RecentFiles;
  QFileDialog* dlgOpenShip = nullptr;  // made at the first Load ship
  QFileDialog* dlgSaveShip = nullptr;  // made at the first Save ship as

 public slots:
  void Newship1Click();
  void Loadship1Click();
  void Saveship1Click();
  void Saveshipas1Click();
  void OpenRecentFile(const QString& fileName);
  // Recovers the ship on offer, after the unsaved-changes question.
  void Recover1Click();
  // Opens a sample ship as a template, after the unsaved-changes question.
  void OpenSampleShip(const QString& fileName);

 private:
  QFileDialog& OpenShipDialog();
  QFileDialog& SaveShipDialog();
  bool SaveShipTo(const QString& fileName);
  void FillSampleMenu();
  // The start-up's offer of a new ship or a sample; true when a sample was opened.
  bool OpenStartShip();
  // The error box of a file that cannot be read (`reading`) or written: the file's path and, for a
  // fault in its content, the line.
  void ShowFileError(const QString& fileName, const std::exception& error, bool reading);
  // Claims a ship left by a run that did not close; a broken one is reported and deleted.
  const tShipDocument::tLeftShip* ClaimLeftShip();
  // What recovering it brings back: its name, the file it came from and when it was kept.
  static QString LeftShipText(const tShipDocument::tLeftShip& left);
  // Offers a ship left by a run that did not close; true when it was recovered and is shown.
  bool RecoverLeftShip();
  void UpdateRecoverCommand();
  void UpdateCommands();

  tShipDocument& mDocument;
  tPrompter& mPrompter;
  tDialogFolder& mFolder;
  QWidget& mWindow;
  QString mSampleFolder;
  QStringList mSamples;
};
