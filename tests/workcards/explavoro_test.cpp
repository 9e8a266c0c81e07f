// The export of a year's work cards to "Schede_di_Lavoro.xls".
#include <gtest/gtest.h>

#include <QTableWidget>

#include "common/save_file.h"
#include "lavoro_cards_support.h"
#include "workcards/explavoro.h"

using namespace kv;
using kvtest::lavoroCard;

namespace {

class ExpLavoroTest : public kvtest::LavoroCardsTest {
protected:
    QString xls() const { return file(QStringLiteral("Schede_di_Lavoro.xls")); }
    // Opens the export from the form and runs `act` on it.
    void openExport(TfrmLavoro* form, const std::function<void(TfrmExpLavoro*)>& act) {
        kvtest::answerDialog<TfrmExpLavoro>(modal, [&](TfrmExpLavoro* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta archivio Schede di Lavoro in Microsoft Excel"));
            act(d);
        });
        QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
};

TEST_F(ExpLavoroTest, OneRowPerCardWithItsHeaderAndTextSurvives) {
    kvtest::writeArchive(
        file(QStringLiteral("2026.lav")),
        {
            lavoroCard({{"NumScheda", "1"},
                        {"Data", "10/01/2026"},
                        {"Cliente", "Rossi Mario"},
                        {"Targa", "AB123CD"},
                        {"Fattura", "Ric. 12"},
                        {"TotFattura", "150,00"},
                        {"Lavori", "Freni <anteriori> & dischi"},
                        {"Veicolo", "Autovettura"},
                        {"Descrizione01", "pastiglie"}}),
            lavoroCard({{"NumScheda", "2"}, {"Stato", "Non pronto"}, {"Annotazioni", "cliente \"storico\""}}),
            lavoroCard({{"NumScheda", "3"}, {"DataRiconsegna", "20/01/2026"}}),
        });
    TfrmLavoro* form = openYear(QStringLiteral("2026"));
    std::vector<QStringList> grid;
    openExport(form, [&](TfrmExpLavoro* d) {
        grid = kvtest::gridRows(d->grdRecords);
        // The state of the work is editable in the grid: the file gets the change.
        d->grdRecords->item(1, 22)->setText(QStringLiteral("Riparato"));
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].size(), 26);
    EXPECT_EQ((QStringList{grid[0][0], grid[1][0], grid[2][0]}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(grid[0][24], QString::fromUtf8("Ric. 12 \u20ac 150,00"));
    EXPECT_EQ(messages.texts(),
              (QStringList{QString::fromUtf8("L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a "
                                             "seconda del numero di schede presenti in archivio.\r\n\r\nSi vuole "
                                             "esportare i dati adesso?"),
                           QString::fromUtf8("Le schede in archivio sono state esportate con successo.\r\n\r\nIl "
                                             "file \u00e8 stato salvato in:\r\n") +
                               xls() + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?")}));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(xls()));

    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    EXPECT_TRUE(
        t.raw.startsWith(QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                                        "xmlns=\"http://www.w3.org/TR/REC-html40\">")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Riepilogo Schede di Lavoro</x:Name>")));
    EXPECT_TRUE(t.raw.contains(
        QStringLiteral("<tr><td style=\"text-align: left; font-weight: bold;\" width=160>Scheda n.</td>"
                       "<td style=\"text-align: left; font-weight: bold;\" width=120>Data emissione</td>")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("width=250>Codice fiscale</td>")));
    EXPECT_TRUE(t.raw.contains(
        QStringLiteral("<td style=\"text-align: left; "
                       "mso-number-format:'\\@';\" sdnum=\"1040;0;@\">Freni &lt;anteriori&gt; &amp; dischi</td>")));
    ASSERT_EQ(t.rows.size(), 4u);
    const QStringList headers{"Scheda n.",
                              "Data emissione",
                              QString::fromUtf8("Modalit\u00e0 di pagamento"),
                              "Marca e modello veicolo",
                              "Targa",
                              "Livello carburante",
                              "Km percorsi",
                              "Scadenza tagliando",
                              "Livelli olio",
                              "Cognome e nome Cliente",
                              "Codice fiscale",
                              "Telefono preferenziale",
                              QString::fromUtf8("Indirizzo e citt\u00e0"),
                              "Data accettazione veicolo",
                              "Luogo intervento",
                              "Meccanico esecutore",
                              "Anomalie segnalate dal Cliente",
                              "Controlli effettuati",
                              "Lavori eseguiti",
                              "Ricambi e materiali utilizzati",
                              "Raccomandazioni per il Cliente",
                              "Stato dei lavori",
                              "Annotazioni",
                              "Estremi ricevuta o fattura",
                              "Data riconsegna veicolo"};
    EXPECT_EQ(t.rows[0], headers);
    for (size_t r = 1; r < 4; ++r) EXPECT_EQ(t.rows[r].size(), 25);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("1"));
    EXPECT_EQ(t.rows[1][4], QStringLiteral("AB123CD"));
    EXPECT_EQ(t.rows[1][9], QStringLiteral("Rossi Mario"));
    EXPECT_EQ(t.rows[1][18], QStringLiteral("Freni <anteriori> & dischi"));
    EXPECT_EQ(t.rows[1][23], QString::fromUtf8("Ric. 12 \u20ac 150,00"));
    EXPECT_EQ(t.rows[2][21], QStringLiteral("Riparato"));  // as changed in the grid
    EXPECT_EQ(t.rows[2][22], QStringLiteral("cliente \"storico\""));
    EXPECT_EQ(t.rows[2][23], QString::fromUtf8("\u20ac"));  // no reference and no total: the euro sign alone
    EXPECT_EQ(t.rows[3][24], QStringLiteral("20/01/2026"));
    // Vehicle type and lines are not exported.
    EXPECT_FALSE(t.raw.contains(QStringLiteral("Autovettura")));
    EXPECT_FALSE(t.raw.contains(QStringLiteral("pastiglie")));
}

TEST_F(ExpLavoroTest, AnEmptyYearWritesTheHeaderAloneAndNoLeavesTheFileAlone) {
    TfrmLavoro* form = openYear(QStringLiteral("2027"));
    openExport(form, [&](TfrmExpLavoro* d) {
        EXPECT_EQ(d->grdRecords->rowCount(), 0);
        messages.answers = {false};  // not now: nothing is written
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(xls()));
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2027.lav"))));
    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].size(), 25);
}

TEST_F(ExpLavoroTest, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    kvtest::writeArchive(file(QStringLiteral("2026.lav")), {lavoroCard({{"NumScheda", "1"}})});
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(xls(), "precedente"));
    TfrmLavoro* form = openYear(QStringLiteral("2026"));
    setSaveFileFault([](const QString&) { return false; });
    openExport(form, [&](TfrmExpLavoro* d) {
        messages.answers = {true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    setSaveFileFault(nullptr);
    EXPECT_EQ(messages.last(),
              saveFailedText(QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                               "Accertarsi che il file di Excel non sia gi\u00e0 aperto."),
                             xls()));
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_EQ(kvtest::readFile(xls()), QByteArray("precedente"));
}

}  // namespace
