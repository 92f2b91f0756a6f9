/*
 * Plays the user's part when the window asks something: each call is recorded first, then answered
 * from the front of a queue the test filled beforehand. Button answers, file choices and start-up
 * choices have separate queues, so a test keeps order within each, while Log keeps the order
 * across them. An empty queue marks the running test as failed without throwing and returns the
 * cancelling answer, so the window's code carries on as after a cancel.
 */
#include "ScriptedPrompter.h"

#include <QFileInfo>

#include <gtest/gtest.h>

QMessageBox::StandardButton tScriptedPrompter::Confirm(QWidget*, const QString& text) {
  Questions << text;
  Log << QStringLiteral("question: ") + text;
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return QMessageBox::Cancel;
  }
  const auto answer = Answers.front();
  Answers.pop_front();
  return answer;
}

void tScriptedPrompter::ShowError(QWidget*, const QString& text) {
  Errors << text;
  Log << QStringLiteral("error: ") + text;
}

void tScriptedPrompter::ShowWarning(QWidget*, const QString& text) {
  Warnings << text;
  Log << QStringLiteral("warning: ") + text;
}

std::optional<QString> tScriptedPrompter::ChooseFile(QFileDialog& dialog) {
  Log << QStringLiteral("dialog: ") + dialog.windowTitle();
  // DontConfirmOverwrite is a negative option, hence the inversion. With no file selected,
  // value(0) is an empty string and so is Proposal.
  Dialogs.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.defaultSuffix(), dialog.acceptMode(),
                     !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                     QFileInfo(dialog.selectedFiles().value(0)).fileName()});
  if (Files.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << dialog.windowTitle().toStdString();
    return std::nullopt;
  }
  const auto file = Files.front();
  Files.pop_front();
  return file;
}

QMessageBox::StandardButton tScriptedPrompter::AskSaveChanges(QWidget* parent, const QString& text) {
  return Confirm(parent, text);
}

QMessageBox::StandardButton tScriptedPrompter::AskRecover(QWidget* parent, const QString& text) {
  return Confirm(parent, text);
}

std::optional<qsizetype> tScriptedPrompter::ChooseStartShip(QWidget*, const QStringList& titles) {
  Log << QStringLiteral("start ship: ") + titles.join(QStringLiteral(", "));
  if (StartShips.empty()) {
    ADD_FAILURE() << "unexpected start-up offer";
    return std::nullopt;
  }
  const auto title = StartShips.front();
  StartShips.pop_front();
  if (!title) return std::nullopt;
  // With "Knorr" and "Frigate" offered, a scripted "Frigate" gives 1; a title not offered gives
  // -1, which fails the test and returns nothing.
  const qsizetype index = titles.indexOf(*title);
  EXPECT_GE(index, 0) << title->toStdString() << " is not offered";
  return index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
}
