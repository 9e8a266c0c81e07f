// The export of the invoices of a period, opened from the invoice form as the
// user opens it, over archives written byte by byte; the file read back as bytes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "archived_invoices.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fatturexml.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Invoice;

namespace {

const QString kFormatStart =
    QStringLiteral("Attenzione: indicare la data di inizio intervallo utilizzando il formato gg/mm/aaaa.");
const QString kFormatEnd =
    QStringLiteral("Attenzione: indicare la data di fine intervallo utilizzando il formato gg/mm/aaaa.");
const QString kExportNow = QString::fromUtf8(
    "L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");

class ExpFattureXmlTest : public kvtest::InvoiceFormTest {
protected:
    QString xls() const { return file(QStringLiteral("Riepilogo_Fatture.xls")); }

    // Opens the export from the form, runs `act` on it and leaves it.
    void openExport(const std::function<void(TfrmExpFattureXML*)>& act) {
        openFrom<TfrmExpFattureXML>(form->cmdEsporta, [&](TfrmExpFattureXML* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta archivio fatture in Microsoft Excel"));
            act(d);
            QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
        });
    }
    static void list(TfrmExpFattureXML* d, const QString& start, const QString& end) {
        d->txtDataInizio->setText(start);
        d->txtDataFine->setText(end);
        QTest::mouseClick(d->btnAvanti, Qt::LeftButton);
    }
    // Exports the grid; the file is not opened.
    void exportGrid(TfrmExpFattureXML* d) {
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    }
    static QStringList column(const std::vector<QStringList>& rows, int c) {
        QStringList out;
        for (const QStringList& r : rows) out << r.value(c);
        return out;
    }
};

const QStringList kHeaders = {"Tipo documento",
                              "Numero documento",
                              "Data emissione",
                              "Divisa",
                              "Denominazione Ditta cliente",
                              "Cognome",
                              "Nome",
                              "Partita IVA / ID fiscale estero",
                              "Codice fiscale",
                              "Codice Destinatario",
                              "Indirizzo PEC Destinatario",
                              "Indirizzo sede e numero civico",
                              "Comune",
                              "CAP",
                              "Prov.",
                              "Nazione",
                              "Descrizione bene o servizio (linea 1)",
                              "Prezzo totale",
                              "Causale fattura",
                              "Beneficiario pagamento",
                              "Estremi documento di trasporto",
                              "Annotazioni personali",
                              "Totale imponibile",
                              "Totale imposta",
                              "TOTALE FATTURA"};

TEST_F(ExpFattureXmlTest, TheInvoicesOfThePeriodGoToTheGridAndTheFileInArchiveOrder) {
    const Invoice whole{{"TipoDocumento", "TD01 - Fattura"},
                        {"Numero", "00004"},
                        {"Data", "31/05/2026"},
                        {"Divisa", "EUR - Euro"},
                        {"DenominazioneCliente", "Caff\u00e8 Rossi & <Figli>"},
                        {"CognomeCliente", "Rossi"},
                        {"NomeCliente", "Luca"},
                        {"IdCodiceCliente", "01234567890"},
                        {"CodFiscCliente", "RSSLCU80A01H501U"},
                        {"CodiceDest", "ABC1234"},
                        {"PecDest", "rossi@pec.example"},
                        {"IndirizzoCliente", "Via Roma 1"},
                        {"ComuneCliente", "Bologna"},
                        {"CapCliente", "40121"},
                        {"ProvCliente", "BO"},
                        {"NazioneCliente", "IT - Italia"},
                        {"DescBene01", "Tagliando"},
                        {"PrezzoTot01", "122,00"},
                        {"Causale", "Manutenzione"},
                        {"Beneficiario", "Officina"},
                        {"NumeroDDT", "12"},
                        {"DataDDT", "30/05/2026"},
                        {"Annotazioni", "nota \u20ac"},
                        {"AllImponibile", "100,00"},
                        {"AllImposta", "22,00"},
                        {"TotFattura", "122,00"}};
    kvtest::writeInvoices(archive(), {
                                         {{"Numero", "00001"}, {"Data", "30/04/2026"}},
                                         {{"Numero", "00002"}, {"Data", "01/05/2026"}},
                                         whole,
                                         {{"Numero", "00005"}, {"Data", "01/06/2026"}},
                                         {{"Numero", "00003"}, {"Data", "15/05/2026"}},
                                     });
    std::vector<QStringList> before, grid;
    QStringList headers;
    QString start, end;
    openExport([&](TfrmExpFattureXML* d) {
        start = d->txtDataInizio->text();
        end = d->txtDataFine->text();
        before = kvtest::gridRows(d->grdRecords);
        for (int c = 0; c < d->grdRecords->columnCount(); ++c)
            headers << d->grdRecords->horizontalHeaderItem(c)->text();
        list(d, QStringLiteral("01/05/2026"), QStringLiteral("31/05/2026"));
        grid = kvtest::gridRows(d->grdRecords);
        exportGrid(d);
    });
    // Today in both dates; ten empty rows until a period is listed.
    EXPECT_EQ(start, QStringLiteral("12/12/2026"));
    EXPECT_EQ(end, QStringLiteral("12/12/2026"));
    ASSERT_EQ(before.size(), 10u);
    EXPECT_EQ(before[0], QStringList(26, QString()));
    // The grid's columns: the running number, then the exported ones.
    EXPECT_EQ(headers, QStringList{QStringLiteral("N.")} + kHeaders);

    // Both ends of the period included, archive order, numbered from 1.
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(column(grid, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(grid, 2), (QStringList{"00002", "00004", "00003"}));
    const QStringList row = grid[1];
    ASSERT_EQ(row.size(), 26);
    EXPECT_EQ(row[5], QString::fromUtf8("Caff\u00e8 Rossi & <Figli>"));
    EXPECT_EQ(row[17], QStringLiteral("Tagliando"));
    EXPECT_EQ(row[21], QStringLiteral("DDT n. 12 del 30/05/2026"));
    EXPECT_EQ(row[25], QStringLiteral("122,00"));
    // Without a transport document the cell keeps its two words.
    EXPECT_EQ(grid[0][21], QStringLiteral("DDT n.  del "));

    EXPECT_EQ(messages.texts(), (QStringList{kExportNow, messages.texts().value(1)}));
    EXPECT_TRUE(messages.texts().value(1).startsWith(
        QStringLiteral("Le schede in archivio sono state esportate con successo.")));
    EXPECT_TRUE(shell.opened.empty());

    // The file: Windows-1252 as it declares, one line, every cell escaped.
    const QByteArray bytes = kvtest::readFile(xls());
    EXPECT_TRUE(bytes.contains("charset=windows-1252"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains("Caff\xe8 Rossi &amp; &lt;Figli&gt;"));
    EXPECT_TRUE(bytes.contains("nota \x80"));
    EXPECT_TRUE(bytes.contains("<x:Name>Riepilogo Fatture</x:Name>"));
    EXPECT_TRUE(bytes.contains("width=250>Tipo documento</td>"));
    EXPECT_TRUE(bytes.contains("width=200>TOTALE FATTURA</td>"));
    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], kHeaders);
    // The running number stays in the grid.
    EXPECT_EQ(t.rows[2], row.mid(1));
    EXPECT_TRUE(bytes.contains(">DDT n.  del</td>"));
}

TEST_F(ExpFattureXmlTest, EachListingReplacesTheWholeGridSoAnEmptyPeriodExportsNoRow) {
    kvtest::writeInvoices(archive(), {{{"Numero", "00001"}, {"Data", "10/03/2026"}}});
    struct Step {
        const char* start;
        const char* end;
        size_t rows;
    };
    std::vector<size_t> shown;
    openExport([&](TfrmExpFattureXML* d) {
        for (const Step& s : {Step{"01/03/2026", "31/03/2026", 1}, Step{"01/04/2026", "30/04/2026", 0}}) {
            list(d, QLatin1String(s.start), QLatin1String(s.end));
            shown.push_back(kvtest::gridRows(d->grdRecords).size());
        }
        exportGrid(d);
    });
    EXPECT_EQ(shown, (std::vector<size_t>{1, 0}));
    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0], kHeaders);
}

