// The income summary: the period form reached from the invoice section's menu,
// its checks and fields, and the list with its total, find, print and help.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "app/menufatturexml.h"
#include "einvoice/fattura_record.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/riepcosti.h"
#include "income_fixtures.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/picture_button.h"

using namespace kv;

namespace {

// Invoice 7 holds a total that cannot be read: every period that takes it in
// must say so.
const std::vector<kvtest::IncomeInvoice> kInvoices = {
    {"00001", "15/01/2026", "Officina Rossi", "RSSMRA80A01H501U", "Tagliando", "122,00"},
    {"00002", "31/01/2026", "Bianchi", "BNCLGU70B02F205X", "Freni anteriori", "100,5"},
    {"00003", "01/02/2026", "Rossi Gomme", "RSSMRA80A01H501U", "Gomme invernali", "20"},
    {"00004", "28/02/2026", "Verdi", "VRDGPP60C03L219Y", "Senza totale", ""},
    {"00005", "15/03/2026", "Neri", "NREFNC90D04A662Z", "Nota di credito", "-30,25"},
    {"00006", "20/03/2026", "Gialli", "GLLMRC50E05D612W", "Revisione", "1234,56"},
    {"00007", "10/06/2026", "Blu", "BLUMRA80A01H501U", "Importo rovinato", "12,3x"},
    {"00008", "12/07/2026", "Rosa", "RSOMRA80A01H501U", "Tagliando", "100"},
    {"00009", "20/12/2025", "Viola", "VLOMRA80A01H501U", "Anno prima", "70,00"},
};

class RiepCostiTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TfrmRiepCosti::lastFindText().clear();
        kvtest::writeInvoices(fatturaArchivePath(), kInvoices);
    }
    // The period form, opened from the invoice section's menu.
    TfrmMenuRiepCosti* open() { return kvtest::openFromInvoiceMenu<TfrmMenuRiepCosti>("btnRiepilogo"); }
    static void pick(QComboBox* combo, const char* text) {
        if (!*text) return;
        const int i = combo->findText(QLatin1String(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
    }
    void interval(TfrmMenuRiepCosti* m, const char* d1, const char* m1, const char* d2, const char* m2) {
        pick(m->txtGiornoInizio, d1);
        pick(m->txtMeseInizio, m1);
        pick(m->txtGiornoFine, d2);
        pick(m->txtMeseFine, m2);
    }
    struct Shown {
        bool opened = false;
        QStringList lines;
        QString total, interval, filter, count;
    };
    // Presses "Visualizza riepilogo" with the mouse; when the list opens, reads it,
    // runs `act` and leaves it with "Esci".
    Shown visualizza(TfrmMenuRiepCosti* m, const std::function<void(TfrmRiepCosti*)>& act = {}) {
        Shown s;
        kvtest::answerDialog<TfrmRiepCosti>(modal, [&](TfrmRiepCosti* d) {
            s.opened = true;
            EXPECT_TRUE(m->lblAttendere->isVisible());
            s.lines = kvtest::listedLines(d->lstRecords);
            s.total = d->lblTotCosti->text();
            s.interval = d->lblIntervallo->text();
            s.filter = d->titTipologia->text();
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
    // The invoice numbers of listed lines ("Doc. n. 00005 ..." gives "00005").
    static QStringList numbers(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines) out << l.mid(8, 10).trimmed();
        return out;
    }
};

}  // namespace

TEST_F(RiepCostiTest, ThePeriodsListAndSumExactlyTheirInvoices) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    struct Case {
        const char *d1, *m1, *d2, *m2;
        QStringList numbers;
        const char* total;
    };
    const Case cases[] = {
        {"01", "Gennaio", "31", "Gennaio", {"00001", "00002"}, "222,50"},
        {"31", "Gennaio", "01", "Febbraio", {"00002", "00003"}, "120,50"},  // both ends included
        // Invoice 4 has no total and is not listed; the credit note counts as stored.
        {"01", "Febbraio", "31", "Marzo", {"00003", "00005", "00006"}, "1224,31"},
        {"15", "Marzo", "15", "Marzo", {"00005"}, "-30,25"},  // one day
        {"01", "Gennaio", "31", "Maggio", {"00001", "00002", "00003", "00005", "00006"}, "1446,81"},
        {"01", "Luglio", "31", "Dicembre", {"00008"}, "100,00"},  // after the damaged invoice
        {"01", "Agosto", "31", "Agosto", {}, "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.d1) + " " + c.m1 + " - " + c.d2 + " " + c.m2);
        m->hide();
        m->show();
        interval(m, c.d1, c.m1, c.d2, c.m2);
        const Shown s = visualizza(m);
        ASSERT_TRUE(s.opened);
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        EXPECT_EQ(numbers(s.lines), c.numbers);
        EXPECT_EQ(s.total, QLatin1String(c.total));
        EXPECT_EQ(s.filter, QStringLiteral("- - -"));
        EXPECT_EQ(s.count, QStringLiteral("0"));
        EXPECT_EQ(s.interval, QStringLiteral("Dal   ") + m->lblDataInizio->text() + QStringLiteral("   al   ") +
                                  m->lblDataFine->text());
        messages.clear();
    }

    // A period that takes in the invoice whose total cannot be read is reported
    // and shows nothing: the list does not open.
    m->hide();
    m->show();
    interval(m, "01", "Giugno", "31", "Luglio");
    modal.opened.clear();
    const Shown s = visualizza(m);
    EXPECT_FALSE(s.opened);
    EXPECT_TRUE(modal.opened.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    // A refusal offers nothing to choose: OK alone. It names the invoice by its
    // position and number, the file, the field and the text, as the export does.
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_EQ(
        messages.shown[0].text,
        QString::fromUtf8("Attenzione: la scheda in posizione 7 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. "
                          "00007) riporta nel campo \"Totale fattura\" un valore non leggibile (\"12,3x\")."
                          "\n\r\n\rIl riepilogo non è stato calcolato. Correggere le fatture indicate e "
                          "riprovare."));
}

TEST_F(RiepCostiTest, ADamagedArchiveTailIsReportedForEveryPeriod) {
    kvtest::appendToFile(fatturaArchivePath(), QByteArray(100, 'x'));
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Gennaio", "31", "Gennaio");
    const Shown s = visualizza(m);
    EXPECT_FALSE(s.opened);  // no list, no total, no print command
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8(
                  "Attenzione: l'archivio \"Archivio_Fatture.sdi\" è danneggiato: la sua ultima scheda (posizione 10) "
                  "è incompleta e non può essere letta.\n\r\n\rIl riepilogo non è stato calcolato. La prossima "
                  "scheda inserita in archivio prenderà il posto di quella incompleta: inserire una nuova fattura "
                  "e riprovare.")});
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Refusal);
}

