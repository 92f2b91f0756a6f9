#pragma once
// Answers the window's questions from a script instead of modal boxes, and records what was asked.

#include <QFileDialog>
#include <QStringList>
#include <deque>

#include "Prompter.h"

// How a file dialog was set up when the window ran it.
struct tDialogRun {
  QString Title;
  QStringList NameFilters;
  QString DefaultSuffix;
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
  bool ConfirmsOverwrite = false;
  QString Proposal;  // the name of the file selected when it opened
};

class tScriptedPrompter final : public tPrompter {
 public:
  QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  std::optional<QString> ChooseFile(QFileDialog& dialog) override;
  // Both take their answer from Answers, like Confirm (Save, Discard, Cancel; Yes, Discard).
  QMessageBox::StandardButton AskSaveChanges(QWidget* parent, const QString& text) override;
  QMessageBox::StandardButton AskRecover(QWidget* parent, const QString& text) override;
  // Takes the title of the sample chosen from StartShips (nothing: New ship).
  std::optional<qsizetype> ChooseStartShip(QWidget* parent, const QStringList& titles) override;

  // Next answers, in order. A question without a scripted answer fails the test and is cancelled.
  std::deque<QMessageBox::StandardButton> Answers;
  std::deque<std::optional<QString>> Files;  // nothing: the dialog is cancelled
  std::deque<std::optional<QString>> StartShips;  // nothing: New ship

  QStringList Questions;
  QStringList Errors;
  QStringList Warnings;
  // "question: ...", "error: ...", "warning: ...", "dialog: <title>", "start ship: <titles>", in the order asked
  QStringList Log;
  std::vector<tDialogRun> Dialogs;
};
