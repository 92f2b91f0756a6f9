#pragma once
// Number formatting for the texts shown to the user. The engine knows no locale: the front end
// passes the separators in. Text is 8-bit (Windows-1252), like every text of the model.
//
// Digits are taken from the value rounded to 18 significant digits, then rounded half away from
// zero at the last digit shown, so 0.125 with two decimals gives "0.13". A value that rounds to
// zero prints without a minus sign. Non-numbers print as "NAN", "INF" and "-INF".

#include <string>

// A finite value as decimal digits: |value| = d0.d1d2... x 10^Exponent.
struct tDecimal {
  std::string Digits;
  int Exponent = 0;
  bool Negative = false;

  char DigitAt(int power) const;  // the digit of weight 10^power, '0' outside the digits
  bool IsZero() const;
};

// The value rounded to 18 significant digits (the conversion rounds the exact binary value, ties
// to even). Every text of the model, the ship file's reals included, starts from these digits.
tDecimal ToDecimal(double value);

// Keeps the first `keep` digits, rounding half away from zero by the next digit alone; a carry
// out of the first digit raises the exponent.
void RoundDigits(tDecimal& decimal, int keep);

struct tNumberSeparators {
  char Decimal = '.';
  char Thousands = ',';  // "n" conversions only
};

// "%.Nf": fixed point with `decimals` decimals, no thousands separators.
std::string FormatFixed(double value, int decimals, const tNumberSeparators& separators);

// "%.Nn": fixed point with `decimals` decimals and thousands separators; "%n" means two decimals.
std::string FormatNumber(double value, int decimals, const tNumberSeparators& separators);
inline constexpr int DefaultNumberDecimals = 2;

// "%.Ng": `significantDigits` significant digits (at least 1), trailing zeros and a bare decimal
// separator removed; fixed point when the rounded value is at least 1e-5 and has no more integer
// digits than significant digits, otherwise scientific as "1.5E+03".
std::string FormatGeneral(double value, int significantDigits, const tNumberSeparators& separators);

// A fixed-point field of at most `width` characters, right-aligned with blanks, for displays
// whose columns must not move: `decimals` decimals, fewer as the value grows (-814.872 in 7
// characters is "-814.87"), then the general format with as many significant digits as fit
// ("1.2E+07"). A value that rounds to zero prints without a minus sign.
std::string FormatFixedInWidth(double value, int width, int decimals, const tNumberSeparators& separators);