TEST_F(RiepCostiTest, AnArchiveThatCannotBeOpenedOpensNoList) {
    ASSERT_TRUE(QFile::remove(fatturaArchivePath()));
    ASSERT_TRUE(QDir().mkdir(fatturaArchivePath()));  // a folder in its place
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Gennaio", "31", "Dicembre");
    const Shown s = visualizza(m);
    EXPECT_FALSE(s.opened);
    EXPECT_EQ(messages.texts(), QStringList{archiveErrorText(fatturaArchivePath())});
    EXPECT_TRUE(m->isVisible());  // the period form stays, with the period chosen
    EXPECT_EQ(m->txtMeseFine->currentText(), QStringLiteral("Dicembre"));
}

TEST_F(RiepCostiTest, TheFiltersMatchAsTypedInsideTheirFields) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    struct Case {
        const char* codFisc;  // typed
        const char* item;     // typed
        QStringList numbers;
        const char* total;
        const char* shownFilter;
        const char* count;
    };
    const Case cases[] = {
        {"rssmra", "", {"00001", "00003"}, "142,00", "RSSMRA", "1"},  // part of a code, typed in lower case
        {"", "TAGLIANDO", {"00001"}, "122,00", "- - -", "1"},         // the item in another case
        {"rssmra80", "gomme", {"00003"}, "20,00", "RSSMRA80", "2"},   // both must match
        {"BNCLGU", "gomme", {}, "0,00", "BNCLGU", "2"},
        {"", "   ", {"00001", "00002"}, "222,50", "- - -", "0"},  // blanks are no filter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codFisc) + "/" + c.item);
        m->hide();
        m->show();
        kvtest::typeText(m->txtCodFiscCliente, QString::fromUtf8(c.codFisc));
        EXPECT_EQ(m->txtCodFiscCliente->text(), QString::fromUtf8(c.codFisc).toUpper());
        m->txtDescBene01->setText(QString::fromUtf8(c.item));
        interval(m, "01", "Gennaio", "31", "Marzo");
        if (QLatin1String(c.count) == QLatin1String("0")) interval(m, "01", "Gennaio", "31", "Gennaio");
        const Shown s = visualizza(m);
        ASSERT_TRUE(s.opened);
        EXPECT_EQ(numbers(s.lines), c.numbers);
        EXPECT_EQ(s.total, QLatin1String(c.total));
        EXPECT_EQ(s.filter, QLatin1String(c.shownFilter));
        EXPECT_EQ(s.count, QLatin1String(c.count));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RiepCostiTest, ShowingResetsTheChoiceAndPresetsTheYear) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), QStringLiteral(" Kavelto 9.0 - Riepilogo incassi percepiti"));
    EXPECT_FALSE(Forms::get<TfrmAvvio>()->isVisible());
    m->txtAnno->setText(QStringLiteral("2025"));
    m->txtCodFiscCliente->setText(QStringLiteral("ABC"));
    m->txtDescBene01->setText(QStringLiteral("olio"));
    interval(m, "01", "Marzo", "02", "Marzo");
    // Leaving returns to the main menu; the next showing starts afresh.
    QTest::mouseClick(m->btnEsci, Qt::LeftButton);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(Forms::get<TfrmAvvio>()->isVisible());
    m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->txtAnno->text(), QStringLiteral("2026"));  // the test clock's year
    EXPECT_EQ(m->lblAnnoInizio->text(), QStringLiteral("2026"));
    EXPECT_EQ(m->lblAnnoFine->text(), QStringLiteral("2026"));
    for (QComboBox* c : {m->txtGiornoInizio, m->txtMeseInizio, m->txtGiornoFine, m->txtMeseFine}) {
        EXPECT_EQ(c->currentText(), QString()) << c->objectName().toStdString();
        EXPECT_EQ(c->currentIndex(), -1);
    }
    EXPECT_EQ(m->txtCodFiscCliente->text(), QString());
    EXPECT_EQ(m->txtDescBene01->text(), QString());
    EXPECT_TRUE(kvtest::focused(m->txtCodFiscCliente));
    EXPECT_FALSE(m->lblAttendere->isVisible());
}

