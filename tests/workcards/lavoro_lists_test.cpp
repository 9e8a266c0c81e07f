// The work-card list line, the not-returned rule and the summary of a period,
// on archives written by the tests.
#include <gtest/gtest.h>

#include <QFile>

#include "common/fixed_field.h"
#include "common/text.h"
#include "lavoro_cards_support.h"
#include "workcards/lavoro_lists.h"

using namespace kv;
using kvtest::lavoroCard;

namespace {

const QString kEuro = QString::fromUtf8("\u20ac");

TEST(LavoroListLine, ColumnsArePaddedOrCutAndTheTotalEndsTheLine) {
    const Record r = lavoroCard({{"NumScheda", "7"},
                                 {"Data", "03/02/2026"},
                                 {"Cliente", "Rossi Mario"},
                                 {"Recapito", "333 1234567"},
                                 {"Marca", "Fiat Panda"},
                                 {"Targa", "AB123CD"},
                                 {"TotFattura", "1250,00"}});
    const QString line = lavoroListLine(r);
    EXPECT_EQ(line, QStringLiteral("Scheda n. 7 del 03/02/2026          Rossi Mario                   Tel. "
                                   "333 1234567     Fiat Panda                Targa: AB123CD       Tot. ") +
                        kEuro + QStringLiteral(" 1250,00"));
    EXPECT_EQ(line.indexOf(QStringLiteral("Tot.")), 10 + 24 + 2 + 28 + 7 + 14 + 2 + 24 + 9 + 12 + 2);

    // Long values are cut to their column; an empty total ends the line with its label.
    const Record longer = lavoroCard({{"NumScheda", "123456789012345678901234567890"},
                                      {"Data", "03/02/2026"},
                                      {"Cliente", "Cognome Lunghissimo E Nome Lungo Quaranta"},
                                      {"Targa", "ABCDEFGHIJKLMNOP"}});
    const QString cut = lavoroListLine(longer);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Scheda n. 123456789012345678901234  Cognome Lunghissimo E Nome L  ")));
    EXPECT_TRUE(cut.contains(QStringLiteral("Targa: ABCDEFGHIJKL  Tot. ")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("  Tot. ") + kEuro + QLatin1Char(' ')));
    EXPECT_EQ(cut.size(), 10 + 24 + 2 + 28 + 7 + 14 + 2 + 24 + 9 + 12 + 9);
}

TEST(LavoroListLine, OnlyCardsFlaggedNoAreStillToBeReturned) {
    EXPECT_TRUE(lavoroDaRiconsegnare(lavoroCard({{"Riconsegnato", "No"}})));
    EXPECT_FALSE(lavoroDaRiconsegnare(lavoroCard({{"Riconsegnato", "S\u00ec"}})));
    EXPECT_FALSE(lavoroDaRiconsegnare(lavoroCard({{"Riconsegnato", ""}})));
    EXPECT_FALSE(lavoroDaRiconsegnare(lavoroCard({{"Riconsegnato", "no"}})));
}

class RiepilogoTest : public kvtest::UiTest {
protected:
    QString path() const { return file(QStringLiteral("2024.lav")); }
    RiepilogoLavoro run(const QString& cliente, const QString& targa, const char* from, const char* to) {
        RiepilogoCriteri c;
        c.cliente = cliente;
        c.targa = targa;
        c.inizio = readDate(QLatin1String(from));
        c.fine = readDate(QLatin1String(to));
        return riepilogoLavoro(path(), c);
    }
    static QStringList numbers(const RiepilogoLavoro& r) {
        QStringList out;
        for (const RiepilogoVoce& v : r.voci) out << QString::number(v.position);
        return out;
    }
    void writeYear() {
        kvtest::writeArchive(path(), {
                                         lavoroCard({{"NumScheda", "1"},
                                                     {"Data", "29/02/2024"},
                                                     {"Cliente", "Mario Rossi"},
                                                     {"Targa", "AB123CD"},
                                                     {"TotFattura", "100,5"}}),
                                         lavoroCard({{"NumScheda", "2"},
                                                     {"Data", "01/03/2024"},
                                                     {"Cliente", "ROSSINI SRL"},
                                                     {"Targa", "ZZ999ZZ"},
                                                     {"TotFattura", "0,25"}}),
                                         lavoroCard({{"NumScheda", "3"},
                                                     {"Data", "15/03/2024"},
                                                     {"Cliente", "Verdi Anna"},
                                                     {"Targa", "AB123CD"},
                                                     {"TotFattura", "0,1"}}),
                                         lavoroCard({{"NumScheda", "4"},
                                                     {"Data", "31/03/2024"},
                                                     {"Cliente", "Bianchi Rossi"},
                                                     {"Targa", "CC111CC"},
                                                     {"TotFattura", "0,2"}}),
                                         lavoroCard({{"NumScheda", "5"},
                                                     {"Data", "01/04/2024"},
                                                     {"Cliente", "Mario Rossi"},
                                                     {"Targa", "AB123CD"},
                                                     {"TotFattura", "12,3456"}}),
                                     });
    }
};

TEST_F(RiepilogoTest, ThePeriodListsExactlyItsCardsAndTheirTotal) {
    writeYear();
    struct Case {
        const char* cliente;
        const char* targa;
        const char* from;
        const char* to;
        QStringList positions;
        const char* total;
    };
    const Case cases[] = {
        // Both ends of the interval are included; the day before and after are not.
        {"", "", "01/03/2024", "31/03/2024", {"2", "3", "4"}, "0,55"},
        {"", "", "29/02/2024", "01/04/2024", {"1", "2", "3", "4", "5"}, "113,3956"},
        {"", "", "02/03/2024", "30/03/2024", {"3"}, "0,10"},
        {"", "", "01/01/2024", "28/02/2024", {}, "0,00"},
        // One day.
        {"", "", "01/04/2024", "01/04/2024", {"5"}, "12,3456"},
        // The customer occurs as typed, A-Z folded: "ross" finds Rossi and ROSSINI.
        {"ross", "", "01/01/2024", "31/12/2024", {"1", "2", "4", "5"}, "113,2956"},
        // A trailing blank is part of the criterion: no customer ends "rossi ".
        {"rossi ", "", "01/01/2024", "31/12/2024", {}, "0,00"},
        // Customer and plate must both match; a plate of blanks takes no part.
        {"rossi", "ab123", "01/01/2024", "31/12/2024", {"1", "5"}, "112,8456"},
        {"rossi", "   ", "01/03/2024", "31/03/2024", {"2", "4"}, "0,45"},
        // 100,5 + 0,25 gives 100,75; 0,1 + 0,2 gives 0,30.
        {"", "", "29/02/2024", "01/03/2024", {"1", "2"}, "100,75"},
        {"", "", "15/03/2024", "31/03/2024", {"3", "4"}, "0,30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 | %2 | %3-%4").arg(c.cliente, c.targa, c.from, c.to).toStdString());
        const RiepilogoLavoro r = run(QString::fromUtf8(c.cliente), QString::fromUtf8(c.targa), c.from, c.to);
        ASSERT_TRUE(r.complete());
        EXPECT_EQ(numbers(r), c.positions);
        EXPECT_EQ(r.totale, QLatin1String(c.total));
    }
    const RiepilogoLavoro one = run(QString(), QString(), "29/02/2024", "29/02/2024");
    ASSERT_EQ(one.voci.size(), 1u);
    EXPECT_EQ(one.voci[0].line, lavoroListLine(lavoroCard({{"NumScheda", "1"},
                                                           {"Data", "29/02/2024"},
                                                           {"Cliente", "Mario Rossi"},
                                                           {"Targa", "AB123CD"},
                                                           {"TotFattura", "100,5"}})));
}

