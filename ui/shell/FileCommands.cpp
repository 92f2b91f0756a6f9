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
#include "InstalledData.h"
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
                             QWidget& window, const QString& sampleFolder)
    : mDocument(document),
      mPrompter(prompter),
      mFolder(folder),
      mWindow(window),
      mSampleFolder(sampleFolder),
      mSamples(SampleShipsIn(sampleFolder)) {
  setObjectName(QStringLiteral("FileCommands"));
  const auto item = [&fileMenu](const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* result = fileMenu.addAction(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setShortcut(shortcut);
    return result;
  };
  Newship1 = item("Newship1", QStringLiteral("&New ship"), QKeySequence(Qt::CTRL | Qt::Key_N));
  Loadship1 = item("Loadship1", QStringLiteral("L&oad ship..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  OpenSample1 = fileMenu.addMenu(QStringLiteral("Open s&ample ship"));
  OpenSample1->setObjectName(QStringLiteral("OpenSample1"));
  FillSampleMenu();
  Saveship1 = item("Saveship1", QStringLiteral("&Save ship..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  Saveshipas1 = item("Saveshipas1", QStringLiteral("Save ship as..."), QKeySequence());
  Recover1 = item("Recover1", QStringLiteral("&Recover unsaved ship..."), QKeySequence());
  Recover1->setVisible(false);  // only while a ship left by an earlier run is on offer
  fileMenu.addSeparator()->setObjectName(QStringLiteral("N1"));
  Exit1 = item("Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(Newship1, &QAction::triggered, this, &tFileCommands::Newship1Click);
  connect(Loadship1, &QAction::triggered, this, &tFileCommands::Loadship1Click);
  connect(Saveship1, &QAction::triggered, this, &tFileCommands::Saveship1Click);
  connect(Saveshipas1, &QAction::triggered, this, &tFileCommands::Saveshipas1Click);
  connect(Recover1, &QAction::triggered, this, &tFileCommands::Recover1Click);
  connect(Exit1, &QAction::triggered, &mWindow, &QWidget::close);

  RecentFiles = new tRecentFiles(fileMenu, Exit1, this);
  connect(RecentFiles, &tRecentFiles::OpenRequested, this, &tFileCommands::OpenRecentFile);
  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tFileCommands::UpdateCommands);
  UpdateCommands();
}

void tFileCommands::FillSampleMenu() {
  for (const QString& sample : mSamples) {
    // A "&" of the name would make a mnemonic of the letter after it.
    QString title = SampleShipTitle(mSampleFolder, sample);
    QAction* command = OpenSample1->addAction(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
    command->setStatusTip(QStringLiteral("Open %1 as a new ship").arg(QDir::toNativeSeparators(sample)));
    connect(command, &QAction::triggered, this, [this, sample] { OpenSampleShip(sample); });
  }
  OpenSample1->setEnabled(!mSamples.isEmpty());
  if (mSamples.isEmpty()) OpenSample1->menuAction()->setStatusTip(QStringLiteral("No sample ships are installed"));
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
  // The file asked for opens first; a ship left unsaved by a run that did not close then stays
  // on offer in the File menu. Without a file, that ship is offered before anything else.
  if (!openFile.isEmpty() && OpenShipFile(openFile)) {
    if (ClaimLeftShip()) UpdateRecoverCommand();
    return;
  }
  if (RecoverLeftShip()) return;
  if (QFileInfo::exists(StartUpShip)) {
    try {
      // The start-up ship is a template: saving it asks where.
      mDocument.Load(StartUpShip, tShipDocument::tOpen::AsTemplate);
      return;
    } catch (const std::exception& error) {
      ShowFileError(StartUpShip, error, true);
    }
  }
  if (OpenStartShip()) return;
  Newship1Click();
}

bool tFileCommands::OpenStartShip() {
  if (mSamples.isEmpty()) return false;
  QStringList titles;
  for (const QString& sample : mSamples) titles << SampleShipTitle(mSampleFolder, sample);
  const std::optional<qsizetype> chosen = mPrompter.ChooseStartShip(&mWindow, titles);
  return chosen && *chosen >= 0 && *chosen < mSamples.size() && OpenShipFile(mSamples[*chosen]);
}

void tFileCommands::OpenSampleShip(const QString& fileName) {
  if (!MaybeSaveChanges()) return;
  OpenShipFile(fileName);
}

void tFileCommands::Newship1Click() {
  // One question, and only when there is something unsaved to lose.
  if (!MaybeSaveChanges()) return;
  mDocument.New();
}

void tFileCommands::Loadship1Click() {
  if (!MaybeSaveChanges()) return;
  QFileDialog& dialog = OpenShipDialog();
  mFolder.Prepare(dialog);
  const std::optional<QString> fileName = mPrompter.ChooseFile(dialog);
  if (!fileName) return;
  // The next dialog starts where this one ended, unless that is the samples' folder, where nothing is saved.
  if (!IsInSampleFolder(mSampleFolder, *fileName)) mFolder.Remember(*fileName);
  OpenShipFile(*fileName);
}

void tFileCommands::Saveship1Click() {
  if (!mDocument.HasShip() || !mDocument.CommitPendingEdits()) return;
  if (mDocument.FileName().isEmpty()) {
    Saveshipas1Click();  // no file yet to write to
    return;
  }
  SaveShipTo(mDocument.FileName());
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
  SaveShipTo(*fileName);
}

bool tFileCommands::SaveShipTo(const QString& fileName) {
  try {
    mDocument.Save(fileName);
  } catch (const std::exception& error) {
    ShowFileError(fileName, error, false);
    return false;
  }
  RecentFiles->Add(fileName);
  return true;
}

void tFileCommands::ShowFileError(const QString& fileName, const std::exception& error, bool reading) {
  // The reader's messages quote the file's own 8-bit text, which may be anything.
  QString message = ShownFileText(FromWindows1252(error.what()));
  if (const auto* fileError = dynamic_cast<const tShipFileError*>(&error); fileError && fileError->Line() > 0) {
    const QString line = QStringLiteral("Line %1: ").arg(fileError->Line());
    if (!message.startsWith(line)) message.prepend(line);
  }
  const QString path = ShownFileText(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), tFileTextPart::Whole);
  mPrompter.ShowError(&mWindow, QStringLiteral("Cannot %1 %2: %3").arg(reading ? QStringLiteral("open") : QStringLiteral("save"), path, message));
}

bool tFileCommands::OpenShipFile(const QString& fileName) {
  // An installed sample is not the user's file: it is not written, nor kept among the recent files.
  const bool sample = IsInSampleFolder(mSampleFolder, fileName);
  try {
    mDocument.Load(fileName, sample ? tShipDocument::tOpen::AsTemplate : tShipDocument::tOpen::AsFile);
  } catch (const std::exception& error) {
    ShowFileError(fileName, error, true);
    return false;
  }
  if (sample) return true;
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

const tShipDocument::tLeftShip* tFileCommands::ClaimLeftShip() {
  try {
    return mDocument.ClaimLeftShip();
  } catch (const std::exception& error) {
    // The same reader as every ship file: a broken recovery file is reported and goes.
    mPrompter.ShowError(&mWindow, QStringLiteral("The recovered ship cannot be read and is deleted: %1")
                                      .arg(ShownFileText(FromWindows1252(error.what()))));
    return nullptr;
  }
}

QString tFileCommands::LeftShipText(const tShipDocument::tLeftShip& left) {
  QString text = QStringLiteral("the ship \"%1\"").arg(ShownFileText(left.ShipName, tFileTextPart::Whole));
  if (!left.Origin.isEmpty()) text += QStringLiteral(" from %1").arg(ShownFileText(QDir::toNativeSeparators(left.Origin), tFileTextPart::Whole));
  return text + QStringLiteral(", last kept on %1").arg(QLocale::system().toString(left.Kept, QLocale::ShortFormat));
}

bool tFileCommands::RecoverLeftShip() {
  const tShipDocument::tLeftShip* left = ClaimLeftShip();
  if (!left) return false;
  const QString question = QStringLiteral("Velaquin did not close properly. Recover %1?").arg(LeftShipText(*left));
  if (mPrompter.AskRecover(&mWindow, question) == QMessageBox::Discard) {
    mDocument.DiscardLeftShip();
    return false;
  }
  mDocument.RecoverLeftShip();
  return true;
}

void tFileCommands::Recover1Click() {
  if (!mDocument.LeftShip() || !MaybeSaveChanges()) return;
  mDocument.RecoverLeftShip();
  UpdateRecoverCommand();
}

void tFileCommands::UpdateRecoverCommand() {
  const tShipDocument::tLeftShip* left = mDocument.LeftShip();
  Recover1->setVisible(left != nullptr);
  if (!left) return;
  // A "&" of the name would make a mnemonic of the letter after it.
  QString name = ShownFileText(left->ShipName, tFileTextPart::Whole);
  Recover1->setText(QStringLiteral("&Recover unsaved \"%1\"...").arg(name.replace(QLatin1Char('&'), QStringLiteral("&&"))));
  const QString text = LeftShipText(*left);
  Recover1->setStatusTip(QStringLiteral("Recover %1, left unsaved by a run that did not close").arg(text));
  Recover1->setToolTip(Recover1->statusTip());
}
