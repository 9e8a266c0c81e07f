#include "dialogs/checks.h"

#include <QStringList>
#include <algorithm>

#include "common/text.h"

namespace kv {
namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Values of a tax-code character at an odd position, for 0-9 and A-Z.
constexpr int kOddDigit[10] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21};
constexpr int kOddLetter[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Value of the character at the 1-based position p, or -1 for a character that
// has no value (outside "0".."Z").
int codiceFiscaleValue(QChar c, int p) {
    const char16_t u = c.unicode();
    const bool odd = p % 2 == 1;
    if (u >= '0' && u <= '9') return odd ? kOddDigit[u - '0'] : u - '0';
    if (u >= 'A' && u <= 'Z') return odd ? kOddLetter[u - 'A'] : u - 'A';
    if (u > '9' && u < 'A') return 0;  // ":" ";" "<" "=" ">" "?" "@"
    return -1;
}

const QString kParagraph = QStringLiteral("\r\n\r\n");

CheckVerdict warning(const QString& text, bool keepOpen = false) {
    return {CheckVerdict::Kind::Warning, text, keepOpen};
}
CheckVerdict information(const QString& text) { return {CheckVerdict::Kind::Information, text, false}; }

}  // namespace

// --- Tax code ----------------------------------------------------------------

bool ControllaCodiceFiscale(const QString& code) {
    if (code.size() != 16) return false;
    int sum = 0;
    for (int p = 1; p <= 15; ++p) {
        const int v = codiceFiscaleValue(code.at(p - 1), p);
        if (v < 0) return false;
        sum += v;
    }
    return code.at(15) == QChar(u'A' + sum % 26);
}