TEST_F(ExpFattureXmlTest, AnEmptyArchiveClearsTheGridAndAnExportBeforeAnyListingWritesTheEmptyRows) {
    openExport([&](TfrmExpFattureXML* d) { exportGrid(d); });
    kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    ASSERT_EQ(t.rows.size(), 11u);
    EXPECT_EQ(t.rows[10].size(), 25);

    std::vector<QStringList> grid{QStringList()};
    openExport([&](TfrmExpFattureXML* d) {
        list(d, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"));
        grid = kvtest::gridRows(d->grdRecords);
    });
    EXPECT_TRUE(grid.empty());
    EXPECT_TRUE(QFile::exists(archive()));
}

TEST_F(ExpFattureXmlTest, AWrongPeriodIsRefusedWithItsMessageAndTheGridStaysAsItWas) {
    kvtest::writeInvoices(archive(), {{{"Numero", "00001"}, {"Data", "10/05/2024"}}});
    const QString advice = QString::fromUtf8(
        "\n\r\n\rPer poter visualizzare il riepilogo \u00e8 necessario indicare una data valida utilizzando il "
        "formato gg/mm/aaaa.");
    struct Case {
        const char* start;
        const char* end;
        Messages::Kind kind;
        QString message;
        const char* focus;  // "" when the focus stays
    };
    const Case cases[] = {
        {"1/2/2024", "10/05/2024", Messages::Kind::Warning, kFormatStart, "txtDataInizio"},
        {"10/05/2024", "10/5/2024", Messages::Kind::Warning, kFormatEnd, "txtDataFine"},
        {"31/02/2024", "10/05/2024", Messages::Kind::Plain,
         QStringLiteral("Attenzione: la data 31/02/2024 di inizio intervallo non esiste.") + advice, "txtDataInizio"},
        {"10/05/2024", "31/04/2024", Messages::Kind::Plain,
         QStringLiteral("Attenzione: la data 31/04/2024 di fine intervallo non esiste.") + advice, "txtDataFine"},
        {"10/05/2024", "09/05/2024", Messages::Kind::Plain,
         QString::fromUtf8("Attenzione: la data di fine intervallo (09/05/2024) non pu\u00f2 essere anteriore a "
                           "quella di inizio intervallo (10/05/2024).\n\r\n\rPer poter visualizzare il riepilogo "
                           "\u00e8 necessario indicare un intervallo di tempo valido."),
         ""},
    };
    openExport([&](TfrmExpFattureXML* d) {
        list(d, QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"));  // a one-day period
        ASSERT_EQ(kvtest::gridRows(d->grdRecords).size(), 1u);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.start) + " - " + c.end);
            messages.clear();
            d->btnAvanti->setFocus();
            list(d, QLatin1String(c.start), QLatin1String(c.end));
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, c.kind);
            EXPECT_EQ(messages.shown[0].text, c.message);
            QWidget* focus = *c.focus ? d->findChild<QWidget*>(QLatin1String(c.focus)) : d->btnAvanti;
            EXPECT_TRUE(kvtest::focused(focus));
            EXPECT_EQ(kvtest::gridRows(d->grdRecords).size(), 1u);
        }
    });
}

