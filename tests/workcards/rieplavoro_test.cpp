// The summary of the work cards of a period: the summary menu reached from the
// year menu, its checks, the customer pick, and the list with its total, find
// and print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "registries/clienti_record.h"
#include "registries/trovaclienti.h"
#include "lavoro_cards_support.h"
#include "support/print_recorder.h"
#include "ui/period_picker.h"
#include "workcards/menurieplavoro.h"
#include "workcards/rieplavoro.h"

using namespace kv;
using kvtest::lavoroCard;

namespace {

class RiepLavoroTest : public kvtest::LavoroCardsTest {
protected:
    void SetUp() override {
        LavoroCardsTest::SetUp();
        TfrmRiepLavoro::lastFindText().clear();
    }
    // The summary menu for a year, opened from the year menu.
    TfrmMenuRiepLavoro* openSummary(const QString& year) {
        auto* menu = Forms::get<TfrmMenuLavoro>();
        menu->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->txtAnnoRiepLavoro->setText(year);
        QTest::mouseClick(menu->btnApriRiepLavoro, Qt::LeftButton);
        auto* s = Forms::existing<TfrmMenuRiepLavoro>();
        EXPECT_NE(s, nullptr);
        if (s) EXPECT_TRUE(QTest::qWaitForWindowExposed(s));
        return s;
    }
    // Picks day and month from the lists ("" leaves the field empty).
    static void pick(QComboBox* day, const QString& dayText, QComboBox* month, const QString& monthText) {
        for (auto [combo, text] : {std::pair{day, dayText}, std::pair{month, monthText}}) {
            if (text.isEmpty()) continue;
            const int i = combo->findText(text);
            EXPECT_GE(i, 0) << text.toStdString();
            combo->setCurrentIndex(i);
        }
    }
    void interval(TfrmMenuRiepLavoro* m, const char* d1, const char* m1, const char* d2, const char* m2) {
        pick(m->txtGiornoInizio, QLatin1String(d1), m->txtMeseInizio, QLatin1String(m1));
        pick(m->txtGiornoFine, QLatin1String(d2), m->txtMeseFine, QLatin1String(m2));
    }
    struct Shown {
        QStringList lines;
        QString total, customer, interval, count;
        bool opened = false;
    };
    // Presses "Visualizza riepilogo"; when the list opens, reads it and runs `act`.
    Shown show(TfrmMenuRiepLavoro* m, const std::function<void(TfrmRiepLavoro*)>& act = {}) {
        Shown s;
        kvtest::answerDialog<TfrmRiepLavoro>(modal, [&](TfrmRiepLavoro* d) {
            s.opened = true;
            EXPECT_TRUE(m->lblAttendere->isVisible());
            s.lines = kvtest::listedLines(d->lstRecords);
            s.total = d->lblTotCosti->text();
            s.customer = d->titTipologia->text();
            s.interval = d->lblIntervallo->text();
            s.count = d->lblConta->text();
            if (act) act(d);
            QTest::mouseClick(d->btnEsci, Qt::LeftButton);
        });
        QTest::mousePress(m->btnVisualizza, Qt::LeftButton);
        QTest::mouseRelease(m->btnVisualizza, Qt::LeftButton);
        if (!s.opened) modal.scripts.clear();
        EXPECT_FALSE(m->lblAttendere->isVisible());
        return s;
    }
    void writeYear() {
        kvtest::writeArchive(file(QStringLiteral("2024.lav")), {
                                                                   lavoroCard({{"NumScheda", "9"},
                                                                               {"Data", "04/03/2024"},
                                                                               {"Cliente", "Mario Rossi"},
                                                                               {"Targa", "AB123CD"},
                                                                               {"Marca", "Fiat Panda"},
                                                                               {"TotFattura", "100,5"}}),
                                                                   lavoroCard({{"NumScheda", "10"},
                                                                               {"Data", "05/03/2024"},
                                                                               {"Cliente", "ROSSINI SRL"},
                                                                               {"Targa", "ZZ999ZZ"},
                                                                               {"TotFattura", "0,25"}}),
                                                                   lavoroCard({{"NumScheda", "11"},
                                                                               {"Data", "20/03/2024"},
                                                                               {"Cliente", "Verdi Anna"},
                                                                               {"Targa", "AB123CD"},
                                                                               {"TotFattura", "7"}}),
                                                                   lavoroCard({{"NumScheda", "12"},
                                                                               {"Data", "21/03/2024"},
                                                                               {"Cliente", "Mario Rossi"},
                                                                               {"Targa", "AB123CD"},
                                                                               {"TotFattura", "1000"}}),
                                                               });
    }
};

TEST_F(RiepLavoroTest, TheYearMenuOpensTheSummaryForItsYear) {
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(Forms::get<TfrmMenuLavoro>()->isVisible());
    EXPECT_EQ(m->windowTitle(), QStringLiteral(" Kavelto 9.0 - Riepilogo Schede di Lavoro anno 2024"));
    EXPECT_EQ(m->lblFile->text(), file(QStringLiteral("2024.lav")));
    EXPECT_EQ(m->txtAnno->text(), QStringLiteral("2024"));
    EXPECT_EQ(m->lblAnnoInizio->text(), QStringLiteral("2024"));
    EXPECT_EQ(m->lblAnnoFine->text(), QStringLiteral("2024"));
    EXPECT_TRUE(kvtest::focused(m->txtCliente));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2024.lav"))));
    // The year labels follow the year as it is typed.
    m->txtAnno->selectAll();
    QTest::keyClicks(m->txtAnno, QStringLiteral("2023"));
    EXPECT_EQ(m->lblAnnoFine->text(), QStringLiteral("2023"));
}

TEST_F(RiepLavoroTest, TheCriteriaAreCheckedInOrder) {
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    const QString again =
        QString::fromUtf8("Per poter visualizzare il riepilogo \u00e8 necessario indicare una data valida.");
    struct Case {
        const char* year;
        const char *d1, *m1, *d2, *m2;
        QString text;
        Messages::Kind kind;
        QWidget* focus;
    };
    const Case cases[] = {
        {"202", "01", "Marzo", "31", "Marzo",
         QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), Messages::Kind::Warning,
         m->txtAnno},
        {"2024", "", "Marzo", "31", "Marzo",
         QStringLiteral("Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtGiornoInizio},
        {"2024", "01", "", "31", "Marzo",
         QStringLiteral("Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtMeseInizio},
        {"2024", "01", "Marzo", "", "Marzo",
         QStringLiteral("Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtGiornoFine},
        {"2024", "01", "Marzo", "31", "",
         QStringLiteral("Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtMeseFine},
        {"2024", "31", "Febbraio", "31", "Marzo",
         QStringLiteral("Attenzione: la data 31/02/2024 di inizio intervallo non esiste.\n\r\n\r") + again,
         Messages::Kind::Plain, m->txtGiornoInizio},
        {"2023", "01", "Febbraio", "29", "Febbraio",
         QStringLiteral("Attenzione: la data 29/02/2023 di fine intervallo non esiste.\n\r\n\r") + again,
         Messages::Kind::Plain, m->txtGiornoFine},
        {"2024", "10", "Marzo", "05", "Marzo",
         QString::fromUtf8("Attenzione: la data di fine intervallo (05/03/2024) non pu\u00f2 essere anteriore a quella "
                           "di inizio intervallo (10/03/2024).\n\r\n\rPer poter visualizzare il riepilogo \u00e8 "
                           "necessario indicare un intervallo di tempo valido."),
         Messages::Kind::Plain, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        m->hide();
        m->show();  // showing the menu empties the criteria
        m->txtAnno->setText(QLatin1String(c.year));
        interval(m, c.d1, c.m1, c.d2, c.m2);
        const Shown s = show(m);
        EXPECT_FALSE(s.opened);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].kind, c.kind);
        if (c.focus) EXPECT_TRUE(kvtest::focused(c.focus));
    }
    // 29 February passes in a leap year, and one day is an interval.
    messages.clear();
    m->txtAnno->setText(QStringLiteral("2024"));
    m->txtGiornoInizio->setCurrentIndex(-1);
    interval(m, "29", "Febbraio", "29", "Febbraio");
    EXPECT_TRUE(show(m).opened);
    EXPECT_EQ(m->lblDataInizio->text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(m->lblDataFine->text(), QStringLiteral("29/02/2024"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2024.lav"))));  // a year without archive gets an empty one
}

TEST_F(RiepLavoroTest, TheDateFieldsTakeValuesOnlyFromTheirLists) {
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    m->txtMeseInizio->setFocus();
    QTest::keyClicks(m->txtMeseInizio, QStringLiteral("Marzo"));
    EXPECT_EQ(m->txtMeseInizio->currentText(), QString());
    pick(m->txtGiornoInizio, QStringLiteral("05"), m->txtMeseInizio, QStringLiteral("Marzo"));
    m->txtMeseInizio->setFocus();
    QTest::keyClick(m->txtMeseInizio, Qt::Key_Backspace);
    EXPECT_EQ(m->txtMeseInizio->currentText(), QString());
    // Enter moves on; a text that is not a day is emptied on leaving.
    m->txtGiornoInizio->setEditText(QStringLiteral("32"));
    m->txtGiornoInizio->setFocus();
    QTest::keyClick(m->txtGiornoInizio, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(m->txtMeseInizio));
    EXPECT_EQ(m->txtGiornoInizio->currentText(), QString());
    // The month lists take a month by its name, A-Z folded and trimmed.
    EXPECT_EQ(periodMonthNumber(QStringLiteral(" DICEMBRE ")), QStringLiteral("12"));
    EXPECT_EQ(periodMonthNumber(QStringLiteral("Dicembr")), QString());
}

TEST_F(RiepLavoroTest, EnterFromTheLastDateReachesTheCommandAndRunsIt) {
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Marzo", "31", "Marzo");
    m->txtMeseFine->setFocus();
    QTest::keyClick(m->txtMeseFine, Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(m->btnVisualizza));
    bool opened = false;
    kvtest::answerDialog<TfrmRiepLavoro>(modal, [&](TfrmRiepLavoro* d) {
        opened = true;
        QTest::keyClick(d->btnEsci, Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    });
    QTest::keyClick(m->btnVisualizza, Qt::Key_Return);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RiepLavoroTest, TheSummaryListsTheCardsOfThePeriodWithTheirTotal) {
    writeYear();
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    interval(m, "04", "Marzo", "20", "Marzo");
    Shown s = show(m);
    ASSERT_TRUE(s.opened);
    ASSERT_EQ(s.lines.size(), 3);
    // Text order: card 10 before card 9.
    EXPECT_TRUE(s.lines[0].startsWith(QStringLiteral("Scheda n. 10 del 05/03/2024")));
    EXPECT_TRUE(s.lines[1].startsWith(QStringLiteral("Scheda n. 11 del 20/03/2024")));
    EXPECT_TRUE(s.lines[2].startsWith(QStringLiteral("Scheda n. 9 del 04/03/2024")));
    EXPECT_TRUE(s.lines[2].endsWith(QString::fromUtf8("  Tot. \u20ac 100,5")));
    EXPECT_EQ(s.total, QStringLiteral("107,75"));
    EXPECT_EQ(s.customer, QStringLiteral("- - -"));
    EXPECT_EQ(s.interval, QStringLiteral("Dal   04/03/2024   al   20/03/2024"));
    EXPECT_EQ(s.count, QStringLiteral("0"));

    // Customer and plate as typed.
    QTest::keyClicks(m->txtCliente, QStringLiteral("rossi"));
    QTest::keyClicks(m->txtTarga, QStringLiteral("ab123"));
    EXPECT_EQ(m->txtTarga->text(), QStringLiteral("AB123"));
    m->txtGiornoFine->setCurrentIndex(m->txtGiornoFine->findText(QStringLiteral("31")));
    s = show(m);
    ASSERT_EQ(s.lines.size(), 2);
    EXPECT_TRUE(s.lines[0].startsWith(QStringLiteral("Scheda n. 12")));
    EXPECT_EQ(s.total, QStringLiteral("1100,50"));
    EXPECT_EQ(s.customer, QStringLiteral("rossi"));
    EXPECT_EQ(s.count, QStringLiteral("2"));
}

TEST_F(RiepLavoroTest, ACardWithAnUnreadableTotalIsNamedAndNothingIsShown) {
    writeYear();
    const Record bad = lavoroCard({{"NumScheda", "13"}, {"Data", "06/03/2024"}, {"TotFattura", "12.50"}});
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(file(QStringLiteral("2024.lav")), bad.bytes()));
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Marzo", "31", "Marzo");
    const Shown s = show(m);
    EXPECT_FALSE(s.opened);  // the summary does not open
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("Attenzione: la scheda n. 13 (posizione 5 dell'archivio \"2024.lav\") riporta nel campo "
                       "\"Importo totale\" un valore non "
                       "leggibile (\"12.50\").")));
}

TEST_F(RiepLavoroTest, FindLastsFromOneOpeningToTheNextAndThePrintEndsWithTheTotal) {
    writeYear();
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Marzo", "31", "Marzo");
    kvtest::PrintRecorder printer;
    int selected = -2;
    show(m, [&](TfrmRiepLavoro* d) {
        QTest::keyClicks(d->txtTrova, QStringLiteral("AB123CD"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_EQ(d->lstRecords->currentRow(), 1);  // card 11; card 10 has another plate
        messages.answers = {false};
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        EXPECT_TRUE(printer.printed.empty());
        messages.answers = {true};
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Si vuole stampare il presente riepilogo?"),
                                             QStringLiteral("Si vuole stampare il presente riepilogo?")}));
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo Schede di Lavoro - Cliente: - - -"));
    const QStringList printed = p.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
    ASSERT_EQ(printed.size(), 7);
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("Scheda n. 10")));
    EXPECT_EQ(printed[4], QStringLiteral("- - - - - - - - - - - - - - - -"));
    EXPECT_EQ(printed[5], QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/03/2024   al   31/03/2024"));
    EXPECT_EQ(printed[6], QString::fromUtf8("TOTALE IMPORTI FATTURATI:  \u20ac 1107,75"));

    // The next opening searches on from the first line with the same text.
    show(m, [&](TfrmRiepLavoro* d) {
        QTest::keyClicks(d->txtTrova, QStringLiteral("ab123cd"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        selected = d->lstRecords->currentRow();
    });
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(TfrmRiepLavoro::lastFindText(), QStringLiteral("ab123cd"));

    // An empty summary is not printed.
    messages.clear();
    interval(m, "01", "Gennaio", "31", "Gennaio");
    show(m, [&](TfrmRiepLavoro* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
    });
    EXPECT_EQ(
        messages.texts(),
        (QStringList{QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."),
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")}));
    EXPECT_EQ(printer.printed.size(), 1u);
}

TEST_F(RiepLavoroTest, TheCustomerPickerFillsCustomerAndPlate) {
    {
        Record c(clientiLayout());
        c.set(QStringLiteral("Cognome"), QStringLiteral("Rossi"));
        c.set(QStringLiteral("Nome"), QStringLiteral("Mario"));
        c.set(QStringLiteral("Targa"), QStringLiteral("AB123CD"));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(clientiArchivePath(), std::vector<Record>{c}));
    }
    EXPECT_TRUE(TfrmTrovaClienti::tokens().contains(QStringLiteral("riepilogo")));
    TfrmMenuRiepLavoro* m = openSummary(QStringLiteral("2024"));
    ASSERT_NE(m, nullptr);
    m->txtAnno->setText(QStringLiteral("2024"));
    kvtest::answerDialog<TfrmTrovaClienti>(modal, [](TfrmTrovaClienti* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("riepilogo"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    QTest::mouseClick(m->impCodTariffa, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(m->txtCliente->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(m->txtTarga->text(), QStringLiteral("AB123CD"));
    EXPECT_EQ(m->txtAnno->text(), QStringLiteral("2024"));
}

}  // namespace
