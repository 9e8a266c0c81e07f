// The spreadsheet exports of the two 30-line document archives, opened from
// their forms as the user opens them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "breve_list_fixtures.h"
#include "common/save_file.h"
#include "shortdocs/expbreve.h"
#include "support/test_files.h"
#include "support/user_actions.h"

using namespace kv;
using kvtest::Fields;

namespace {

class ExpBreveTest : public kvtest::BreveListTest {
protected:
    QString xls() const { return file(pre() ? QStringLiteral("Preventivi_30_Voci.xls") : QStringLiteral("DDT.xls")); }
    // Opens the export from the form and runs `act` on it.
    void openExport(TfrmBreve* form, const std::function<void(TfrmExpBreve*)>& act) {
        kvtest::answerDialog<TfrmExpBreve>(modal, [&](TfrmExpBreve* d) {
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      pre() ? QStringLiteral("kv::TfrmExpPreventivi_PB") : QStringLiteral("kv::TfrmExpDDT_PB"));
            EXPECT_EQ(d->windowTitle(),
                      pre() ? QStringLiteral(" Esporta archivio preventivi in Microsoft Excel")
                            : QStringLiteral(" Esporta archivio Documenti di Trasporto in Microsoft Excel"));
            act(d);
        });
        QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
};

TEST_P(ExpBreveTest, OneRowPerDocumentInArchiveOrderUnderTheHeadersOfItsDocument) {
    writeArchive({{{"NumFatt", "1"},
                   {"Data", "10/01/2026"},
                   {"Ditta", "Officina"},
                   {"CapCliente", "00123"},
                   {"Cliente", " Rossi & <Figli> \"srl\" "},
                   {"Iban", "IT60X0542811101000000123456"},
                   {"TotImponibile", "100,00"},
                   {"PercIva", "22"},
                   {"TotFattura", "122,00"},
                   {"Note", "nota"},
                   {"Saldata", QString::fromUtf8("S\u00ec")},
                   {"Desc01", "not exported"}},
                  {{"NumFatt", "2"}, {"Cliente", "Verdi"}},
                  {{"NumFatt", "3"}}});
    TfrmBreve* form = open();
    std::vector<QStringList> grid;
    QStringList gridHeaders;
    bool anyEditable = false;
    openExport(form, [&](TfrmExpBreve* d) {
        grid = kvtest::gridRows(d->grdRecords);
        for (int c = 0; c < d->grdRecords->columnCount(); ++c)
            gridHeaders << d->grdRecords->horizontalHeaderItem(c)->text();
        for (int r = 0; r < d->grdRecords->rowCount(); ++r)
            for (int c = 0; c < d->grdRecords->columnCount(); ++c)
                anyEditable |= bool(d->grdRecords->item(r, c)->flags() & Qt::ItemIsEditable);
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    // Rows in archive order, each numbered before the document's own number.
    ASSERT_EQ(grid.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid[size_t(r)].size(), 26);
        EXPECT_EQ(grid[size_t(r)].mid(0, 2), QStringList(2, QString::number(r + 1)));
    }
    EXPECT_EQ(grid[0][7], QStringLiteral("Rossi & <Figli> \"srl\""));
    EXPECT_FALSE(anyEditable);
    EXPECT_EQ(gridHeaders.value(0), QStringLiteral("N."));
    EXPECT_EQ(gridHeaders.value(1), pre() ? QStringLiteral("Preventivo n.") : QStringLiteral("DDT n."));
    EXPECT_EQ(gridHeaders.value(7), QStringLiteral("Cognome e nome o ragione sociale Cliente"));
    EXPECT_EQ(gridHeaders.value(23), pre() ? QStringLiteral("TOTALE PREVENTIVO") : QStringLiteral("TOTALE NDC"));
    EXPECT_EQ(gridHeaders.value(25), pre() ? QStringLiteral("In sospeso") : QStringLiteral("Consegnato"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(xls()));

    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    EXPECT_TRUE(t.raw.startsWith(QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" ")));
    EXPECT_FALSE(t.raw.contains(QLatin1Char('\n')));
    EXPECT_TRUE(t.raw.contains(pre() ? QStringLiteral("<x:Name>Riepilogo preventivi</x:Name>")
                                     : QStringLiteral("<x:Name>Riepilogo DDT</x:Name>")));
    // Cells are escaped; the amounts are aligned right, the texts left.
    EXPECT_TRUE(t.raw.contains(QStringLiteral("Rossi &amp; &lt;Figli&gt; &quot;srl&quot;</td>")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<td style=\"text-align: right;\">122,00</td>")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<td style=\"text-align: right;\">22</td>")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("width=70>CAP</td>")));
    const QStringList headers{pre() ? "Preventivo n." : "DDT n.",
                              "Data emissione",
                              "Ditta emittente",
                              QString::fromUtf8("Citt\u00e0"),
                              "Partita IVA",
                              "Codice fiscale",
                              "Cognome e nome Cliente",
                              "Via e numero civico",
                              "CAP",
                              QString::fromUtf8("Citt\u00e0"),
                              "Prov.",
                              "Partita IVA Cliente",
                              "Codice fiscale Cliente",
                              "Riferimenti",
                              "Pagamento",
                              "Banca d'appoggio",
                              "IBAN",
                              "Totale imponibile",
                              "% IVA",
                              "Totale imposta",
                              "Totale IVA inclusa",
                              "Totale esente",
                              pre() ? "TOTALE PREVENTIVO" : "TOTALE DDT",
                              "Note",
                              pre() ? "In sospeso" : "Consegnato"};
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], headers);
    const QStringList first{"1",
                            "10/01/2026",
                            "Officina",
                            "",
                            "",
                            "",
                            "Rossi & <Figli> \"srl\"",
                            "",
                            "00123",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "",
                            "IT60X0542811101000000123456",
                            "100,00",
                            "22",
                            "",
                            "",
                            "",
                            "122,00",
                            "nota",
                            QString::fromUtf8("S\u00ec")};
    EXPECT_EQ(t.rows[1], first);
    EXPECT_EQ(t.rows[3][0], QStringLiteral("3"));
}

