// The lists and exports chosen by a date or a notice read from each record (the
// equipment revisions, the invoices of a period, the income summary, the
// imminent deadlines and those of a day or a month), over an
// archive where one record holds a value that cannot be read: that record could
// be the one that matters (the revision overdue, an invoice of the period), so
// one warning names it with its file, field and value, and nothing is shown,
// printed or exported: no list window opens, no grid is filled and the file an
// earlier export left stays as it was.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/archive.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fattura_record.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/riepcosti.h"
#include "registries/attrezzature_record.h"
#include "registries/scadenze.h"
#include "schedule/grigliascadenze.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/spreadsheet_export.h"

using namespace kv;

namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;

struct UnreadableCase {
    const char* name;
    std::function<QString()> archive;
    const RecordLayout& (*layout)();
    std::function<QDialog*()> make;
    // Three records; the second holds the value that cannot be read.
    std::vector<Fields> records;
    // What the warning names: the record with its file, the field and the value.
    const char* record;
    const char* field;
    const char* value;
    // The export of a period opens on its period, empty: the period is listed
    // and exported in it, and no row may come of it.
    bool periodFirst = false;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

template <class D>
std::function<QDialog*()> makeRefused() {
    return [] { return new D(nullptr); };
}

QString scheduleYear() { return scadenzaArchivePath(QStringLiteral("2026")); }

// A grid of the schedule's calendar day (and its month): 15/12/2026.
template <class D>
std::function<QDialog*()> onCalendarDay() {
    return [] {
        Forms::get<TfrmScadenzario>()->calAppuntamenti->setSelectedDate(QDate(2026, 12, 15));
        return new D(nullptr);
    };
}

// The income summary of December 2026, as its period form leaves it.
QDialog* incomeOfDecember() {
    auto* menu = Forms::get<TfrmMenuRiepCosti>();
    menu->lblDataInizio->setText(QStringLiteral("01/12/2026"));
    menu->lblDataFine->setText(QStringLiteral("31/12/2026"));
    return new TfrmRiepCosti(nullptr);
}

// Three cards of December 2026; the second's date cannot be read.
std::vector<Fields> decemberCards() {
    return {{{"Data", "15/12/2026"}, {"Mese", "Dicembre"}, {"Anno", "2026"}, {"Marca", "Alfa"}},
            {{"Data", "1x/12/2026"}, {"Mese", "Dicembre"}, {"Anno", "2026"}, {"Marca", "Fiat"}},
            {{"Data", "20/12/2026"}, {"Mese", "Dicembre"}, {"Anno", "2026"}, {"Marca", "Kia"}}};
}

// Today is 12/12/2026: the first card's revision is due, the second's is past
// (the one the lists are for), the third is done.
std::vector<Fields> revisions(const char* date, const char* notice) {
    return {{{"Codice", "A1"}, {"DataSca", "20/12/2026"}, {"Preavviso", "30"}, {"Effettuata", "No"}},
            {{"Codice", "B2"}, {"DataSca", date}, {"Preavviso", notice}, {"Effettuata", "No"}},
            {{"Codice", "C3"}, {"DataSca", "01/01/2026"}, {"Preavviso", "0"}, {"Effettuata", "S\xc3\xac"}}};
}

std::vector<UnreadableCase> unreadableCases() {
    return {
        {"InScadenzaPreavviso", attrezzatureArchivePath, attrezzatureLayout, makeRefused<TfrmScadenze>(),
         revisions("01/12/2026", "x9"), "posizione 2 dell'archivio \"Attrezzature.pro\" (codice B2)",
         "Giorni di preavviso", "x9"},
        {"InScadenzaData", attrezzatureArchivePath, attrezzatureLayout, makeRefused<TfrmScadenze>(),
         revisions("1x/12/2026", "5"), "posizione 2 dell'archivio \"Attrezzature.pro\" (codice B2)",
         "Data prossima revisione", "1x/12/2026"},
        {"ScaduteData", attrezzatureArchivePath, attrezzatureLayout, makeRefused<TfrmScadute>(),
         revisions("1x/12/2026", "5"), "posizione 2 dell'archivio \"Attrezzature.pro\" (codice B2)",
         "Data prossima revisione", "1x/12/2026"},
        {"EsportaFatture",
         fatturaArchivePath,
         fatturaLayout,
         makeRefused<TfrmExpFattureXML>(),
         {{{"Numero", "00001"}, {"Data", "01/12/2026"}},
          {{"Numero", "00002"}, {"Data", "1x/12/2026"}},
          {{"Numero", "00003"}, {"Data", "10/12/2026"}}},
         "posizione 2 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. 00002)",
         "Data emissione",
         "1x/12/2026",
         true},
        {"ScadenzeImminenti",
         scheduleYear,
         scadenzaLayout,
         makeRefused<TfrmExpImminenti>(),
         {{{"Data", "14/12/2026"}, {"Avviso", "7"}, {"Marca", "Alfa"}},
          {{"Data", "1x/12/2026"}, {"Avviso", "7"}, {"Marca", "Fiat"}},
          {{"Data", "20/12/2026"}, {"Avviso", "30"}, {"Marca", "Kia"}}},
         "posizione 2 dell'archivio dell'anno 2026 (file \"2026.sca\")",
         "Data scadenza",
         "1x/12/2026"},
        // The card could be the day's, and the month's cards are sorted by their date.
        {"ScadenzeGiornaliere", scheduleYear, scadenzaLayout, onCalendarDay<TfrmExpGiornaliere>(), decemberCards(),
         "posizione 2 dell'archivio dell'anno 2026 (file \"2026.sca\")", "Data scadenza", "1x/12/2026"},
        {"ScadenzeMensili", scheduleYear, scadenzaLayout, onCalendarDay<TfrmExpMensili>(), decemberCards(),
         "posizione 2 dell'archivio dell'anno 2026 (file \"2026.sca\")", "Data scadenza", "1x/12/2026"},
        {"RiepilogoIncassi",
         fatturaArchivePath,
         fatturaLayout,
         incomeOfDecember,
         {{{"Numero", "00001"}, {"Data", "01/12/2026"}, {"TotFattura", "10"}},
          {{"Numero", "00002"}, {"Data", "1x/12/2026"}, {"TotFattura", "244,00"}},
          {{"Numero", "00003"}, {"Data", "10/12/2026"}, {"TotFattura", "5"}}},
         "posizione 2 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. 00002)",
         "Data emissione",
         "1x/12/2026"},
    };
}

class UnreadableValueTest : public kvtest::UiTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValueTest, OneWarningNamesTheRecordAndNothingIsShownPrintedOrExported) {
    const UnreadableCase& c = GetParam();
    {
        Archive a(c.archive(), c.layout());
        for (const Fields& fields : c.records) {
            Record r(c.layout());
            for (const auto& [name, value] : fields) r.set(QLatin1String(name), QString::fromUtf8(value));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    std::unique_ptr<QDialog> window(c.make());
    auto* exporter = qobject_cast<SpreadsheetExportDialog*>(window.get());
    // The file an earlier export left.
    const QByteArray previous = "esportazione precedente";
    if (exporter) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(exporter->filePath(), previous));

    kvtest::PrintRecorder printer;
    bool opened = false;
    int rowsListed = -1;
    modal.scripts.push_back([&](QDialog* d) {
        opened = true;
        d->show();
        if (c.periodFirst && exporter) {
            auto* from = d->findChild<QLineEdit*>(QStringLiteral("txtDataInizio"));
            auto* to = d->findChild<QLineEdit*>(QStringLiteral("txtDataFine"));
            auto* list = d->findChild<QPushButton*>(QStringLiteral("btnAvanti"));
            if (!from || !to || !list) {
                ADD_FAILURE() << "no period";
                return static_cast<int>(QDialog::Rejected);
            }
            from->setText(QStringLiteral("01/12/2026"));
            to->setText(QStringLiteral("31/12/2026"));
            QTest::mouseClick(list, Qt::LeftButton);
            rowsListed = exporter->grdRecords->rowCount();
        }
        // Were a result on screen, its print or its export would pass for whole.
        if (auto* print = d->findChild<QPushButton*>(QStringLiteral("btnStampa"))) print->click();
        if (exporter) {
            messages.answers = {true, false};
            exporter->cmdEsporta->click();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(Modal::run(window.get()), QDialog::Rejected);

    EXPECT_EQ(opened, c.periodFirst);
    if (c.periodFirst) EXPECT_EQ(rowsListed, 0);
    EXPECT_TRUE(printer.printed.empty());
    if (exporter) EXPECT_EQ(kvtest::readFile(exporter->filePath()), previous);

    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    const QString text = messages.shown[0].text;
    for (const QString& part :
         {QString::fromUtf8(c.record), QStringLiteral("campo \"%1\"").arg(QString::fromUtf8(c.field)),
          QStringLiteral("(\"%1\")").arg(QString::fromUtf8(c.value))})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    // An export asked for after the refusal says it again and writes nothing.
    for (size_t k = 1; k < messages.shown.size(); ++k) EXPECT_EQ(messages.shown[k].text, text);
    EXPECT_EQ(messages.shown.size(), c.periodFirst ? 2u : 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryListChosenByAValue, UnreadableValueTest, ::testing::ValuesIn(unreadableCases()),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
