#include "Prompter.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

constexpr QChar ZeroWidthSpace(0x200B);
constexpr qsizetype LongRun = 30;  // characters without a space that may run on unbroken

// The box's label wraps at spaces only: a longer run of text without one (a path, a name from a
// file) gets a zero-width break opportunity between its characters, or it would be cut off at
// the edge of a box as wide as the screen allows.
QString Wrappable(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype start = 0; start < text.size();) {
    const bool space = text[start].isSpace();
    qsizetype end = start;
    while (end < text.size() && text[end].isSpace() == space) ++end;
    const QStringView run = QStringView(text).sliced(start, end - start);
    if (space || run.size() <= LongRun) {
      result += run;
    } else {
      // Between characters as the reader sees them: never inside a surrogate pair or before an accent.
      QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
      qsizetype from = 0;
      for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
        if (from > 0) result += ZeroWidthSpace;
        result += run.sliced(from, to - from);
        from = to;
      }
    }
    start = end;
  }
  return result;
}

// Copies what is selected in a box's text without the break opportunities Wrappable added, by
// Ctrl+C and by the text's context menu.
class tPlainCopy final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The label is still watched while it is destroyed, when it is a QLabel no more.
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
        if (event->type() == QEvent::KeyPress) Copy(*label);
        event->accept();
        return true;
      case QEvent::ContextMenu: {
        QMenu menu;
        QAction* copy = menu.addAction(QStringLiteral("&Copy"));
        copy->setEnabled(label->hasSelectedText());
        QAction* all = menu.addAction(QStringLiteral("Select All"));
        QAction* chosen = menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        if (chosen == copy) Copy(*label);
        if (chosen == all) label->setSelection(0, static_cast<int>(label->text().size()));
        return true;
      }
      default:
        return false;
    }
  }

 private:
  static void Copy(const QLabel& label) {
    if (label.hasSelectedText()) QGuiApplication::clipboard()->setText(label.selectedText().remove(ZeroWidthSpace));
  }
};

// A message box whose text wraps however long its words are.
class tMessageBox final : public QMessageBox {
 public:
  tMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
      : QMessageBox(icon, title, Wrappable(text), buttons, parent) {
    setTextFormat(Qt::PlainText);
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->installEventFilter(new tPlainCopy(this));
  }

  // The button chosen; NoButton when the box was closed without one.
  StandardButton Ask() {
    exec();
    return standardButton(clickedButton());
  }
};

// A question with `buttons` and Cancel; closing the box by its title bar or Escape counts as Cancel.
QMessageBox::StandardButton AskWithCancel(QMessageBox::Icon icon, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton, QWidget* parent) {
  tMessageBox box(icon, title, text, buttons | QMessageBox::Cancel, parent);
  box.setDefaultButton(defaultButton);
  const auto answer = box.Ask();
  return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

}  // namespace

QMessageBox::StandardButton tDialogPrompter::Confirm(QWidget* parent, const QString& text) {
  return AskWithCancel(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Yes, parent);
}

void tDialogPrompter::ShowError(QWidget* parent, const QString& text) {
  tMessageBox(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent).Ask();
}

void tDialogPrompter::ShowWarning(QWidget* parent, const QString& text) {
  tMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent).Ask();
}

std::optional<QString> tDialogPrompter::ChooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}

QMessageBox::StandardButton tDialogPrompter::AskSaveChanges(QWidget* parent, const QString& text) {
  return AskWithCancel(QMessageBox::Warning, QStringLiteral("Unsaved changes"), text,
                       QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save, parent);
}

QMessageBox::StandardButton tDialogPrompter::AskRecover(QWidget* parent, const QString& text) {
  tMessageBox box(QMessageBox::Warning, QStringLiteral("Recover ship"), text, QMessageBox::Yes | QMessageBox::Discard,
                  parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Recover"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Yes);
  return box.Ask() == QMessageBox::Discard ? QMessageBox::Discard : QMessageBox::Yes;
}

std::optional<qsizetype> tDialogPrompter::ChooseStartShip(QWidget* parent, const QStringList& titles) {
  QDialog box(parent);
  box.setWindowTitle(QStringLiteral("Velaquin"));
  auto* layout = new QVBoxLayout(&box);
  auto* text = new QLabel(QStringLiteral("Start with a new ship, or open a sample ship to look at and sail. A sample "
                                         "opens as a new ship of its own: saving it asks where."));
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* samples = new QListWidget;
  samples->addItems(titles);
  samples->setCurrentRow(0);
  layout->addWidget(samples);
  auto* buttons = new QDialogButtonBox;
  QPushButton* open = buttons->addButton(QStringLiteral("&Open sample ship"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&New ship"), QDialogButtonBox::RejectRole);
  open->setDefault(true);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(samples, &QListWidget::itemActivated, &box, &QDialog::accept);
  samples->setFocus();
  if (box.exec() != QDialog::Accepted || samples->currentRow() < 0) return std::nullopt;
  return samples->currentRow();
}
