#pragma once
// The window's questions to the user: the confirmation box, the error box and the file
// dialogs. The window asks through tPrompter so that tests can answer without a modal loop;
// tDialogPrompter is the real thing.

#include <QMessageBox>
#include <QString>
#include <QStringList>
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
  // A warning box with one OK button: done, but not all of it. An error box unless overridden.
  virtual void ShowWarning(QWidget* parent, const QString& text) { ShowError(parent, text); }
  // Runs the file dialog as it is set up; the file chosen, or nothing when cancelled.
  virtual std::optional<QString> ChooseFile(QFileDialog& dialog) = 0;
  // "Save changes to ...?" with Save, Discard and Cancel; the button chosen (Cancel when closed).
  virtual QMessageBox::StandardButton AskSaveChanges(QWidget* parent, const QString& text) = 0;
  // The offer of a ship left by a run that did not close: Yes (the button "Recover") or
  // Discard. Closing the box answers Yes, so that nothing is lost by it.
  virtual QMessageBox::StandardButton AskRecover(QWidget* parent, const QString& text) = 0;
  // The start-up's offer when no ship is named: a new ship or one of the sample ships `titles`.
  // The index of the sample chosen; nothing for a new ship (also when the box is closed).
  virtual std::optional<qsizetype> ChooseStartShip(QWidget* parent, const QStringList& titles) = 0;
};

class tDialogPrompter final : public tPrompter {
 public:
  QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  std::optional<QString> ChooseFile(QFileDialog& dialog) override;
  QMessageBox::StandardButton AskSaveChanges(QWidget* parent, const QString& text) override;
  QMessageBox::StandardButton AskRecover(QWidget* parent, const QString& text) override;
  std::optional<qsizetype> ChooseStartShip(QWidget* parent, const QStringList& titles) override;
};
