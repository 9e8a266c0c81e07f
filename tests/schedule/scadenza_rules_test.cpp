// The schedule card's rules without a window: the drop-down checks on leaving,
// the cost, the save's checks in their order, and the printed card's rows.
#include <gtest/gtest.h>

#include <QHash>

#include "common/fixed_field.h"
#include "scadenza_cards_support.h"
#include "schedule/scadenza_rules.h"

using namespace kv;

namespace {

TEST(ScadenzaFields, DropDownItemsAndTheirChecksOnLeaving) {
    EXPECT_EQ(scadenzaDays().size(), 31);
    EXPECT_EQ(scadenzaDays().first(), QStringLiteral("01"));
    EXPECT_EQ(scadenzaDays().last(), QStringLiteral("31"));
    EXPECT_EQ(scadenzaHours().size(), 24);
    EXPECT_EQ(scadenzaHours().first(), QStringLiteral("00"));
    EXPECT_EQ(scadenzaHours().last(), QStringLiteral("23"));
    EXPECT_EQ(scadenzaMinutes().size(), 60);
    EXPECT_EQ(scadenzaMinutes().last(), QStringLiteral("59"));

    struct Case {
        bool (*check)(const QString&);
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {validScadenzaDay, "07", true},        {validScadenzaDay, " 07 ", true},
        {validScadenzaDay, "31", true},        {validScadenzaDay, "7", false},
        {validScadenzaDay, "00", false},       {validScadenzaDay, "32", false},
        {validScadenzaDay, "", false},         {validScadenzaMonth, "Marzo", true},
        {validScadenzaMonth, " Marzo ", true}, {validScadenzaMonth, "marzo", false},
        {validScadenzaMonth, "MARZO", false},  {validScadenzaMonth, "Mar", false},
        {validScadenzaHour, "00", true},       {validScadenzaHour, "23", true},
        {validScadenzaHour, "24", false},      {validScadenzaHour, "9", false},
        {validScadenzaMinutes, "00", true},    {validScadenzaMinutes, "59", true},
        {validScadenzaMinutes, "60", false},   {validScadenzaMinutes, "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(ScadenzaFields, CostHasUpToFourDecimalsAndIsNeverReplacedWhenUnreadable) {
    struct Case {
        const char* typed;
        AmountCheck::Status status;
        const char* text;
    };
    const Case cases[] = {
        {"", AmountCheck::Ok, "0,00"},
        {"   ", AmountCheck::Ok, "0,00"},
        {"12", AmountCheck::Ok, "12,00"},
        {"12,5", AmountCheck::Ok, "12,50"},
        {"12,345", AmountCheck::Ok, "12,345"},
        {"12,34567", AmountCheck::Ok, "12,3457"},
        {",5", AmountCheck::Ok, "0,50"},
        {"3,", AmountCheck::Ok, "3,00"},
        {"1234567890123,5", AmountCheck::Ok, "1234567890123,5"},  // the shortest exact text fits 15
        {"1,,2", AmountCheck::Unreadable, nullptr},
        {"1,2,3", AmountCheck::Unreadable, nullptr},
        {"12.50", AmountCheck::Unreadable, nullptr},
        {"1E20", AmountCheck::TooLarge, nullptr},
        {"12345678901234,56", AmountCheck::TooLarge, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AmountCheck r = checkCosto(QLatin1String(c.typed));
        EXPECT_EQ(r.status, c.status);
        if (c.text) EXPECT_EQ(r.text, QLatin1String(c.text));
    }
    EXPECT_EQ(costoWarning(AmountCheck::Unreadable),
              QString::fromUtf8("Attenzione: il valore indicato nel campo Costo intervento non \u00e8 un numero valido."
                                "\n\r\n\rIndicare un numero con la virgola per i decimali, ad esempio 250,50."));
    EXPECT_TRUE(costoWarning(AmountCheck::TooLarge).contains(QStringLiteral("supera i 15 caratteri")));
}

class ScadenzaSave : public ::testing::Test {
protected:
    QHash<QString, QString> card{
        {"txtGiorno", "07"},     {"txtMese", "Marzo"},
        {"txtOreApp", "09"},     {"txtMinutiApp", "30"},
        {"txtAvviso", "10"},     {"txtVeicolo", "Autovettura"},
        {"txtMarca", "Fiat"},    {"txtModello", "Panda"},
        {"txtTarga", "AB123CD"}, {"txtManutenzione", "Tagliando"},
        {"txtCosto", "120,5"},   {"lblAnno", "2026"},
    };
    ScadenzaSaveCheck check() const {
        return checkScadenzaSave([this](const QString& name) {
            EXPECT_TRUE(card.contains(name)) << name.toStdString();
            return card.value(name);
        });
    }
};

TEST_F(ScadenzaSave, ACompleteCardPassesWithItsDerivedFields) {
    const ScadenzaSaveCheck r = check();
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.costo, QStringLiteral("120,50"));
    EXPECT_EQ(r.ora, QStringLiteral("09:30"));
    EXPECT_EQ(r.data, QStringLiteral("07/03/2026"));

    // A month in another letter case (a card written by another program) passes.
    card["txtMese"] = QStringLiteral("  marzo ");
    card["txtCosto"] = QString();
    const ScadenzaSaveCheck lower = check();
    EXPECT_TRUE(lower.ok);
    EXPECT_EQ(lower.data, QStringLiteral("07/03/2026"));
    EXPECT_EQ(lower.costo, QStringLiteral("0,00"));

    // 29 February in a leap year.
    card["txtGiorno"] = QStringLiteral("29");
    card["txtMese"] = QStringLiteral("Febbraio");
    card["lblAnno"] = QStringLiteral("2028");
    EXPECT_TRUE(check().ok);
    EXPECT_EQ(check().data, QStringLiteral("29/02/2028"));
}

TEST_F(ScadenzaSave, EachMissingFieldIsNamedInOrder) {
    const QString lead = QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare ");
    struct Case {
        std::vector<std::pair<const char*, const char*>> change;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {{{"txtGiorno", ""}, {"txtMese", ""}}, "il giorno della scadenza.", "txtGiorno"},
        {{{"txtGiorno", "7"}, {"txtMese", ""}}, "il giorno della scadenza usando due cifre.", "txtGiorno"},
        {{{"txtMese", " "}, {"txtOreApp", ""}}, "il mese della scadenza.", "txtMese"},
        {{{"txtOreApp", ""}, {"txtMinutiApp", ""}}, "l'ora dell'appuntamento.", "txtOreApp"},
        {{{"txtMinutiApp", ""}, {"txtOreApp", "9"}}, "i minuti dell'ora dell'appuntamento.", "txtMinutiApp"},
        {{{"txtOreApp", "9"}, {"txtMinutiApp", "3"}}, "l'ora dell'appuntamento usando due cifre.", "txtOreApp"},
        {{{"txtMinutiApp", "3"}, {"txtAvviso", ""}},
         "i minuti dell'ora dell'appuntamento usando due cifre.",
         "txtMinutiApp"},
        {{{"txtAvviso", "  "}, {"txtVeicolo", ""}}, "i giorni di preavviso.", "txtAvviso"},
        {{{"txtVeicolo", ""}, {"txtMarca", ""}}, "il tipo di veicolo.", "txtVeicolo"},
        {{{"txtMarca", ""}, {"txtModello", ""}}, "la marca del veicolo.", "txtMarca"},
        {{{"txtModello", ""}, {"txtTarga", ""}}, "il modello del veicolo.", "txtModello"},
        {{{"txtTarga", ""}, {"txtManutenzione", ""}}, "il numero di targa del veicolo.", "txtTarga"},
        {{{"txtManutenzione", ""}, {"txtMese", "Marz"}}, "il tipo di manutenzione da effettuare.", "txtManutenzione"},
    };
    const auto original = card;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        card = original;
        for (const auto& ch : c.change) card[QLatin1String(ch.first)] = QString::fromUtf8(ch.second);
        const ScadenzaSaveCheck r = check();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.plainBox);
        EXPECT_EQ(r.message, lead + QString::fromUtf8(c.message));
        EXPECT_EQ(r.focus, QLatin1String(c.focus));
        // The cost was settled before; time and date are not reached.
        EXPECT_EQ(r.costo, QStringLiteral("120,50"));
        EXPECT_TRUE(r.ora.isNull());
        EXPECT_TRUE(r.data.isNull());
    }
}

TEST_F(ScadenzaSave, AMonthOutsideTheListAndADateThatDoesNotExist) {
    card["txtMese"] = QStringLiteral("Marz");
    ScadenzaSaveCheck r = check();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                                           "Per poter salvare la scheda \u00e8 necessario indicare una data valida."));
    EXPECT_EQ(r.focus, QStringLiteral("txtMese"));
    EXPECT_FALSE(r.plainBox);
    EXPECT_EQ(r.ora, QStringLiteral("09:30"));  // already set when the month is refused
    EXPECT_TRUE(r.data.isNull());

    for (const auto& bad : {std::make_pair("31", "2026"), std::make_pair("29", "2026"), std::make_pair("30", "2028")}) {
        card["txtGiorno"] = QLatin1String(bad.first);
        card["txtMese"] = QStringLiteral("Febbraio");
        card["lblAnno"] = QLatin1String(bad.second);
        r = check();
        const QString date = QLatin1String(bad.first) + QStringLiteral("/02/") + QLatin1String(bad.second);
        SCOPED_TRACE(date.toStdString());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.plainBox);
        EXPECT_EQ(r.message, QStringLiteral("Attenzione: la data ") + date +
                                 QString::fromUtf8(" non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario "
                                                   "indicare una data valida."));
        EXPECT_EQ(r.focus, QStringLiteral("txtGiorno"));
        EXPECT_EQ(r.data, date);
        EXPECT_EQ(r.ora, QStringLiteral("09:30"));
    }
}

