/*
 * Asks the user through modal Qt boxes and hands the answer back as a button or a file name; what
 * follows from it is left to the caller. A question dismissed without a choice still gets a
 * definite answer: Cancel for the confirm and save questions, Yes for the recovery question.
 */
#include "Prompter.h"

#include <QFileDialog>
#include <QPushButton>

QMessageBox::StandardButton tDialogPrompter::Confirm(QWidget* parent, const QString& text) {
  const auto answer = QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Yes);
  // Closing the box by its title bar or Escape counts as Cancel.
  return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

void tDialogPrompter::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Error"), text);
}

void tDialogPrompter::ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Warning"), text);
}

// Only the first selected file is returned, so a dialog set up for several files would lose the
// rest. An accepted dialog with an empty selection counts as cancelled.
std::optional<QString> tDialogPrompter::ChooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}

QMessageBox::StandardButton tDialogPrompter::AskSaveChanges(QWidget* parent, const QString& text) {
  const auto answer = QMessageBox::warning(parent, QStringLiteral("Unsaved changes"), text,
                                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                           QMessageBox::Save);
  return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

QMessageBox::StandardButton tDialogPrompter::AskRecover(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Recover ship"), text, QMessageBox::Yes | QMessageBox::Discard,
                  parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Recover"));
  box.setDefaultButton(QMessageBox::Yes);
  // Escape and the title bar recover the ship: RecoverLeftShip deletes the left file after either
  // answer, so only a deliberate Discard may lose its contents.
  box.setEscapeButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Discard ? QMessageBox::Discard : QMessageBox::Yes;
}
