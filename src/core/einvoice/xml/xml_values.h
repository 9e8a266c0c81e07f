#pragma once
// How the values of the invoice form become values of the FatturaPA file. The data
// check and the writer use these same functions, so that every value the check
// accepts is written exactly as it was checked.
#include <QString>

namespace kv::einvoice {

// The number kinds of the schema.
enum class AmountKind {
    Amount2,   // -?[0-9]{1,11}\.[0-9]{2}: totals, summary, stamp duty, payment, share capital
    Amount8,   // -?[0-9]{1,11}\.[0-9]{2,8}: unit price, line taxable amount
    Quantity,  // [0-9]{1,12}\.[0-9]{2,8}
    Rate,      // [0-9]{1,3}\.[0-9]{2}, at most 100.00: VAT rates and discount percentages
};

// The schema form of an amount text of the form (decimal comma, optional sign and
// exponent; blanks around it ignored): a point and at least two decimals, the exact
// decimal value of the text ("1000" gives 1000.00, "12,3456" 12.3456, ",5" 0.50,
// "1,5E3" 1500.00). False when the text is not a number or its value cannot be
// written in that kind without being changed (too many digits, a sign where none is
// allowed, a rate above 100).
bool schemaAmount(const QString& text, AmountKind kind, QString* out = nullptr);
// The form's amount conversion for a value that was never checked: the trimmed
// text with every comma turned into a point.
QString plainAmount(const QString& text);

// Reads an amount text as the totals and the summary do: the number syntax of
// kv::readNumber (blanks around it allowed), the value at extended precision.
bool readExtended(const QString& text, long double* value);

// The character sets of the schema's text types.
enum class TextKind {
    Latin,       // Basic Latin and Latin-1 Supplement (names, addresses, descriptions...)
    BasicLatin,  // Basic Latin only (document and REA numbers, telephone, DDT number...)
    Any,         // any character XML allows (codes, e-mail addresses)
};

struct XmlText {
    QString value;    // the text as it is written
    QString refused;  // the first character the text type cannot carry; empty when none
};

// The value written for a text: characters that XML 1.0 forbids are removed, tabs and
// line breaks become blanks (the file is one line), Windows-1252 characters outside
// Latin-1 take their plain form ("€" "EUR", dashes "-", curly quotes straight, "…"
// "..."), "&" becomes "e" when asked (the two firm names), and the result is trimmed.
// `refused` names the first character that is still outside the text type.
XmlText xmlText(const QString& text, TextKind kind, bool ampersandAsE = false);

// The code of a code-table text: the first n characters of the trimmed text.
QString codeCut(const QString& text, int n);

// A date of the form ("d/m/yyyy") as xs:date ("yyyy-mm-dd"); false when the text
// is not a date of the program's format.
bool schemaDate(const QString& text, QString* out = nullptr);
// The form's date conversion for a value that was never checked: characters 7-10,
// "-", 4-5, "-", 1-2 of the trimmed text.
QString plainDate(const QString& text);

// An e-mail or PEC address that every e-mail type of the schema accepts: a local
// part and a domain of dot-separated atoms, the domain with at least one point,
// 7 to 256 characters.
bool isEmailAddress(const QString& text);

// True when every character of the text is in [A-Z0-9] (upper case only) and the
// length lies between min and max.
bool isUpperAlnum(const QString& text, int min, int max);
// True when every character is one of "0".."9" and the length is exactly n.
bool isDigits(const QString& text, int n);

// Escapes a text for XML character data: "&", "<" and ">".
QString escapeXml(const QString& text);

}  // namespace kv::einvoice