TEST_F(RiepCostiTest, TypingRulesOfTheFields) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    // The year: digits only, four at most; the year labels follow it.
    m->txtAnno->clear();
    kvtest::typeText(m->txtAnno, QStringLiteral("2a0-2 45"));
    EXPECT_EQ(m->txtAnno->text(), QStringLiteral("2024"));
    EXPECT_EQ(m->lblAnnoInizio->text(), QStringLiteral("2024"));
    // The tax code: letters and digits, shown in upper case at once, 16 at most.
    kvtest::typeText(m->txtCodFiscCliente, QStringLiteral("ab-c/1 d\u00e8e2345678901234567"));
    EXPECT_EQ(m->txtCodFiscCliente->text(), QStringLiteral("ABC1DE2345678901"));
    // The item: any text, 250 at most.
    kvtest::typeText(m->txtDescBene01, QStringLiteral("Olio & filtro"));
    EXPECT_EQ(m->txtDescBene01->text(), QStringLiteral("Olio & filtro"));
    // The day and month lists take nothing typed.
    m->txtMeseInizio->setFocus();
    QTest::keyClicks(m->txtMeseInizio, QStringLiteral("Marzo"));
    EXPECT_EQ(m->txtMeseInizio->currentText(), QString());
    // Enter moves along the fields.
    const std::vector<std::pair<QWidget*, QWidget*>> chain = {
        {m->txtAnno, m->txtCodFiscCliente},     {m->txtCodFiscCliente, m->txtDescBene01},
        {m->txtDescBene01, m->txtGiornoInizio}, {m->txtGiornoInizio, m->txtMeseInizio},
        {m->txtMeseInizio, m->txtGiornoFine},   {m->txtGiornoFine, m->txtMeseFine},
        {m->txtMeseFine, m->btnVisualizza},
    };
    for (const auto& [from, to] : chain) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(to)) << from->objectName().toStdString();
    }
    EXPECT_TRUE(modal.opened.isEmpty());  // Enter on the fields opened nothing
}