TEST_F(RiepilogoTest, AYearWithoutArchiveGetsAnEmptyOne) {
    const RiepilogoLavoro r = run(QString(), QString(), "01/01/2024", "31/12/2024");
    EXPECT_TRUE(r.complete());
    EXPECT_TRUE(r.voci.empty());
    EXPECT_EQ(r.totale, QStringLiteral("0,00"));
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(QFile(path()).size(), 0);
}

TEST_F(RiepilogoTest, ACardThatCannotBeTotalledOrDatedStopsTheSummaryAndIsNamed) {
    kvtest::writeArchive(
        path(), {
                    lavoroCard({{"NumScheda", "1"}, {"Data", "10/03/2024"}, {"TotFattura", "50,00"}}),
                    lavoroCard({{"NumScheda", "2"}, {"Data", "11/03/2024"}, {"TotFattura", "12.50"}}),
                    lavoroCard({{"NumScheda", "3"}, {"Data", "31/02/2024"}, {"Cliente", "Neri"}, {"TotFattura", "1"}}),
                });
    RiepilogoLavoro r = run(QString(), QString(), "01/03/2024", "31/03/2024");
    EXPECT_EQ(r.status, RiepilogoLavoro::Status::BadAmount);
    EXPECT_TRUE(r.voci.empty());  // nothing partial is presented
    EXPECT_EQ(r.totale, QStringLiteral("0,00"));
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(riepilogoFailureText(r),
              QString::fromUtf8(
                  "Attenzione: la scheda n. 2 (posizione 2 dell'archivio \"2024.lav\") riporta nel campo \"Importo "
                  "totale\" un valore non leggibile (\"12.50\").\n\r\n\rIl riepilogo non \u00e8 stato "
                  "calcolato. Correggere l'importo nella scheda e riprovare."));

    // A card outside the criteria plays no part; the one inside with a wrong date does.
    r = run(QStringLiteral("neri"), QString(), "01/03/2024", "31/03/2024");
    EXPECT_EQ(r.status, RiepilogoLavoro::Status::BadDate);
    EXPECT_EQ(r.position, 3);
    EXPECT_TRUE(riepilogoFailureText(r).startsWith(QStringLiteral(
        "Attenzione: la scheda n. 3 (posizione 3 dell'archivio \"2024.lav\") riporta nel campo \"Data emissione\" "
        "una data non valida (\"31/02/2024\").")));
    EXPECT_TRUE(run(QStringLiteral("rossi"), QString(), "01/03/2024", "31/03/2024").complete());
}