TEST_F(ScadenzaSave, ACostThatIsNotANumberIsRefusedBeforeAnythingElse) {
    card["txtCosto"] = QStringLiteral("1,2,3");
    card["txtGiorno"] = QString();
    ScadenzaSaveCheck r = check();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, QStringLiteral("txtCosto"));
    EXPECT_EQ(r.message, costoWarning(AmountCheck::Unreadable));
    EXPECT_TRUE(r.costo.isNull());

    card["txtCosto"] = QStringLiteral("12345678901234567");
    r = check();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, QStringLiteral("txtCosto"));
    EXPECT_EQ(r.message, costoWarning(AmountCheck::TooLarge));

    card["txtCosto"] = QStringLiteral("12,34567");
    card["txtGiorno"] = QStringLiteral("07");
    r = check();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.costo, QStringLiteral("12,3457"));
}

TEST(ScadenzaPrint, RowsOfABlankCardAndOfAFullOne) {
    EXPECT_EQ(scadenzaPrintTitle(), QStringLiteral("SCHEDA SCADENZA MANUTENZIONE"));
    QHash<QString, QString> blank{{"txtOreApp", "00"}, {"txtMinutiApp", "00"},    {"txtCosto", "0,00"},
                                  {"lblAnno", "2026"}, {"chkDaConfermare", "No"}, {"chkEffettuata", "No"}};
    auto rows = scadenzaPrintRows([&blank](const QString& n) { return blank.value(n); });
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(std::make_pair(rows[0].first, rows[0].second.text()),
              std::make_pair(QStringLiteral("Data scadenza:"), QStringLiteral("  2026")));
    EXPECT_EQ(std::make_pair(rows[1].first, rows[1].second.text()),
              std::make_pair(QStringLiteral("Ora appuntamento:"), QStringLiteral("00:00")));
    EXPECT_EQ(std::make_pair(rows[15].first, rows[15].second.text()),
              std::make_pair(QStringLiteral("Costo intervento:"), QStringLiteral("0,00")));
    EXPECT_EQ(std::make_pair(rows[18].first, rows[18].second.text()),
              std::make_pair(QStringLiteral("Appuntamento da confermare:"), QStringLiteral("No")));
    EXPECT_EQ(std::make_pair(rows[19].first, rows[19].second.text()),
              std::make_pair(QStringLiteral("Manutenzione effettuata:"), QStringLiteral("No")));
    for (int i : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17}) EXPECT_TRUE(rows[i].second.isEmpty()) << i;
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(std::make_pair(rows[i].first, rows[i].second.text()),
                  std::make_pair(QStringLiteral(" "), QStringLiteral(" ")));

    QHash<QString, QString> full{
        {"txtGiorno", "07"},
        {"txtMese", "Marzo"},
        {"lblAnno", "2026"},
        {"txtOreApp", "09"},
        {"txtMinutiApp", "30"},
        {"txtAvviso", "10"},
        {"txtConducente", "Rossi"},
        {"txtCodFisc", "RSSMRA80A01H501U"},
        {"txtRecapito", "333"},
        {"txtVeicolo", "Auto"},
        {"txtMarca", "Fiat"},
        {"txtModello", "Panda"},
        {"txtColore", "Rosso"},
        {"txtAlimentazione", "Benzina"},
        {"txtTarga", "AB123CD"},
        {"txtManutenzione", "Tagliando"},
        {"txtDettagli", "Olio"},
        {"txtOfficina", "Filtro"},
        {"txtCosto", "120,50"},
        {"txtContatto", "Bianchi"},
        {"txtNote", " Nota "},
        {"chkDaConfermare", QString::fromUtf8("S\u00ec")},
        {"chkEffettuata", QString::fromUtf8("S\u00ec")},
    };
    rows = scadenzaPrintRows([&full](const QString& n) { return full.value(n); });
    const char* const captions[] = {
        "Data scadenza:",
        "Ora appuntamento:",
        "Giorni preavviso:",
        "Proprietario o responsabile:",
        "Codice fiscale:",
        "Recapito preferenziale:",
        "Tipo veicolo:",
        "Marca:",
        "Modello:",
        "Colore:",
        "Alimentazione:",
        "Targa:",
        "Tipo manutenzione:",
        "Dettagli intervento:",
        "Ricambi sostituiti:",
        "Costo intervento:",
        "Meccanico esecutore:",
        "Note:",
        "Appuntamento da confermare:",
        "Manutenzione effettuata:",
    };
    const char* const values[] = {
        "07 Marzo 2026", "09:30",  "10",      "Rossi",   "RSSMRA80A01H501U", "333",       "Auto",
        "Fiat",          "Panda",  "Rosso",   "Benzina", "AB123CD",          "Tagliando", "Olio",
        "Filtro",        "120,50", "Bianchi", "Nota",    "S\u00ec",          "S\u00ec",
    };
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(rows[static_cast<size_t>(i)].first, QString::fromUtf8(captions[i]));
        EXPECT_EQ(rows[static_cast<size_t>(i)].second, QString::fromUtf8(values[i]));
    }
}

}  // namespace
