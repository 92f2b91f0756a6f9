// The ship file commands of the File menu, the start-up, the unsaved-changes question and the
// offer of a ship left in a recovery file.

#include "FileCommands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

#include "DialogFolder.h"
#include "NamedWidget.h"
#include "Prompter.h"
#include "RecentFiles.h"
#include "ShipFile.h"
#include "ShownText.h"
#include "Text1252.h"

namespace {

const QString ShipFileFilter = QStringLiteral("Ship definition file (*.ship)");
const QString ShipFileSuffix = QStringLiteral("ship");
const QString StartUpShip = QStringLiteral("Knorr.ship");

}  // namespace

tFileCommands::tFileCommands(tShipDocument& document, tPrompter& prompter, tDialogFolder& folder, QMenu& fileMenu,
                             QWidget& window)
    : mDocument(document), mPrompter(prompter), mFolder(folder), mWindow(window) {
  setObjectName(QStringLiteral("FileCommands"));
  const auto item = [&fileMenu](const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* result = fileMenu.addAction(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setShortcut(shortcut);
    return result;
  };
  Newship1 = item("Newship1", QStringLiteral("&New ship"), QKeySequence(Qt::CTRL | Qt::Key_N));
  Loadship1 = item("Loadship1", QStringLiteral("L&oad ship..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  Saveship1 = item("Saveship1", QStringLiteral("&Save ship..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  Saveshipas1 = item("Saveshipas1", QStringLiteral("Save ship as..."), QKeySequence());
  fileMenu.addSeparator()->setObjectName(QStringLiteral("N1"));
  Exit1 = item("Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(Newship1, &QAction::triggered, this, &tFileCommands::Newship1Click);
  connect(Loadship1, &QAction::triggered, this, &tFileCommands::Loadship1Click);
  connect(Saveship1, &QAction::triggered, this, &tFileCommands::Saveship1Click);
  connect(Saveshipas1, &QAction::triggered, this, &tFileCommands::Saveshipas1Click);
  connect(Exit1, &QAction::triggered, &mWindow, &QWidget::close);

  RecentFiles = new tRecentFiles(fileMenu, Exit1, this);
  connect(RecentFiles, &tRecentFiles::OpenRequested, this, &tFileCommands::OpenRecentFile);
  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tFileCommands::UpdateCommands);
  UpdateCommands();
}

void tFileCommands::UpdateCommands() {
  for (QAction* command : {Saveship1, Saveshipas1}) command->setEnabled(mDocument.HasShip());
}

// The file dialogs are made when first needed: building them costs more than the rest of the
// window together, and start-up needs neither.
QFileDialog& tFileCommands::OpenShipDialog() {
  if (!dlgOpenShip) {
    dlgOpenShip = Named<QFileDialog>("dlgOpenShip", &mWindow, QStringLiteral("Open ship file"));
    dlgOpenShip->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpenShip->setFileMode(QFileDialog::ExistingFile);
    dlgOpenShip->setNameFilter(ShipFileFilter);
    dlgOpenShip->setDefaultSuffix(ShipFileSuffix);
  }
  return *dlgOpenShip;
}

QFileDialog& tFileCommands::SaveShipDialog() {
  if (!dlgSaveShip) {
    // Qt's save dialog has no read-only box to hide; it asks before overwriting unless told not to.
    dlgSaveShip = Named<QFileDialog>("dlgSaveShip", &mWindow, QStringLiteral("Save ship file"));
    dlgSaveShip->setAcceptMode(QFileDialog::AcceptSave);
    dlgSaveShip->setFileMode(QFileDialog::AnyFile);
    dlgSaveShip->setOption(QFileDialog::DontConfirmOverwrite, false);
    dlgSaveShip->setNameFilter(ShipFileFilter);
    dlgSaveShip->setDefaultSuffix(ShipFileSuffix);
    dlgSaveShip->setSizeGripEnabled(true);
  }
  return *dlgSaveShip;
}

void tFileCommands::StartUp(const QString& openFile) {
  // A ship left unsaved by a run that did not close comes first, then a file to open.
  if (RecoverLeftShip() || (!openFile.isEmpty() && OpenShipFile(openFile))) return;
  if (QFileInfo::exists(StartUpShip)) {
    try {
      // The start-up ship is a template: saving it asks where.
      mDocument.Load(StartUpShip, tShipDocument::tOpen::AsTemplate);
      return;
    } catch (const std::exception& error) {
      ShowFileError(error);
    }
  }
  Newship1Click();
}

void tFileCommands::Newship1Click() {
  if (mPrompter.Confirm(&mWindow, QStringLiteral("Are you sure you want to build a new ship? (The current ship data will be lost)")) !=
      QMessageBox::Yes)
    return;
  if (!MaybeSaveChanges()) return;
  mDocument.New();
}

void tFileCommands::Loadship1Click() {
  if (!MaybeSaveChanges()) return;
  QFileDialog& dialog = OpenShipDialog();
  mFolder.Prepare(dialog);
  const std::optional<QString> fileName = mPrompter.ChooseFile(dialog);
  if (!fileName) return;
  mFolder.Remember(*fileName);
  OpenShipFile(*fileName);
}

void tFileCommands::Saveship1Click() {
  if (!mDocument.HasShip() || !mDocument.CommitPendingEdits()) return;
  if (mDocument.FileName().isEmpty()) {
    Saveshipas1Click();  // no file yet to write to
    return;
  }
  if (!SaveShipTo(mDocument.FileName())) return;
  // A name such as "C:\Fleet\Knorr" shows as "Knorr" here; Load ship and Save ship as show it whole.
  const QString name = FromWindows1252(mDocument.Ship()->Name);
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
  emit CaptionNameChanged(name.mid(cut + 1));
}

void tFileCommands::Saveshipas1Click() {
  if (!mDocument.HasShip() || !mDocument.CommitPendingEdits()) return;
  QFileDialog& dialog = SaveShipDialog();
  mFolder.Prepare(dialog);
  if (mDocument.FileName().isEmpty()) {
    // The dialog proposes the ship's name as the file name, in the folder the dialog shows: a
    // name with slashes must not lead it into other folders.
    dialog.selectFile(FromWindows1252(mDocument.Ship()->Name).replace(QLatin1Char('/'), QLatin1Char('_')));
  } else {
    dialog.selectFile(mDocument.FileName());
  }
  const std::optional<QString> fileName = mPrompter.ChooseFile(dialog);
  if (!fileName) return;
  mFolder.Remember(*fileName);
  if (!SaveShipTo(*fileName)) return;
  emit CaptionNameChanged(FromWindows1252(mDocument.Ship()->Name));
}

bool tFileCommands::SaveShipTo(const QString& fileName) {
  try {
    mDocument.Save(fileName);
  } catch (const std::exception& error) {
    ShowFileError(error);
    return false;
  }
  RecentFiles->Add(fileName);
  return true;
}

void tFileCommands::ShowFileError(const std::exception& error) {
  // The reader's messages quote the file's own 8-bit text, which may be anything.
  mPrompter.ShowError(&mWindow, ShownFileText(FromWindows1252(error.what())));
}

bool tFileCommands::OpenShipFile(const QString& fileName) {
  try {
    mDocument.Load(fileName);
  } catch (const std::exception& error) {
    ShowFileError(error);
    return false;
  }
  emit CaptionNameChanged(FromWindows1252(mDocument.Ship()->Name));
  RecentFiles->Add(fileName);
  mFolder.Remember(fileName);
  return true;
}

void tFileCommands::OpenRecentFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) {
    const QString question = QStringLiteral("The file \"%1\" is not there any more. Remove it from the recent files?")
                                 .arg(QDir::toNativeSeparators(fileName));
    if (mPrompter.Confirm(&mWindow, question) == QMessageBox::Yes) RecentFiles->Remove(fileName);
    return;
  }
  if (!MaybeSaveChanges()) return;
  OpenShipFile(fileName);
}

bool tFileCommands::MaybeSaveChanges() {
  if (!mDocument.CommitPendingEdits()) return false;
  if (!mDocument.IsModified()) return true;
  const QString name =
      ShownFileText(mDocument.FileName().isEmpty() ? FromWindows1252(mDocument.Ship()->Name) : QFileInfo(mDocument.FileName()).fileName(),
                    tFileTextPart::Whole);
  switch (mPrompter.AskSaveChanges(&mWindow, QStringLiteral("Save changes to \"%1\"?").arg(name))) {
    case QMessageBox::Save:
      Saveship1Click();
      return !mDocument.IsModified();  // a failed or cancelled save keeps what was asked for from happening
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

bool tFileCommands::RecoverLeftShip() {
  const tShipDocument::tLeftShip* left = nullptr;
  try {
    left = mDocument.ClaimLeftShip();
  } catch (const std::exception& error) {
    // The same reader as every ship file: a broken recovery file is reported and goes.
    mPrompter.ShowError(&mWindow, QStringLiteral("The recovered ship cannot be read and is deleted: %1")
                                      .arg(ShownFileText(FromWindows1252(error.what()))));
    return false;
  }
  if (!left) return false;
  const QString question = QStringLiteral("Velaquin did not close properly. Recover the ship \"%1\", last kept on %2?")
                               .arg(ShownFileText(left->ShipName, tFileTextPart::Whole),
                                    QLocale::system().toString(left->Kept, QLocale::ShortFormat));
  if (mPrompter.AskRecover(&mWindow, question) == QMessageBox::Discard) {
    mDocument.DiscardLeftShip();
    return false;
  }
  mDocument.RecoverLeftShip();
  return true;
}
