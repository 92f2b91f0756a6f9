#pragma once
// tNumberField: a spin field of the property panels. Typed text is a decimal number written the
// user's way (the widget's QLocale: its decimal point and signs, no thousands separators, no
// exponent), rounded to the field's unit. Text that is anything else, or a number outside the
// field's range, is never reinterpreted: when it is finished (Enter, leaving the field, a command
// that commits typed text) it is refused visibly, the field marked with the reason in its tooltip,
// and the field goes back to the value its part keeps.

#include <QSpinBox>
#include <QString>
#include <optional>

class QAction;
class QLocale;

// Typed text read as a field's integer: the value, or why the text is refused.
struct tTypedNumber {
  std::optional<int> Value;
  QString Refusal;  // set when Value is not
};
tTypedNumber ReadTypedNumber(const QString& text, const QLocale& locale, int minimum, int maximum);

class tNumberField final : public QSpinBox {
  Q_OBJECT

 public:
  explicit tNumberField(QWidget* parent = nullptr);

  // The text differs from what the field shows for its value: typed, not yet committed.
  bool HasTypedText() const;
  // Commits the typed text as Enter does; refused text marks the field, focuses it and gives false.
  bool CommitTypedText();
  // Why the last finished text was refused; empty once the field is typed in again or commits.
  const QString& Refusal() const { return mRefusal; }
  // A warning icon at the field's left with `text` as its tooltip (empty: none) for a value that
  // is taken yet makes no physical sense.
  void ShowWarning(const QString& text);
  QString Warning() const;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void fixup(QString& text) const override;
  void stepBy(int steps) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The typed text's refusal, or empty when it is a value of the field (or nothing was typed).
  QString TypedTextRefusal() const;
  void Refuse(const QString& reason);
  void ClearRefusal();

  QString mRefusal;
  QAction* mWarning;
};