// The summary reads each card's date as a date: one that does not exist or
// holds a character other than a digit where the day or the month stands stops
// the summary and is named with its text, whatever the period asked.
TEST_F(RiepilogoTest, ADateItCannotReadRefusesTheSummary) {
    for (const char* date : {"31/02/2024", "1x/12/2024", "15/xx/2024"}) {
        SCOPED_TRACE(date);
        kvtest::writeArchive(path(), {
                                         lavoroCard({{"NumScheda", "1"}, {"Data", "10/03/2024"}, {"TotFattura", "5"}}),
                                         lavoroCard({{"NumScheda", "2"}, {"Data", date}, {"TotFattura", "244,00"}}),
                                     });
        const RiepilogoLavoro r = run(QString(), QString(), "01/12/2024", "31/12/2024");
        EXPECT_EQ(r.status, RiepilogoLavoro::Status::BadDate);
        EXPECT_TRUE(r.voci.empty());
        EXPECT_EQ(r.position, 2);
        EXPECT_EQ(r.value, QLatin1String(date));
        EXPECT_TRUE(riepilogoFailureText(r).contains(QStringLiteral("(\"%1\")").arg(QLatin1String(date))));
    }
}

TEST_F(RiepilogoTest, ADamagedArchiveIsReportedNotSummedInPart) {
    writeYear();
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), QByteArray(100, 'x')));  // a partial sixth record
    const RiepilogoLavoro r = run(QString(), QString(), "01/01/2024", "31/12/2024");
    EXPECT_EQ(r.status, RiepilogoLavoro::Status::Unreadable);
    EXPECT_EQ(r.position, 6);
    EXPECT_TRUE(r.voci.empty());
    EXPECT_TRUE(riepilogoFailureText(r).contains(QStringLiteral("posizione 6")));
    EXPECT_EQ(QFile(path()).size(), 5 * 6230 + 100);  // left as it was
}

}  // namespace