TEST_P(ExpBreveTest, NoWritesNothingAndTheHelpIsTheDocumentsOwn) {
    kvtest::writeFile(xls(), "kept");
    TfrmBreve* form = open();
    QString title, text;
    openExport(form, [&](TfrmExpBreve* d) {
        messages.answers = {false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        modal.scripts.push_back(kvtest::readHelp(title, text));
        QTest::mouseClick(d->cmdGuida, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    EXPECT_EQ(kvtest::readFile(xls()), QByteArray("kept"));
    EXPECT_EQ(messages.shown.size(), 1u);  // the question only
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_EQ(title, pre() ? QStringLiteral("Esportazione archivio preventivi in Microsoft Excel.")
                           : QStringLiteral("Esportazione archivio Documenti di Trasporto in Microsoft Excel."));
    EXPECT_TRUE(text.startsWith(pre() ? QStringLiteral("Il pulsante Esporta archivio consente di esportare tutti i "
                                                       "preventivi emessi")
                                      : QStringLiteral("Il pulsante Esporta archivio consente di esportare tutti i "
                                                       "Documenti di Trasporto emessi")));
    // The transport document's file is also the 50-line export's: its help says so.
    EXPECT_EQ(text.contains(QStringLiteral("DDT a 50 voci")), !pre());
    EXPECT_TRUE(QFile::exists(archive()));
}

TEST_P(ExpBreveTest, AFailedWriteIsReportedAndLeavesThePreviousFile) {
    writeArchive({{{"NumFatt", "1"}}});
    // A folder in place of the file: the export cannot replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(xls()).fileName()));
    TfrmBreve* form = open();
    openExport(form, [&](TfrmExpBreve* d) {
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    // The command's own message, then the file that was not written and why.
    EXPECT_EQ(messages.last(),
              saveFailedText(QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                               "Accertarsi che il file di Excel non sia gi\u00e0 aperto."),
                             xls()));
    EXPECT_TRUE(QFileInfo(xls()).isDir());
    EXPECT_TRUE(shell.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(BothForms, ExpBreveTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         kvtest::kindName);

}  // namespace
