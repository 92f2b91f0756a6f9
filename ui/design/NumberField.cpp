#include "NumberField.h"

#include <QAction>
#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QToolTip>
#include <cmath>

tTypedNumber ReadTypedNumber(const QString& text, const QLocale& locale, int minimum, int maximum) {
  const QString range = QStringLiteral("from %1 to %2").arg(locale.toString(minimum), locale.toString(maximum));
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return {std::nullopt, QStringLiteral("Nothing is typed: type a number %1.").arg(range)};
  // Digits, a sign and the decimal point only: "1,000" or "3e2" could be read more ways than one.
  const QString signs = locale.negativeSign() + locale.positiveSign();
  bool plain = true;
  for (const QChar c : typed) plain = plain && (c.isDigit() || signs.contains(c) || locale.decimalPoint().contains(c));
  QLocale strict = locale;
  strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool isNumber = false;
  const double number = plain ? strict.toDouble(typed, &isNumber) : 0.0;
  if (!isNumber || !std::isfinite(number))
    return {std::nullopt, QStringLiteral("\"%1\" is not a number: type digits, with \"%2\" before the decimals.")
                              .arg(typed, locale.decimalPoint())};
  // To the field's unit as the panels round what they show: to the nearest, ties to even.
  const double rounded = std::nearbyint(number);
  if (rounded < minimum || rounded > maximum)
    return {std::nullopt, QStringLiteral("\"%1\" is out of range: type a number %2.").arg(typed, range)};
  return {static_cast<int>(rounded), {}};
}

tNumberField::tNumberField(QWidget* parent) : QSpinBox(parent) {
  mWarning = lineEdit()->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
  mWarning->setVisible(false);
  connect(lineEdit(), &QLineEdit::textEdited, this, &tNumberField::ClearRefusal);
  connect(this, &QSpinBox::valueChanged, this, &tNumberField::ClearRefusal);
}

bool tNumberField::HasTypedText() const { return text() != textFromValue(value()); }

QString tNumberField::TypedTextRefusal() const {
  if (!HasTypedText()) return {};
  return ReadTypedNumber(text(), locale(), minimum(), maximum()).Refusal;
}

bool tNumberField::CommitTypedText() {
  if (const QString refusal = TypedTextRefusal(); !refusal.isEmpty()) {
    // The text stays for the user to mend; the command that asked does not go on.
    Refuse(refusal);
    setFocus();
    selectAll();
    return false;
  }
  if (HasTypedText()) interpretText();
  return true;
}

QValidator::State tNumberField::validate(QString& text, int&) const {
  // Every keystroke stays as typed; only a value of the field can be committed.
  return ReadTypedNumber(text, locale(), minimum(), maximum()).Value ? QValidator::Acceptable
                                                                       : QValidator::Intermediate;
}

int tNumberField::valueFromText(const QString& text) const {
  return ReadTypedNumber(text, locale(), minimum(), maximum()).Value.value_or(value());
}

// QSpinBox would drop thousands separators and so turn refused text into another number.
void tNumberField::fixup(QString&) const {}

// Enter, an arrow step (key, wheel or button) and leaving the field finish typed text: refused,
// it goes back to the field's value.
void tNumberField::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const QString refusal = enter ? TypedTextRefusal() : QString();
  QSpinBox::keyPressEvent(event);
  if (!refusal.isEmpty() && !HasTypedText()) Refuse(refusal);
}

void tNumberField::stepBy(int steps) {
  const QString refusal = TypedTextRefusal();
  QSpinBox::stepBy(steps);
  if (!refusal.isEmpty() && !HasTypedText()) Refuse(refusal);
}

void tNumberField::focusOutEvent(QFocusEvent* event) {
  const QString refusal = TypedTextRefusal();
  QSpinBox::focusOutEvent(event);
  if (!refusal.isEmpty() && !HasTypedText()) Refuse(refusal);
}

void tNumberField::Refuse(const QString& reason) {
  mRefusal = reason + QStringLiteral(" The field keeps %1.").arg(textFromValue(value()));
  setProperty("refused", true);
  QPalette tinted = palette();
  tinted.setColor(QPalette::Base, QColor(255, 214, 214));
  setPalette(tinted);
  setToolTip(mRefusal);
  if (isVisible()) QToolTip::showText(mapToGlobal(QPoint(0, height())), mRefusal, this);
}

void tNumberField::ClearRefusal() {
  if (mRefusal.isEmpty()) return;
  mRefusal.clear();
  setProperty("refused", false);
  setPalette(QPalette());
  setToolTip({});
}

void tNumberField::ShowWarning(const QString& text) {
  mWarning->setToolTip(text);
  mWarning->setVisible(!text.isEmpty());
}

QString tNumberField::Warning() const { return mWarning->isVisible() ? mWarning->toolTip() : QString(); }
