#pragma once
#include <QString>

namespace kv {

// What a check command tells the user: the kind of box, its text, and whether the
// dialog stays open with the focus back in its field (input of the wrong length)
// or closes after the box.
struct CheckVerdict {
    enum class Kind { Warning, Information };
    Kind kind = Kind::Warning;
    QString text;
    bool keepOpen = false;
};

// Italian tax code (codice fiscale): true when the 16th character of a 16-character
// text is the check letter computed from the first 15. The text is compared as it
// is (the caller upper-cases it). A character outside "0".."Z" in the first 15
// positions cannot stand in a tax code: the result is false.
bool ControllaCodiceFiscale(const QString& code);
// The check command on the text of the tax-code field.
CheckVerdict verificaCodiceFiscale(const QString& fieldText);

// Italian VAT number (partita IVA): exactly 11 digits whose last is the check digit
// of the first ten.
bool ControllaPartitaIva(const QString& text);
// The town of the VAT office that issued a number, by its digits 8 to 10; empty for
// a code that is not in the table.
QString ufficioIva(const QString& code);
CheckVerdict verificaPartitaIva(const QString& fieldText);

// Payment-card number: the brand code (first digit minus 2) when the Luhn check
// digit is right, 0 when it is wrong or the text holds no digit. Only the digits
// among the first 20 characters count.
int ControllaCarta(const QString& text);
// True when the same digits pass the Luhn check and their first six lie in the
// MasterCard range 222100-272099 (numbers issued from 2017 on), which the brand
// code above cannot tell from a wrong number.
bool cartaMasterCardSerie2(const QString& text);
CheckVerdict verificaCarta(const QString& fieldText);

// IBAN: every letter A-Z replaced by its number 10-35.
QString IbanLettereInNumeri(const QString& text);
// Remainder modulo 97 of the IBAN in its rearranged numeric form; 0 when that form
// is not a number.
int IbanModulo97(const QString& text);
// True when the IBAN without blanks has remainder 1.
bool ControllaIban(const QString& text);
// The check command on the text of the IBAN field (Italian IBANs: 27 characters).
CheckVerdict verificaIban(const QString& fieldText);

}  // namespace kv
