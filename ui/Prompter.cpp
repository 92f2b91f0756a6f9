#include "Prompter.h"

#include <QFileDialog>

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

std::optional<QString> tDialogPrompter::ChooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}
