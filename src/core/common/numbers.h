#pragma once
#include <QString>

namespace kv {

// Reads a number the way every amount field does: blanks at both ends skipped,
// an optional sign, digits with an optional decimal comma (a lone comma reads as
// 0), optionally "E"/"e", an optional sign and digits. Anything else (a point, a
// second comma, letters, an inner blank) makes the text unreadable, and so does a
// value beyond the range of a double; one below its smallest reads as 0. The
// reading does not depend on the process locale.
bool readNumber(const QString& text, double* value);

// Half-up rounding to n decimals (n <= 0 rounds to a whole number), computed in
// extended precision on the double value; negative values round symmetrically.
double Arrotonda(double x, int n);

// Shortest decimal text with at most 15 significant digits, decimal comma, no
// thousands separator, whatever the process locale. Magnitudes of 10^15 and more
// and below 0,0001 use an exponent without a plus sign ("1E15", "1E-5").
QString numberText(double v);
// True when numberText(v) would need an exponent.
bool needsExponent(double v);

// Amount normaliser for computed amounts: unreadable text gives "0,00"; otherwise
// the value rounded to `decimals`, written with at least two decimals.
QString NormalizzaImporto(const QString& text, int decimals = 2);
// The same for a value already computed.
QString formatAmount(double value, int decimals = 2);

// The guarded form, used when the user leaves an amount field: the value rounded
// to `decimals`, written with at least two decimals when that fits the field's
// capacity (0: no limit), otherwise in its shortest text ("1000" for a quantity of
// six characters). A value whose text would need an exponent, or that no exact
// text fits, is refused (the caller warns, naming the field).
struct AmountCheck {
    enum Status { Ok, Unreadable, TooLarge };
    Status status = Ok;
    QString text;  // the normalised text ("0,00" when unreadable, empty when too large)
};
AmountCheck checkAmount(const QString& text, int decimals, int capacity);

}  // namespace kv