CheckVerdict verificaCodiceFiscale(const QString& fieldText) {
    const QString code = upperAZ(fieldText);
    if (code.size() != 16)
        return warning(
            QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."), true);
    if (ControllaCodiceFiscale(code))
        return information(QString::fromUtf8("Il codice fiscale digitato \u00e8 VALIDO."));
    return warning(QString::fromUtf8("Attenzione: il codice fiscale digitato \u00e8 ERRATO."));
}

// --- VAT number --------------------------------------------------------------

bool ControllaPartitaIva(const QString& text) {
    if (text.size() != 11) return false;
    for (QChar c : text)
        if (!isDigit(c)) return false;
    int sum = 0;
    for (int p = 1; p <= 10; ++p) {
        const int d = text.at(p - 1).unicode() - '0';
        if (p % 2 == 1) {
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice > 9 ? twice - 9 : twice;
        }
    }
    return text.at(10).unicode() - '0' == (10 - sum % 10) % 10;
}

QString ufficioIva(const QString& code) {
    // Offices "001" to "102", in order. They are looked up in a list that answers an
    // empty text for a code it does not reach, so no code reads past their end.
    static const char* const kOffices[102] = {"Torino",
                                              "Vercelli",
                                              "Novara",
                                              "Cuneo",
                                              "Asti",
                                              "Alessandria",
                                              "Aosta",
                                              "Imperia",
                                              "Savona",
                                              "Genova 1",
                                              "La Spezia",
                                              "Varese",
                                              "Como",
                                              "Sondrio",
                                              "Milano 1",
                                              "Bergamo",
                                              "Brescia 1",
                                              "Pavia",
                                              "Cremona",
                                              "Mantova",
                                              "Bolzano",
                                              "Trento",
                                              "Verona",
                                              "Vicenza",
                                              "Belluno",
                                              "Treviso",
                                              "Venezia",
                                              "Padova",
                                              "Rovigo",
                                              "Udine",
                                              "Gorizia",
                                              "Trieste",
                                              "Piacenza",
                                              "Parma",
                                              "Reggio Emilia",
                                              "Modena",
                                              "Bologna 1",
                                              "Ferrara",
                                              "Ravenna",
                                              "Forl\u00ec",
                                              "Pesaro",
                                              "Ancona",
                                              "Macerata",
                                              "Ascoli Piceno",
                                              "Massa Carrara",
                                              "Lucca",
                                              "Pistoia",
                                              "Firenze 1",
                                              "Livorno",
                                              "Pisa",
                                              "Arezzo",
                                              "Siena",
                                              "Grosseto",
                                              "Perugia",
                                              "Terni",
                                              "Viterbo",
                                              "Rieti",
                                              "Roma 1",
                                              "Latina",
                                              "Frosinone",
                                              "Caserta",
                                              "Benevento",
                                              "Napoli 1",
                                              "Avellino",
                                              "Salerno",
                                              "Aquila",
                                              "Teramo",
                                              "Pescara",
                                              "Chieti",
                                              "Campobasso",
                                              "Foggia",
                                              "Bari",
                                              "Taranto",
                                              "Brindisi",
                                              "Lecce",
                                              "Potenza",
                                              "Matera",
                                              "Cosenza",
                                              "Catanzaro",
                                              "Reggio Calabria",
                                              "Trapani",
                                              "Palermo",
                                              "Messina",
                                              "Agrigento",
                                              "Caltanissetta",
                                              "Enna",
                                              "Catania",
                                              "Ragusa",
                                              "Siracusa",
                                              "Sassari",
                                              "Nuoro",
                                              "Cagliari",
                                              "Pordenone",
                                              "Isernia",
                                              "Oristano",
                                              "Monza (Milano 2)",
                                              "Prato (Firenze 2)",
                                              "Brescia 2",
                                              "Chiavari (Genova 2)",
                                              "Roma 2",
                                              "Bologna 2",
                                              "Napoli 2"};
    static const QStringList offices = [] {
        QStringList out;
        for (const char* name : kOffices) out << QString::fromUtf8(name);
        return out;
    }();
    if (code.size() != 3 || !isDigit(code.at(0)) || !isDigit(code.at(1)) || !isDigit(code.at(2))) return QString();
    const int n = code.toInt();
    if (n == 120) return QStringLiteral("Bologna 2");
    if (n == 121) return QStringLiteral("Napoli 2");
    return offices.value(n - 1);
}

CheckVerdict verificaPartitaIva(const QString& fieldText) {
    const QString text = upperAZ(fieldText);
    if (text.size() != 11)
        return warning(QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."),
                       true);
    if (!ControllaPartitaIva(text))
        return warning(QString::fromUtf8("Attenzione: il numero di partita IVA digitato risulta ERRATO!") + kParagraph +
                       QString::fromUtf8("Non \u00e8 quindi possibile fornire informazioni relative all'Ufficio IVA "
                                         "che lo ha rilasciato."));
    return information(QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.") + kParagraph +
                       QStringLiteral("E' stato rilasciato dall'Ufficio IVA del Comune di ") +
                       ufficioIva(Mid(text, 8, 3)) + QLatin1Char('.'));
}

// --- Payment card ------------------------------------------------------------

namespace {

// The digits among the first 20 characters of a card text.
QString cardDigits(const QString& text) {
    QString d;
    const int n = std::min<int>(text.size(), 20);
    for (int i = 0; i < n; ++i)
        if (isDigit(text.at(i))) d.append(text.at(i));
    return d;
}

// True when the last digit is the Luhn check digit of the others.
bool luhnValid(const QString& d) {
    if (d.isEmpty()) return false;
    const int len = d.size();
    int sum = 0;
    bool twice = true;  // the digit just before the check digit is doubled
    for (int i = len - 2; i >= 0; --i) {
        int v = d.at(i).unicode() - '0';
        if (twice) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
        twice = !twice;
    }
    return d.at(len - 1).unicode() - '0' == (10 - sum % 10) % 10;
}

}  // namespace

int ControllaCarta(const QString& text) {
    const QString d = cardDigits(text);
    if (!luhnValid(d)) return 0;
    return (d.at(0).unicode() - '0') - 2;
}

bool cartaMasterCardSerie2(const QString& text) {
    const QString d = cardDigits(text);
    if (d.size() < 6 || !luhnValid(d)) return false;
    const int prefix = d.left(6).toInt();
    return prefix >= 222100 && prefix <= 272099;
}

CheckVerdict verificaCarta(const QString& fieldText) {
    const QString t = trimmed(fieldText);
    if (t.isEmpty())
        return warning(QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il "
                                      "pulsante di controllo."),
                       true);
    const CheckVerdict wrong =
        warning(QStringLiteral("Attenzione: il numero digitato risulta ERRATO!") + kParagraph +
                QString::fromUtf8("Non \u00e8 quindi possibile fornire informazioni relative al tipo di carta di "
                                  "credito."));
    const QString valid =
        QStringLiteral("Il numero di carta di credito ") + t + QStringLiteral(" risulta valido.") + kParagraph;
    QString brand;
    switch (ControllaCarta(fieldText)) {
    case 1: {
        const QString two = Left(t, 2);
        if (two == QLatin1String("30") || two == QLatin1String("36") || two == QLatin1String("38"))
            brand = QStringLiteral("Diner's Club / Carte Blanche");
        else if (two == QLatin1String("34") || two == QLatin1String("37"))
            brand = QStringLiteral("American Express");
        else if (two == QLatin1String("31") || two == QLatin1String("33") || two == QLatin1String("35"))
            brand = QStringLiteral("JCB");
        else  // the check digit is right but the leading digits name no known brand
            return information(valid + QString::fromUtf8("Non \u00e8 per\u00f2 possibile stabilire il tipo di "
                                                         "carta di credito."));
        break;
    }
    case 2:
        brand = QStringLiteral("Visa");
        break;
    case 3:
        brand = QStringLiteral("MasterCard");
        break;
    case 4:
        brand = QStringLiteral("Discover");
        break;
    default:
        // A first digit 2 gives the code 0 of a wrong number; the MasterCard numbers
        // issued from 2017 on begin with 222100 to 272099.
        if (!cartaMasterCardSerie2(fieldText)) return wrong;
        brand = QStringLiteral("MasterCard");
        break;
    }
    return information(valid + QString::fromUtf8("La carta di credito \u00e8 del tipo ") + brand + QLatin1Char('.'));
}

// --- IBAN --------------------------------------------------------------------

QString IbanLettereInNumeri(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            out.append(QString::number(u - 'A' + 10));
        else
            out.append(c);
    }
    return out;
}

int IbanModulo97(const QString& text) {
    QString t = upperAZ(text);
    const int iban = t.indexOf(QLatin1String("IBAN"));
    if (iban >= 0) t.remove(iban, 4);
    t = Mid(t, 5, t.size()) + Left(t, 4);
    t = IbanLettereInNumeri(t);
    if (t.isEmpty()) return 0;
    // Digit by digit: the remainder does not depend on how the digits are grouped.
    int r = 0;
    for (QChar c : t) {
        if (!isDigit(c)) return 0;
        r = (r * 10 + (c.unicode() - '0')) % 97;
    }
    return r;
}

bool ControllaIban(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    return IbanModulo97(t) == 1;
}

CheckVerdict verificaIban(const QString& fieldText) {
    const QString t = trimmed(fieldText);
    if (t.size() != 27)
        return warning(QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."), true);
    if (ControllaIban(t)) return information(QString::fromUtf8("L'IBAN digitato \u00e8 VALIDO."));
    return warning(QString::fromUtf8("Attenzione: l'IBAN digitato \u00e8 ERRATO!"));
}

}  // namespace kv
