#pragma once
#include <QString>

namespace kv {

// Reads a number the way every amount field does: blanks at both ends skipped,
// an optional sign, digits with an optional decimal comma (a lone comma reads as
// 0), optionally "E"/"e", an optional sign and digits. Anything else (a point, a
// second comma, letters, an inner blank) makes the text unreadable.
bool readNumber(const QString& text, double* value);

// Half-up rounding to n decimals (n <= 0 rounds to a whole number), computed in
// extended precision on the double value; negative values round symmetrically.
double Arrotonda(double x, int n);

// Shortest decimal text with at most 15 significant digits, decimal comma, no
// thousands separator. Very large or very small values use an exponent ("1E15").
QString numberText(double v);
// True when numberText(v) would need an exponent.
bool needsExponent(double v);

// Amount normaliser for computed amounts: unreadable text gives "0,00"; otherwise
// the value rounded to `decimals`, written with at least two decimals.
QString NormalizzaImporto(const QString& text, int decimals = 2);
// The same for a value already computed.
QString formatAmount(double value, int decimals = 2);

// The guarded form, used when the user leaves an amount field: besides the plain
// rules, a value whose text would need an exponent, or whose text does not fit the
// field's capacity, is refused (the caller warns, naming the field).
struct AmountCheck {
    enum Status { Ok, Unreadable, TooLarge };
    Status status = Ok;
    QString text;  // the normalised text ("0,00" when unreadable, empty when too large)
};
AmountCheck checkAmount(const QString& text, int decimals, int capacity);

}  // namespace kv
