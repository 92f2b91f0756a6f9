// The ship file commands of the File menu and what they rebuild: the ship, its 3D object and
// the tree always change together.

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

#include "Prompter.h"
#include "RecentFiles.h"
#include "SceneViewer.h"
#include "ShipTree.h"
#include "ShownText.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

namespace {

std::string LocalFileName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

}  // namespace

void TdlgShipViewer::RecreateShip() { ReplaceShip(std::make_unique<tShip>(World)); }

void TdlgShipViewer::ReplaceShip(std::unique_ptr<tShip> ship) {
  // The tree's nodes point into the old ship: they go first.
  treeShip->clear();
  ShipObject = &GLScene1.RecreateShipObject();
  Ship = std::move(ship);
  // Undo and redo keep the ship's motion, and so its run; any other new ship starts afresh.
  if (!mRestoring) ClearTrajectoryRecord();
  UpdateShipCommands();
  glsViewer->update();
}

void TdlgShipViewer::LoadShipFile(const QString& FileName) {
  // Read into a ship of its own: a file that fails leaves the current ship, its 3D object and
  // its tree untouched.
  auto loaded = std::make_unique<tShip>(World);
  loaded->LoadFromFile(LocalFileName(FileName));

  ReplaceShip(std::move(loaded));
  ShowNewShip();
  Ship->Rebuild();
  ShipObject->UpdatePose();
  RefreshOverlays();
  ResetEditHistory();
}

void TdlgShipViewer::ShowNewShip() {
  ShipObject->AttachShip(*Ship);
  ShipObject->Visible = true;
  AttachCameras();
  BuildShipTree(*treeShip, *Ship);
  treeShip->expandAll();  // the whole rig at a glance
  FillManoeuvreLists();
  UpdateShipCommands();
}

void TdlgShipViewer::Newship1Click() {
  if (mPrompter->Confirm(this, QStringLiteral("Are you sure you want to build a new ship? (The current ship data will be lost)")) !=
      QMessageBox::Yes)
    return;
  if (!MaybeSaveChanges()) return;
  RecreateShip();
  BuildDefaultShip(*Ship);
  ShowNewShip();
  ShipObject->UpdatePose();
  RefreshOverlays();
  ResetEditHistory();
  SelectRootAndShowShipPanel();
}

void TdlgShipViewer::Loadship1Click() {
  if (!MaybeSaveChanges()) return;
  QFileDialog& dialog = OpenShipDialog();
  PrepareFileDialog(dialog);
  const std::optional<QString> fileName = mPrompter->ChooseFile(dialog);
  if (!fileName) return;
  RememberFolder(*fileName);
  OpenShipFile(*fileName);
}

void TdlgShipViewer::Saveship1Click() {
  if (!ShipAttached()) return;
  if (mSaveFileName.isEmpty()) {
    Saveshipas1Click();  // no file yet to write to
    return;
  }
  if (!SaveShipTo(mSaveFileName)) return;
  // A name such as "C:\Fleet\Knorr" shows as "Knorr" here; Load ship and Save ship as show it whole.
  const QString name = FromWindows1252(Ship->Name);
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
  SetShipCaption(name.mid(cut + 1));
}

void TdlgShipViewer::Saveshipas1Click() {
  if (!ShipAttached()) return;
  if (mSaveFileName.isEmpty()) {
    // The dialog proposes the ship's name as the file name, in the folder the dialog shows: a
    // name with slashes must not lead it into other folders.
    mSaveFileName = FromWindows1252(Ship->Name).replace(QLatin1Char('/'), QLatin1Char('_'));
  }
  QFileDialog& dialog = SaveShipDialog();
  PrepareFileDialog(dialog);
  dialog.selectFile(mSaveFileName);
  const std::optional<QString> fileName = mPrompter->ChooseFile(dialog);
  if (!fileName) return;
  RememberFolder(*fileName);
  if (!SaveShipTo(*fileName)) return;
  mSaveFileName = *fileName;
  SetShipCaption(FromWindows1252(Ship->Name));
}

void TdlgShipViewer::btRebuildClick() {
  if (!ShipAttached()) return;
  ShipObject->BuildScene();
  ShipObject->UpdatePose();
  RefreshOverlays();
  glsViewer->update();
}

bool TdlgShipViewer::SaveShipTo(const QString& fileName) {
  try {
    // Written to a temporary file and renamed over the target: a failure leaves the old file.
    Ship->SaveToFile(LocalFileName(fileName));
  } catch (const std::exception& error) {
    ShowFileError(error);
    return false;
  }
  UndoStack->setClean();
  RecentFiles->Add(fileName);
  return true;
}

void TdlgShipViewer::ShowFileError(const std::exception& error) {
  // The reader's messages quote the file's own 8-bit text, which may be anything.
  mPrompter->ShowError(this, ShownFileText(FromWindows1252(error.what())));
}

void TdlgShipViewer::SetShipCaption(const QString& name) {
  // Qt reads "[*]" in a title as the modified-document mark; doubled it shows as written.
  QString shown = ShownFileText(name, tFileTextPart::Whole);
  shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(QStringLiteral("Velaquin - ") + shown + QStringLiteral("[*]"));
}

void TdlgShipViewer::SelectRootAndShowShipPanel() {
  QTreeWidgetItem* root = treeShip->topLevelItem(0);
  if (!root) return;
  treeShip->setCurrentItem(root);
  ShowPanel(grpShip);
}

void TdlgShipViewer::UpdateShipCommands() {
  const bool attached = ShipAttached();
  for (QAction* command : {Saveship1, Saveshipas1, acRun, acStep, acReset, PolarDiagram1}) command->setEnabled(attached);
  if (attached) {
    pnlNoShip->hide();
  } else {
    // Nothing is shown for a ship without hull; the page offers New ship and Load ship instead.
    for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder}) panel->hide();
    mmShip->hide();
    pnlNoShip->show();
  }
}
