#include <gtest/gtest.h>

#include "einvoice/fattura_lists.h"

using namespace kv;

TEST(IncomePeriod, ChecksInOrderAndComposesTheDates) {
    const QString blank = QStringLiteral("\n\r\n\r");
    const struct {
        const char *year, *d1, *m1, *d2, *m2;
        bool ok;
        const char* focus;
        QString message;
    } cases[] = {
        {"2024", "05", "Marzo", "31", "dicembre", true, "", ""},
        {"2024", "05", "marzo", "05", "marzo", true, "", ""},  // a one-day period
        {"202", "05", "marzo", "31", "dicembre", false, "txtAnno",
         "Attenzione: indicare l'anno solare utilizzando quattro cifre."},
        {"2024", " ", "marzo", "31", "dicembre", false, "txtGiornoInizio",
         "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."},
        {"2024", "05", "", "31", "dicembre", false, "txtMeseInizio",
         "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."},
        {"2024", "05", "marzo", "", "dicembre", false, "txtGiornoFine",
         "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata."},
        {"2024", "05", "marzo", "31", "", false, "txtMeseFine",
         "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."},
        {"2023", "29", "febbraio", "31", "dicembre", false, "txtGiornoInizio",
         "Attenzione: la data 29/02/2023 di inizio intervallo non esiste." + blank +
             QString::fromUtf8("Per poter visualizzare il riepilogo è necessario indicare una data valida.")},
        {"2024", "01", "marzo", "31", "aprile", false, "txtGiornoFine",
         "Attenzione: la data 31/04/2024 di fine intervallo non esiste." + blank +
             QString::fromUtf8("Per poter visualizzare il riepilogo è necessario indicare una data valida.")},
        {"2024", "02", "maggio", "01", "maggio", false, "",
         QString::fromUtf8("Attenzione: la data di fine intervallo (01/05/2024) non può essere anteriore a quella di "
                           "inizio intervallo (02/05/2024).") +
             blank +
             QString::fromUtf8("Per poter visualizzare il riepilogo è necessario indicare un intervallo di "
                               "tempo valido.")},
    };
    for (const auto& c : cases) {
        const PeriodCheck p = incomePeriod(QLatin1String(c.year), QLatin1String(c.d1), QLatin1String(c.m1),
                                           QLatin1String(c.d2), QLatin1String(c.m2));
        EXPECT_EQ(p.ok, c.ok) << c.year << c.d1 << c.m1;
        EXPECT_EQ(p.focus, QLatin1String(c.focus)) << c.year << c.d1 << c.m1;
        EXPECT_EQ(p.message, c.message);
    }
    const PeriodCheck p = incomePeriod("2024", "05", "MARZO", "31", "dicembre");
    EXPECT_EQ(p.fromText, QStringLiteral("05/03/2024"));
    EXPECT_EQ(p.from, QDate(2024, 3, 5));
    EXPECT_EQ(p.to, QDate(2024, 12, 31));
}

// The work cards' summary wants four digits; the income summary takes any four
// characters and refuses the year's letters only as a date that does not exist.
TEST(IncomePeriod, OnlyTheDigitsCheckRefusesAFourLetterYear) {
    const PeriodCheck income = incomePeriod("20a4", "05", "marzo", "31", "dicembre");
    EXPECT_FALSE(income.ok);
    EXPECT_EQ(income.focus, QStringLiteral("txtGiornoInizio"));
    EXPECT_EQ(income.fromText, QStringLiteral("05/03/20a4"));
    const PeriodCheck digits = pickedPeriod("20a4", "05", "marzo", "31", "dicembre", true);
    EXPECT_FALSE(digits.ok);
    EXPECT_EQ(digits.focus, QStringLiteral("txtAnno"));
    EXPECT_EQ(digits.message, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    EXPECT_TRUE(pickedPeriod("2024", "05", "marzo", "31", "dicembre", true).ok);
}

TEST(ExportPeriod, TenCharactersRealDatesInOrder) {
    const struct {
        const char *start, *end;
        bool ok;
        const char* focus;
        bool warning;
    } cases[] = {
        {"01/01/2026", "31/01/2026", true, "", false},
        {"1/1/2026", "31/01/2026", false, "txtDataInizio", true},
        {"01/01/2026", "31/1/2026 ", true, "", false},  // ten characters as typed, then read trimmed
        {"01/01/2026", "31/1/2026", false, "txtDataFine", true},
        {"31/02/2026", "31/03/2026", false, "txtDataInizio", false},
        {"01/02/2026", "30/02/2026", false, "txtDataFine", false},
        {"02/02/2026", "01/02/2026", false, "", false},
    };
    for (const auto& c : cases) {
        const PeriodCheck p = exportPeriod(QLatin1String(c.start), QLatin1String(c.end));
        EXPECT_EQ(p.ok, c.ok) << c.start << " " << c.end;
        EXPECT_EQ(p.focus, QLatin1String(c.focus)) << c.start << " " << c.end;
        EXPECT_EQ(p.warning, c.warning) << c.start << " " << c.end;
    }
    EXPECT_EQ(exportPeriod("31/02/2026", "31/03/2026").message,
              QString::fromUtf8("Attenzione: la data 31/02/2026 di inizio intervallo non esiste.\n\r\n\rPer poter "
                                "visualizzare il riepilogo è necessario indicare una data valida utilizzando il "
                                "formato gg/mm/aaaa."));
}

TEST(ChartCopies, DigitsOnlyOrOne) {
    const std::vector<std::pair<const char*, int>> cases = {{"1", 1},   {"3", 3},          {"", 1},   {"  ", 1},
                                                            {" 2", 1},  {"2 ", 1},         {"2a", 1}, {"-2", 1},
                                                            {"12", 12}, {"99999999999", 1}};
    for (const auto& [answer, copies] : cases) EXPECT_EQ(chartCopies(QLatin1String(answer)), copies) << answer;
}
