#include <gtest/gtest.h>

#include "dialogs/checks.h"

using namespace kv;

namespace {
const QString kCfLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
const QString kCfValid = QString::fromUtf8("Il codice fiscale digitato \u00e8 VALIDO.");
const QString kCfWrong = QString::fromUtf8("Attenzione: il codice fiscale digitato \u00e8 ERRATO.");

QString vatValid(const QString& office) {
    return QStringLiteral(
               "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio "
               "IVA del Comune di ") +
           office + QLatin1Char('.');
}
const QString kVatWrong = QString::fromUtf8(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon \u00e8 quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");
const QString kVatLength = QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");

QString cardValid(const QString& number, const QString& brand) {
    return QStringLiteral("Il numero di carta di credito ") + number +
           QString::fromUtf8(" risulta valido.\r\n\r\nLa carta di credito \u00e8 del tipo ") + brand + QLatin1Char('.');
}
const QString kCardWrong = QString::fromUtf8(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon \u00e8 quindi possibile fornire informazioni relative "
    "al tipo di carta di credito.");
const QString kCardEmpty =
    QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");

const QString kIbanValid = QString::fromUtf8("L'IBAN digitato \u00e8 VALIDO.");
const QString kIbanWrong = QString::fromUtf8("Attenzione: l'IBAN digitato \u00e8 ERRATO!");
const QString kIbanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");

struct Case {
    const char* input;
    CheckVerdict::Kind kind;
    QString text;
    bool keepOpen;
};

void expectVerdicts(CheckVerdict (*check)(const QString&), const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const CheckVerdict v = check(QString::fromUtf8(c.input));
        EXPECT_EQ(v.kind, c.kind) << c.input;
        EXPECT_EQ(v.text, c.text) << c.input;
        EXPECT_EQ(v.keepOpen, c.keepOpen) << c.input;
    }
}
constexpr auto W = CheckVerdict::Kind::Warning;
constexpr auto I = CheckVerdict::Kind::Information;
}  // namespace

TEST(ChecksTest, CodiceFiscale) {
    expectVerdicts(verificaCodiceFiscale,
                   {
                       {"RSSMRA80A01H501U", I, kCfValid, false},
                       {"rssmra80a01h501u", I, kCfValid, false},  // pre-filled in lower case: upper-cased by the check
                       {"RSSMRA80A01H501V", W, kCfWrong, false},  // wrong check letter
                       {"RSSMRA80A01H5010", W, kCfWrong, false},  // a digit can never be the check character
                       {"RSSMRA80A01H50MM", I, kCfValid, false},  // omocodia: a letter in place of a digit
                       {"BNCLRD75C12F205S", I, kCfValid, false},
                       {"RSSMR:80A01H501U", I, kCfValid, false},  // ":" .. "@" add 0 at either position
                       {"RSSMR 80A01H501U", W, kCfWrong, false},  // a blank cannot stand in a tax code
                       {"", W, kCfLength, true},
                       {"RSSMRA80A01H501", W, kCfLength, true},
                       {"RSSMRA80A01H501UX", W, kCfLength, true},
                       {" RSSMRA80A01H501U", W, kCfLength, true},  // no trimming: the blank counts
                   });
    EXPECT_FALSE(ControllaCodiceFiscale(QStringLiteral("rssmra80a01h501u")));  // no case folding here
    EXPECT_FALSE(ControllaCodiceFiscale(QString::fromUtf8("RSSMR\u00c080A01H501U")));
}

TEST(ChecksTest, PartitaIva) {
    expectVerdicts(verificaPartitaIva,
                   {
                       {"12345678903", I, vatValid(QString()), false},  // office 890 is not in the table
                       {"12345678904", W, kVatWrong, false},
                       {"12345678913", W, kVatWrong, false},
                       {"00000000000", I, vatValid(QString()), false},
                       {"11111111206", I, vatValid(QStringLiteral("Bologna 2")), false},
                       {"11111111214", I, vatValid(QStringLiteral("Napoli 2")), false},
                       {"01234560017", I, vatValid(QStringLiteral("Torino")), false},
                       {"1234567890A", W, kVatWrong, false},
                       {"1234567890", W, kVatLength, true},
                       {"", W, kVatLength, true},
                       {"123456789033", W, kVatLength, true},
                   });
    EXPECT_EQ(ufficioIva(QStringLiteral("040")), QString::fromUtf8("Forl\u00ec"));
    EXPECT_EQ(ufficioIva(QStringLiteral("096")), QStringLiteral("Monza (Milano 2)"));
    EXPECT_EQ(ufficioIva(QStringLiteral("102")), QStringLiteral("Napoli 2"));
    EXPECT_EQ(ufficioIva(QStringLiteral("103")), QString());
    EXPECT_EQ(ufficioIva(QStringLiteral("000")), QString());
}

// Every three-digit code: the offices 001 to 102 and the two later ones have a
// town; a code past the table (103 first of all) or before it has none.
TEST(ChecksTest, UfficioIvaNamesOnlyTheCodesOfItsTable) {
    QStringList towns;
    for (int n = 0; n <= 999; ++n) {
        const QString code = QString::number(n).rightJustified(3, QLatin1Char('0'));
        SCOPED_TRACE(code.toStdString());
        const QString town = ufficioIva(code);
        const bool inTable = (n >= 1 && n <= 102) || n == 120 || n == 121;
        EXPECT_EQ(!town.isEmpty(), inTable) << town.toStdString();
        if (n >= 1 && n <= 102) towns << town;
    }
    EXPECT_EQ(towns.first(), QStringLiteral("Torino"));
    EXPECT_EQ(towns.last(), QStringLiteral("Napoli 2"));
    towns.removeDuplicates();
    EXPECT_EQ(towns.size(), 102);
    for (const char* code : {"1", "01", "0001", "10a", " 01", "1e2", ""})
        EXPECT_EQ(ufficioIva(QLatin1String(code)), QString());
}

