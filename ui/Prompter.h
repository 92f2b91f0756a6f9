#pragma once
// The window's questions to the user: the confirmation box, the error box and the file
// dialogs. The window asks through tPrompter so that tests can answer without a modal loop;
// tDialogPrompter is the real thing.

#include <QMessageBox>
#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

class tPrompter {
 public:
  virtual ~tPrompter() = default;
  // A confirmation box with Yes, No and Cancel; the button chosen (Cancel when closed).
  virtual QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text) = 0;
  // An error box with one OK button.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // Runs the file dialog as it is set up; the file chosen, or nothing when cancelled.
  virtual std::optional<QString> ChooseFile(QFileDialog& dialog) = 0;
};

class tDialogPrompter final : public tPrompter {
 public:
  QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  std::optional<QString> ChooseFile(QFileDialog& dialog) override;
};