TEST_F(ExpFattureXmlTest, OnlyDigitsAndTheSlashCanBeTypedInTheDatesAndARefusedKeyIsNamed) {
    QString typed, status;
    openExport([&](TfrmExpFattureXML* d) {
        d->txtDataInizio->clear();
        d->txtDataInizio->setFocus();
        QTest::keyClicks(d->txtDataInizio, QStringLiteral("1a2/-03.x/2026"));
        typed = d->txtDataInizio->text();
        status = d->panInfo->text();
    });
    EXPECT_EQ(typed, QStringLiteral("12/03/2026"));
    EXPECT_EQ(status, QStringLiteral("Carattere non ammesso: x"));
}

TEST_F(ExpFattureXmlTest, AnInvoiceWhoseDateCannotBeReadEmptiesTheGridOfAnEarlierListingAndNothingIsExported) {
    kvtest::writeInvoices(
        archive(), {{{"Numero", "00001"}, {"Data", "10/03/2026"}}, {{"Numero", "00002"}, {"Data", "11/03/2026"}}});
    std::vector<QStringList> before, after;
    QStringList shown;
    QByteArray exported;
    openExport([&](TfrmExpFattureXML* d) {
        list(d, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
        before = kvtest::gridRows(d->grdRecords);
        exportGrid(d);
        exported = kvtest::readFile(xls());
        // The second invoice's date is damaged while the grid shows it.
        kvtest::writeInvoices(
            archive(), {{{"Numero", "00001"}, {"Data", "10/03/2026"}}, {{"Numero", "00002"}, {"Data", "1x/03/2026"}}});
        messages.clear();
        list(d, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
        after = kvtest::gridRows(d->grdRecords);
        shown = messages.texts();
        messages.clear();
        exportGrid(d);
    });
    EXPECT_EQ(column(before, 2), (QStringList{"00001", "00002"}));
    EXPECT_TRUE(after.empty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(
        "posizione 2 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. 00002) riporta nel campo \"Data emissione\" un "
        "valore non leggibile (\"1x/03/2026\")")))
        << shown[0].toStdString();
    // The export says why again and asks nothing: the earlier file stays.
    EXPECT_EQ(messages.texts(), shown);
    EXPECT_EQ(kvtest::readFile(xls()), exported);
}

TEST_F(ExpFattureXmlTest, TheHelpAndTheHints) {
    QString title, text;
    QStringList hints;
    openExport([&](TfrmExpFattureXML* d) {
        hints << d->panInfo->text();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(d->btnAvanti, &enter);
        hints << d->panInfo->text();
        // The band's own background, left of its first caption.
        QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), d->bkgIntervallo->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(d->bkgIntervallo, &move);
        hints << d->panInfo->text();
        modal.scripts.push_back(kvtest::readHelp(title, text));
        QTest::mouseClick(d->cmdGuida, Qt::LeftButton);
    });
    EXPECT_EQ(hints,
              (QStringList{"Esportazione archivio in Microsoft Excel.",
                           "Visualizza il riepilogo delle fatture emesse nell'intervallo di tempo selezionato.", ""}));
    EXPECT_EQ(title, QStringLiteral("Riepilogo fatture emesse ed esportazione dati in Microsoft Excel."));
    EXPECT_EQ(text.split(QStringLiteral("\r\n\r\n")).size(), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Riepilogo_Fatture.xls")));
}

}  // namespace