// A day or month drop-down keeps, when the focus leaves it, a text that is one
// of its values (the months compared with A-Z folded); any other text is emptied.
TEST_F(RiepCostiTest, TheDropDownsKeepOnlyTheirListedValuesOnLeaving) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    const struct {
        const char* text;
        bool kept;
    } days[] = {{"01", true}, {" 31 ", true}, {"1", false}, {"00", false}, {"32", false}, {"ab", false}},
      months[] = {{"Gennaio", true}, {"DICEMBRE", true}, {"genn", false}};
    const auto leave = [m](QComboBox* combo, const char* text) {
        combo->setEditText(QLatin1String(text));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_FALSE(kvtest::focused(combo)) << text;
        return combo->currentText();
    };
    for (const auto& d : days)
        EXPECT_EQ(leave(m->txtGiornoInizio, d.text), d.kept ? QLatin1String(d.text) : QLatin1String("")) << d.text;
    for (const auto& c : months)
        EXPECT_EQ(leave(m->txtMeseInizio, c.text), c.kept ? QLatin1String(c.text) : QLatin1String("")) << c.text;
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_F(RiepCostiTest, AFailedCheckSaysWhyHidesTheNoticeAndOpensNothing) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    const QString again =
        QString::fromUtf8("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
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
        {"2025", "", "Marzo", "31", "Marzo",
         QStringLiteral("Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtGiornoInizio},
        {"2025", "01", "Marzo", "31", "",
         QStringLiteral("Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."),
         Messages::Kind::Warning, m->txtMeseFine},
        {"2025", "31", "Aprile", "31", "Maggio",
         QStringLiteral("Attenzione: la data 31/04/2025 di inizio intervallo non esiste.\n\r\n\r") + again,
         Messages::Kind::Plain, m->txtGiornoInizio},
        {"2025", "01", "Febbraio", "29", "Febbraio",
         QStringLiteral("Attenzione: la data 29/02/2025 di fine intervallo non esiste.\n\r\n\r") + again,
         Messages::Kind::Plain, m->txtGiornoFine},
        {"2026", "10", "Marzo", "09", "Marzo",
         QString::fromUtf8("Attenzione: la data di fine intervallo (09/03/2026) non può essere anteriore a quella di "
                           "inizio intervallo (10/03/2026).\n\r\n\rPer poter visualizzare il riepilogo è necessario "
                           "indicare un intervallo di tempo valido."),
         Messages::Kind::Plain, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        m->hide();
        m->show();
        m->txtAnno->setText(QLatin1String(c.year));
        interval(m, c.d1, c.m1, c.d2, c.m2);
        const Shown s = visualizza(m);
        EXPECT_FALSE(s.opened);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].kind, c.kind);
        if (c.focus) EXPECT_TRUE(kvtest::focused(c.focus));
    }
    // 29 February of a leap year passes.
    messages.clear();
    m->hide();
    m->show();
    m->txtAnno->setText(QStringLiteral("2024"));
    interval(m, "29", "Febbraio", "29", "Febbraio");
    EXPECT_TRUE(visualizza(m).opened);
    EXPECT_EQ(m->lblDataInizio->text(), QStringLiteral("29/02/2024"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RiepCostiTest, FindPrintAndHelpOfTheList) {
    TfrmMenuRiepCosti* m = open();
    ASSERT_NE(m, nullptr);
    interval(m, "01", "Gennaio", "31", "Marzo");
    kvtest::PrintRecorder printer;
    visualizza(m, [&](TfrmRiepCosti* d) {
        // Find: the first line holding the text, then the next one, then round again.
        d->txtTrova->setText(QStringLiteral("ROSSI"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_TRUE(d->lstRecords->currentItem()->text().startsWith(QStringLiteral("Doc. n. 00001")));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_TRUE(d->lstRecords->currentItem()->text().startsWith(QStringLiteral("Doc. n. 00003")));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_TRUE(d->lstRecords->currentItem()->text().startsWith(QStringLiteral("Doc. n. 00001")));

        // Print: the lines, then the dash line, the interval and the total.
        messages.answers = {true};
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        ASSERT_EQ(printer.printed.size(), 1u);
        const PageModel& pages = printer.printed[0].pages;
        EXPECT_EQ(pages.orientation, QPageLayout::Landscape);
        EXPECT_EQ(pages.pages[0].text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo incassi percepiti"));
        const QStringList printed = pages.pages[0].text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
        ASSERT_EQ(printed.size(), 5 + 3);
        EXPECT_EQ(printed.mid(0, 5), kvtest::listedLines(d->lstRecords));
        EXPECT_EQ(printed[5], QStringLiteral("- - - - - - - - - - - - - - - -"));
        EXPECT_EQ(printed[6], QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/01/2026   al   31/03/2026"));
        EXPECT_EQ(printed[7], QString::fromUtf8("TOTALE IMPORTI INCASSATI:  € 1446,81"));
        EXPECT_TRUE(d->lblTotCosti->alignment() & Qt::AlignRight);
        // The income list's footer gives the time of printing after the date.
        EXPECT_EQ(pages.pages.back().text(QStringLiteral("txtPagina")),
                  QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Si vuole stampare il presente riepilogo?")});

        QString title, text;
        modal.scripts.push_back(kvtest::readHelp(title, text));
        QTest::mouseClick(d->imgGuida, Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Applicazione Riepilogo incassi percepiti."));
        EXPECT_EQ(text.split(QStringLiteral("\r\n\r\n")).size(), 4);
    });

    // An empty summary has nothing to find or print.
    messages.clear();
    m->hide();
    m->show();
    interval(m, "01", "Agosto", "31", "Agosto");
    visualizza(m, [&](TfrmRiepCosti* d) {
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna "
                                          "voce."),
                           QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")}));
    EXPECT_EQ(printer.printed.size(), 1u);
}
