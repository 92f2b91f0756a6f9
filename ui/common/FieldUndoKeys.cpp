#include "FieldUndoKeys.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

namespace {

enum class tHistoryKey { None, Undo, Redo };

tHistoryKey HistoryKeyOf(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Undo)) return tHistoryKey::Undo;
  if (key.matches(QKeySequence::Redo)) return tHistoryKey::Redo;
  // The window's Redo also answers to Ctrl+Y, which not every platform's line field knows.
  if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) return tHistoryKey::Redo;
  return tHistoryKey::None;
}

// The text of a spin field lives in a line field of its own.
QLineEdit* TextOf(QObject* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// A committed value starts the field's typing afresh: what was typed before it is no longer the
// field's to undo, but the ship's.
void ForgetTyping(QLineEdit& edit) {
  if (!edit.isUndoAvailable() && !edit.isRedoAvailable()) return;
  const int start = edit.selectionStart();
  const int length = static_cast<int>(edit.selectedText().size());
  const int cursor = edit.cursorPosition();
  edit.setText(edit.text());  // setting the text clears the field's undo history
  if (start >= 0) edit.setSelection(start, length);
  else edit.setCursorPosition(cursor);
}

class tFieldUndoKeys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const tHistoryKey key = HistoryKeyOf(*static_cast<QKeyEvent*>(event));
    if (key == tHistoryKey::None) return false;
    const QLineEdit* edit = TextOf(watched);
    if (!edit || edit->isReadOnly()) return false;
    if (key == tHistoryKey::Undo ? edit->isUndoAvailable() : edit->isRedoAvailable()) return false;
    // Nothing of the field's own: the key is left to the window's shortcuts.
    event->ignore();
    return true;
  }
};

}  // namespace

void RouteFieldUndoKeys(QWidget& page) {
  auto* filter = new tFieldUndoKeys(&page);
  for (QAbstractSpinBox* spin : page.findChildren<QAbstractSpinBox*>()) {
    spin->installEventFilter(filter);
    QLineEdit* edit = TextOf(spin);
    if (!edit) continue;
    const auto forget = [edit] { ForgetTyping(*edit); };
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, edit, forget);
    // A value set by a step, a command's commit or a refill of the panel.
    if (auto* integer = qobject_cast<QSpinBox*>(spin)) QObject::connect(integer, &QSpinBox::valueChanged, edit, forget);
    if (auto* real = qobject_cast<QDoubleSpinBox*>(spin)) QObject::connect(real, &QDoubleSpinBox::valueChanged, edit, forget);
  }
  for (QLineEdit* edit : page.findChildren<QLineEdit*>())
    if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) edit->installEventFilter(filter);
}