TEST(ChecksTest, CartaBrands) {
    struct Brand {
        const char* number;
        const char* brand;
    };
    const Brand brands[] = {
        {"30569309025904", "Diner's Club / Carte Blanche"},
        {"36148900647913", "Diner's Club / Carte Blanche"},
        {"38520000023237", "Diner's Club / Carte Blanche"},
        {"378282246310005", "American Express"},
        {"340000000000009", "American Express"},
        {"3530111333300000", "JCB"},
        {"3100000000000003", "JCB"},
        {"3300000000000001", "JCB"},
        {"4111111111111111", "Visa"},
        {"5555555555554444", "MasterCard"},
        {"2221000000000009", "MasterCard"},  // 2-series, first of the range
        {"2720990000000007", "MasterCard"},  // 2-series, last of the range
        {"2223003122003222", "MasterCard"},
        {"6011111111111117", "Discover"},
    };
    for (const Brand& b : brands) {
        const QString n = QString::fromLatin1(b.number);
        const CheckVerdict v = verificaCarta(n);
        EXPECT_EQ(v.kind, I) << b.number;
        EXPECT_EQ(v.text, cardValid(n, QString::fromLatin1(b.brand))) << b.number;
        // The same number with its check digit changed.
        QString wrong = n;
        wrong[wrong.size() - 1] = QChar(u'0' + (n.back().unicode() - '0' + 1) % 10);
        EXPECT_EQ(verificaCarta(wrong).text, kCardWrong) << b.number;
    }
}

TEST(ChecksTest, CartaEdgeCases) {
    const QString noBrand = QString::fromUtf8(
        " risulta valido.\r\n\r\nNon \u00e8 per\u00f2 possibile stabilire il tipo di carta di credito.");
    expectVerdicts(
        verificaCarta,
        {
            {"", W, kCardEmpty, true},
            {"   ", W, kCardEmpty, true},
            // First digit 2 outside the MasterCard range 222100-272099: brand code 0.
            {"2220990000000002", W, kCardWrong, false},
            {"2721000000000004", W, kCardWrong, false},
            {"2000000000000006", W, kCardWrong, false},
            {"22210", W, kCardWrong, false},  // fewer than six digits
            {"7000000000000005", W, kCardWrong, false},
            {"1000000000000008", W, kCardWrong, false},
            {"9000000000000001", W, kCardWrong, false},
            {"0000000000000000", W, kCardWrong, false},
            {"abc", W, kCardWrong, false},  // no digit at all
            {"3200000000000002", I, QStringLiteral("Il numero di carta di credito 3200000000000002") + noBrand, false},
            {"3900000000000005", I, QStringLiteral("Il numero di carta di credito 3900000000000005") + noBrand, false},
            // Blanks and hyphens: the Luhn check uses the digits alone.
            {"4111 1111-1111 1111", I, cardValid(QStringLiteral("4111 1111-1111 1111"), QStringLiteral("Visa")), false},
            // A 3, a blank and a 4: no brand from the first two characters.
            {"3 40000000000009", I, QStringLiteral("Il numero di carta di credito 3 40000000000009") + noBrand, false},
        });
    // Only the digits among the first 20 characters count.
    EXPECT_EQ(ControllaCarta(QStringLiteral("4111111111111111111599")), 2);  // 20 digits pass, tail ignored
    EXPECT_EQ(ControllaCarta(QStringLiteral("41111111111111111118")), 0);
    EXPECT_EQ(ControllaCarta(QString()), 0);
}

TEST(ChecksTest, Iban) {
    expectVerdicts(verificaIban,
                   {
                       {"IT60X0542811101000000123456", I, kIbanValid, false},
                       {"it60x0542811101000000123456", I, kIbanValid, false},
                       {"IT60X0542811101000000123457", W, kIbanWrong, false},
                       {"IT61X0542811101000000123456", W, kIbanWrong, false},
                       {"IT60X054281110100000012345-", W, kIbanWrong, false},  // not a letter, digit or blank
                       {"IT60X05428111010000001234", W, kIbanLength, true},
                       {"", W, kIbanLength, true},
                       {"IT60X0542811101000000123456 ", I, kIbanValid, false},  // trimmed before the length check
                   });
    // Blanks inside are removed; the word IBAN is dropped once.
    EXPECT_TRUE(ControllaIban(QStringLiteral("IT60 X054 2811 1010 0000 0123 456")));
    EXPECT_TRUE(ControllaIban(QStringLiteral("IBANIT60X0542811101000000123456")));
    // 27 characters holding the word IBAN: the check runs on the other 23.
    EXPECT_EQ(verificaIban(QStringLiteral("IBANIL620108000000099999999")).text, kIbanValid);
    EXPECT_EQ(IbanLettereInNumeri(QStringLiteral("AZ09")), QStringLiteral("103509"));
    EXPECT_EQ(IbanModulo97(QStringLiteral("IT60X0542811101000000123456")), 1);
    EXPECT_EQ(IbanModulo97(QStringLiteral("IT60X05428111010000001234\u00c8")), 0);
}
