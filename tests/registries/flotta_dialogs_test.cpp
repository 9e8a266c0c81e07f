// The vehicle search and picker, the list of vehicles for sale, the export, the
// card print and the dialogs of the vehicle card, opened from the card form and
// driven as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "common/archive.h"
#include "common/cp1252.h"
#include "dialogs/allegacartella.h"
#include "dialogs/codfisc.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/disponibili.h"
#include "registries/expflotta.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;

namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;
using kvtest::doubleClickLine;
using kvtest::listedLines;
using kvtest::typeText;

class FlottaDialogsTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFlotta>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Appends the cards to the fleet archive.
    void store(const std::vector<Fields>& cards) {
        Archive a(flottaArchivePath(), flottaLayout());
        for (const Fields& c : cards) {
            Record r(flottaLayout());
            r.set(QStringLiteral("Disponibile"), QStringLiteral("No"));
            for (const auto& [name, value] : c) r.set(QLatin1String(name), QString::fromUtf8(value));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    // Opens the vehicle search from `button`, types the criteria, searches and
    // double-clicks line `row` (or closes when -1); returns the lines listed.
    QStringList searchAndPick(QWidget* button, const QString& token,
                              const std::vector<std::pair<const char*, const char*>>& criteria, int row,
                              QString* count = nullptr) {
        QStringList listed;
        kvtest::answerDialog<TfrmTrovaFlotta>(modal, [&](TfrmTrovaFlotta* d) {
            EXPECT_EQ(d->lblMemory->text(), token);
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Trova automezzi in archivio"));
            for (const auto& c : criteria) typeText(d->criterion(QLatin1String(c.first)), QString::fromUtf8(c.second));
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            listed = listedLines(d->lstRecords);
            if (count) *count = d->lblTrovate->text();
            if (row >= 0)
                doubleClickLine(d->lstRecords, row);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(qobject_cast<QPushButton*>(button), Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return listed;
    }
    TfrmFlotta* form = nullptr;
};

TEST_F(FlottaDialogsTest, SearchListsTheMatchingCardsSortedByMake) {
    store({{{"Marca", "Fiat"}, {"Modello", "Panda"}, {"Targa", "AB111CD"}},
           {{"Marca", "Alfa Romeo"}, {"Modello", "Giulia"}, {"Targa", "ZZ999ZZ"}},
           {{"Marca", "FIAT"}, {"Modello", "Tipo"}, {"Targa", "XY222AB"}},
           {{"Marca", "Fiat"}, {"Modello", "Uno"}, {"Targa", "CD333EF"}}});
    QString count;
    // All criteria empty: every card, in the order of make and model.
    QStringList listed = searchAndPick(form->cmdTrova, QStringLiteral("flotta"), {}, -1, &count);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Alfa Romeo Giulia")));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("Fiat Panda")));
    EXPECT_TRUE(listed[2].startsWith(QStringLiteral("FIAT Tipo")));
    EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene 4 schede."));
    // Make "fia" and plate "AB": both must occur, whatever the case of the make.
    listed =
        searchAndPick(form->cmdTrova, QStringLiteral("flotta"), {{"txtMarca", "fia"}, {"txtTarga", "AB"}}, -1, &count);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Fiat Panda")));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("FIAT Tipo")));
    EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene 2 schede."));
    EXPECT_EQ(form->lblPosizione->text(), QString());  // closing picks nothing
}

TEST_F(FlottaDialogsTest, PickLoadsTheCardOfTheChosenLineEvenWhenTwoLinesReadAlike) {
    // Two cards that differ only in colour give the same line.
    store({{{"Veicolo", "Autovettura"},
            {"Marca", "Fiat"},
            {"Modello", "Punto"},
            {"Targa", "AB123CD"},
            {"Colore", "Rosso"},
            {"Disponibile", "S\u00ec"},
            {"File01", "a.pdf"}},
           {{"Marca", "Lancia"}, {"Modello", "Ypsilon"}},
           {{"Veicolo", "Autovettura"},
            {"Marca", "Fiat"},
            {"Modello", "Punto"},
            {"Targa", "AB123CD"},
            {"Colore", "Blu"}}});
    QStringList listed = searchAndPick(form->cmdTrova, QStringLiteral("flotta"), {{"txtMarca", "fiat"}}, 0);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], listed[1]);
    const QString first = form->txtColore->text();
    const QString firstPos = form->lblPosizione->text();
    searchAndPick(form->cmdTrova, QStringLiteral("flotta"), {{"txtMarca", "fiat"}}, 1);
    const QString second = form->txtColore->text();
    const QString secondPos = form->lblPosizione->text();
    // Each line loads its own card, at its own position.
    EXPECT_EQ(QSet<QString>({first, second}), QSet<QString>({QStringLiteral("Rosso"), QStringLiteral("Blu")}));
    EXPECT_EQ(QSet<QString>({firstPos, secondPos}), QSet<QString>({QStringLiteral("1"), QStringLiteral("3")}));
    for (const auto& [colour, pos] : {std::make_pair(first, firstPos), std::make_pair(second, secondPos)})
        EXPECT_EQ(colour == QStringLiteral("Rosso"), pos == QStringLiteral("1"));

    // The whole card came in: the flag and the attachments of card 1.
    form->cmdNuovo->click();
    searchAndPick(form->cmdTrova, QStringLiteral("flotta"), {{"txtMarca", "fiat"}},
                  firstPos == QStringLiteral("1") ? 0 : 1);
    ASSERT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->chkDisponibile->isChecked());
    EXPECT_EQ(form->lblFile[0]->text(), QStringLiteral("a.pdf"));
    EXPECT_EQ(form->txtVeicolo->currentText(), QStringLiteral("Autovettura"));
    // The card picked is a stored card: a save rewrites it in place.
    form->txtNote->setText(QStringLiteral("dopo la scelta"));
    form->cmdSalva->click();
    Archive a(flottaArchivePath(), flottaLayout());
    EXPECT_EQ(a.count(), 3);
    Record r(flottaLayout());
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Note")), QStringLiteral("dopo la scelta"));
}

TEST_F(FlottaDialogsTest, CustomerCardTakesTheVehicleWithItsChassisNumber) {
    store({{{"Veicolo", "Furgone"},
            {"Marca", "Iveco"},
            {"Modello", "Daily 35C"},
            {"Targa", "FF123GG"},
            {"Telaio", "ZCFC35A000123"},
            {"Colore", "Bianco"},
            {"Immatricolazione", "2017"},
            {"Alimentazione", "Diesel"},
            {"Conducente", "Rossi Mario"}}});
    auto* clienti = Forms::get<TfrmClienti>();
    clienti->show();
    clienti->txtCognome->setText(QStringLiteral("Bianchi"));
    clienti->txtNote->setText(QStringLiteral("nota"));
    searchAndPick(clienti->impAutomezzo, QStringLiteral("clienti"), {}, 0);
    EXPECT_EQ(clienti->txtVeicolo->text(), QStringLiteral("Furgone"));
    EXPECT_EQ(clienti->txtMarca->text(), QStringLiteral("Iveco Daily 35C"));
    EXPECT_EQ(clienti->txtColore->text(), QStringLiteral("ZCFC35A000123"));
    EXPECT_EQ(clienti->txtImmatricolazione->text(), QStringLiteral("2017"));
    EXPECT_EQ(clienti->txtAlimentazione->text(), QStringLiteral("Diesel"));
    EXPECT_EQ(clienti->txtTarga->text(), QStringLiteral("FF123GG"));
    // The rest of the customer card stays.
    EXPECT_EQ(clienti->txtCognome->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(clienti->txtNote->text(), QStringLiteral("nota"));
    EXPECT_EQ(clienti->lblPosizione->text(), QString());
}

TEST_F(FlottaDialogsTest, TokenWithoutARowWritesNothing) {
    EXPECT_EQ(TfrmTrovaFlotta::tokens(), (QStringList{QStringLiteral("flotta"), QStringLiteral("clienti"),
                                                      QStringLiteral("scadenzario"), QStringLiteral("fatturexml")}));
    store({{{"Marca", "Fiat"}, {"Modello", "Panda"}}});
    TfrmTrovaFlotta d(form);
    d.lblMemory->setText(QStringLiteral("Flotta"));  // tokens are case-sensitive
    d.show();
    QTest::mouseClick(d.btnCerca, Qt::LeftButton);
    doubleClickLine(d.lstRecords, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(form->txtMarca->text(), QString());
    EXPECT_EQ(form->lblPosizione->text(), QString());
}

TEST_F(FlottaDialogsTest, OwnerComesFromTheCustomerRegistry) {
    {
        Archive a(clientiArchivePath(), clientiLayout());
        Record r(clientiLayout());
        r.set(QStringLiteral("Cognome"), QStringLiteral("Verdi"));
        r.set(QStringLiteral("Nome"), QStringLiteral("Giuseppe"));
        r.set(QStringLiteral("CodFisc"), QStringLiteral("VRDGPP80A01H501X"));
        r.set(QStringLiteral("Recapito"), QStringLiteral("02 123456"));
        r.set(QStringLiteral("Marca"), QStringLiteral("Opel Corsa"));
        ASSERT_GT(a.save(0, r), 0);
    }
    form->txtMarca->setText(QStringLiteral("Opel"));
    kvtest::answerDialog<TfrmTrovaClienti>(modal, [](TfrmTrovaClienti* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("flotta"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        doubleClickLine(d->lstRecords, 0);
    });
    QTest::mouseClick(form->impAutomezzo, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(form->txtConducente->text(), QStringLiteral("Verdi Giuseppe"));
    EXPECT_EQ(form->txtCodFisc->text(), QStringLiteral("VRDGPP80A01H501X"));
    EXPECT_EQ(form->txtRecapito->text(), QStringLiteral("02 123456"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Opel"));
    EXPECT_EQ(form->lblPosizione->text(), QString());
}

TEST_F(FlottaDialogsTest, ForSaleListShowsMarkedCardsAndLoadsTheChosenOne) {
    store({{{"Marca", "Fiat"}, {"Modello", "Panda"}, {"Targa", "AB1"}, {"Disponibile", "S\u00ec"}, {"Note", "prima"}},
           {{"Marca", "Audi"}, {"Modello", "A3"}, {"Targa", "AB2"}, {"Note", "non in vendita"}},
           {{"Marca", "BMW"}, {"Modello", "X1"}, {"Targa", "AB3"}, {"Disponibile", "S\u00ec"}},
           {{"Marca", "Fiat"},
            {"Modello", "Panda"},
            {"Targa", "AB1"},
            {"Disponibile", "S\u00ec"},
            {"Note", "prima"},
            {"Colore", "Verde"}}});
    // Opens the list and double-clicks line `row`; returns the lines.
    auto pick = [&](int row) {
        QStringList listed;
        kvtest::answerDialog<TfrmDisponibili>(modal, [&](TfrmDisponibili* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo automezzi in vendita"));
            listed = listedLines(d->lstRecords);
            doubleClickLine(d->lstRecords, row);
        });
        QTest::mouseClick(form->cmdDisponibili, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return listed;
    };
    const QStringList listed = pick(1);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("BMW X1")));
    EXPECT_EQ(listed[1], QStringLiteral("Fiat Panda                      Targa: AB1           ") +
                             QString(25, QLatin1Char(' ')) + QStringLiteral("  Tel. ") + QString(15, QLatin1Char(' ')) +
                             QStringLiteral("  prima"));
    EXPECT_EQ(listed[1], listed[2]);
    const QString firstColour = form->txtColore->text(), firstPos = form->lblPosizione->text();
    pick(2);
    const QString secondColour = form->txtColore->text(), secondPos = form->lblPosizione->text();
    // Each of the two alike lines loads its own card at its own position.
    EXPECT_EQ(QSet<QString>({firstPos, secondPos}), QSet<QString>({QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(firstColour == QStringLiteral("Verde"), firstPos == QStringLiteral("4"));
    EXPECT_EQ(secondColour == QStringLiteral("Verde"), secondPos == QStringLiteral("4"));
    EXPECT_TRUE(form->chkDisponibile->isChecked());
}

TEST_F(FlottaDialogsTest, ForSaleListWithNothingForSale) {
    store({{{"Marca", "Audi"}, {"Modello", "A3"}}});
    kvtest::answerDialog<TfrmDisponibili>(modal, [](TfrmDisponibili* d) {
        EXPECT_EQ(d->lstRecords->count(), 0);
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdDisponibili, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    EXPECT_EQ(form->lblPosizione->text(), QString());
}

TEST_F(FlottaDialogsTest, ListPrintsCarryTheirTitles) {
    store({{{"Marca", "Fiat"}, {"Modello", "Panda"}, {"Disponibile", "S\u00ec"}},
           {{"Marca", "Audi"}, {"Modello", "A3"}}});
    kvtest::PrintRecorder printer;
    kvtest::answerDialog<TfrmTrovaFlotta>(modal, [](TfrmTrovaFlotta* d) {
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    kvtest::answerDialog<TfrmDisponibili>(modal,
                                          [](TfrmDisponibili* d) { QTest::mouseClick(d->btnStampa, Qt::LeftButton); });
    QTest::mouseClick(form->cmdDisponibili, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 2u);
    const QStringList search = kvtest::allTexts(printer.printed[0].pages.pages.front());
    EXPECT_TRUE(search.contains(QStringLiteral("Riepilogo parco automezzi")));
    EXPECT_EQ(search.filter(QStringLiteral("Targa:")).size(), 2);
    const QStringList sale = kvtest::allTexts(printer.printed[1].pages.pages.front());
    EXPECT_TRUE(sale.contains(QStringLiteral("Riepilogo automezzi in vendita")));
    EXPECT_EQ(sale.filter(QStringLiteral("Targa:")).size(), 1);
}

TEST_F(FlottaDialogsTest, ExportWritesOneRowPerCardAndTextSurvives) {
    store({{{"Veicolo", "Camper"},
            {"Marca", "Fiat"},
            {"Modello", "Ducato"},
            {"Targa", "CA123MP"},
            {"DataAcq", "01/06/2020"},
            {"PrezzoAcq", "45000"},
            {"Officina", "Libretto n. 1 & CdP <2>"},
            {"Note", "Sconto < 5% & \"omaggio\" \u00e8"},
            {"Peso", "3,5"},
            {"CodFisc", "RSSMRA80A01H501U"}},
           {{"Marca", "Piaggio"}}});
    std::vector<QStringList> grid;
    kvtest::answerDialog<TfrmExpFlotta>(modal, [&](TfrmExpFlotta* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta archivio parco automezzi in Microsoft Excel"));
        grid = kvtest::gridRows(d->grdRecords);
        // The owner's telephone may be edited in the grid; the make may not.
        EXPECT_TRUE(d->grdRecords->item(0, 24)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(d->grdRecords->item(0, 2)->flags() & Qt::ItemIsEditable);
        d->grdRecords->item(1, 24)->setText(QStringLiteral("06 555"));
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_EQ(grid[0].size(), 26);
    EXPECT_EQ(grid[0][0], QStringLiteral("1"));
    EXPECT_EQ(grid[1][0], QStringLiteral("2"));
    EXPECT_EQ(grid[0][2], QStringLiteral("Fiat Ducato"));
    EXPECT_EQ(grid[1][2], QStringLiteral("Piaggio "));
    EXPECT_EQ(grid[0][11], QStringLiteral("Data: 01/06/2020  Prezzo: 45000"));
    EXPECT_EQ(grid[1][11], QStringLiteral("Data:   Prezzo: "));

    const QString path = file(QStringLiteral("Flotta_Automezzi.xls"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(path));
    const kvtest::ExportedTable t = kvtest::readExportedTable(path);
    EXPECT_TRUE(
        t.raw.startsWith(QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                                        "xmlns=\"http://www.w3.org/TR/REC-html40\">")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Flotta Automezzi</x:Name>")));
    EXPECT_TRUE(t.raw.contains(
        QStringLiteral("<tr><td style=\"text-align: left; font-weight: bold;\" width=250>Tipo veicolo</td>")));
    EXPECT_TRUE(t.raw.contains(QString::fromUtf8(
        "<td style=\"text-align: left; font-weight: bold;\" width=300>Libretto circolazione e Certificato "
        "propriet\u00e0</td>")));
    EXPECT_FALSE(t.raw.contains(QLatin1Char('\n')));
    EXPECT_TRUE(kvtest::readFile(path).contains("omaggio&quot; \xe8"));  // Windows-1252
    ASSERT_EQ(t.rows.size(), 3u);
    const QStringList headers{"Tipo veicolo",
                              "Marca e modello",
                              "Colore",
                              "Alimentazione",
                              "Targa",
                              "Impianti e accessori",
                              "Telaio",
                              "Data immatricolazione",
                              "Cilindrata",
                              "Cavalli fiscali / kW",
                              "Acquisto",
                              "Apparato Telepass",
                              "Numero posti",
                              "Tessera Viacard",
                              "Destinazione ed uso",
                              "Pneumatici",
                              QString::fromUtf8("Compatibilit\u00e0 ambientale"),
                              QString::fromUtf8("Libretto circolazione e Certificato propriet\u00e0"),
                              "Compagnia assicurazione",
                              "Incidenti subiti",
                              "Stato veicolo",
                              "Proprietario o responsabile",
                              "Codice fiscale",
                              "Telefono preferenziale",
                              "Note"};
    EXPECT_EQ(t.rows[0], headers);
    for (size_t r = 1; r < 3; ++r) EXPECT_EQ(t.rows[r].size(), 25);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("Camper"));
    EXPECT_EQ(t.rows[1][17], QStringLiteral("Libretto n. 1 & CdP <2>"));
    EXPECT_EQ(t.rows[1][24], QString::fromUtf8("Sconto < 5% & \"omaggio\" \u00e8"));
    EXPECT_EQ(t.rows[1][22], QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(t.rows[2][1], QStringLiteral("Piaggio"));  // trimmed in the file
    // Trimmed in the file (the HTML reader would fold the inner blanks: read the raw text).
    EXPECT_TRUE(
        t.raw.contains(QStringLiteral("<td style=\"text-align: left; "
                                      "mso-number-format:'\\@';\" sdnum=\"1040;0;@\">Data:   Prezzo:</td>")));
    EXPECT_EQ(t.rows[2][23], QStringLiteral("06 555"));   // as edited in the grid
    EXPECT_FALSE(t.raw.contains(QStringLiteral("3,5")));  // the weight is not exported
    // The archive keeps its own telephone.
    Archive a(flottaArchivePath(), flottaLayout());
    Record r(flottaLayout());
    ASSERT_TRUE(a.read(2, r));
    EXPECT_EQ(r.get(QStringLiteral("Recapito")), QString());
}

TEST_F(FlottaDialogsTest, ExportOfAnEmptyArchiveWritesTheHeaderAlone) {
    kvtest::answerDialog<TfrmExpFlotta>(modal, [&](TfrmExpFlotta* d) {
        EXPECT_EQ(d->grdRecords->rowCount(), 0);
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(shell.opened.empty());
    const kvtest::ExportedTable t = kvtest::readExportedTable(file(QStringLiteral("Flotta_Automezzi.xls")));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].size(), 25);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Flotta_Automezzi.pro"))));
}

TEST_F(FlottaDialogsTest, CardOnScreenIsPrintedAndPreviewed) {
    kvtest::PrintRecorder printer;
    form->txtMarca->setText(QStringLiteral(" Fiat "));
    form->txtNote->setText(QStringLiteral("[nota] <b>"));
    QTest::mouseClick(form->cmdStampa, Qt::LeftButton);
    QTest::mouseClick(form->cmdAnteprima, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    ASSERT_EQ(printer.previewed.size(), 1u);
    for (const auto* out : {&printer.printed[0], &printer.previewed[0]}) {
        ASSERT_EQ(out->pages.pages.size(), 1);
        const Page& p = out->pages.pages.front();
        EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA AUTOMEZZO"));
        EXPECT_EQ(p.text(QStringLiteral("titCampo02")), QStringLiteral("Marca e modello:"));
        EXPECT_EQ(p.text(QStringLiteral("txtCampo02")), QStringLiteral("Fiat "));
        EXPECT_EQ(p.text(QStringLiteral("titCampo11")), QStringLiteral("Data acquisto:"));
        EXPECT_EQ(p.text(QStringLiteral("txtCampo11")), QStringLiteral("  -  Prezzo: "));
        EXPECT_EQ(p.text(QStringLiteral("titCampo24")), QStringLiteral("Note:"));
        EXPECT_EQ(p.text(QStringLiteral("txtCampo24")), QStringLiteral("[nota] <b>"));
        EXPECT_EQ(p.text(QStringLiteral("txtCalce")),
                  QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00"));
    }
    EXPECT_EQ(printer.printed[0].pages.orientation, QPageLayout::Portrait);
}

TEST_F(FlottaDialogsTest, PdfIsWrittenReadableAndOfferedForOpening) {
    form->txtVeicolo->setEditText(QStringLiteral("Autovettura"));
    form->txtMarca->setText(QStringLiteral("Lancia"));
    form->txtModello->setText(QStringLiteral("Ypsilon"));
    form->txtTarga->setText(QStringLiteral("EF456GH"));
    form->txtDataAcq->setText(QStringLiteral("10/10/2021"));
    form->txtPrezzoAcq->setText(QStringLiteral("12.000"));
    form->txtConducente->setText(QStringLiteral("Neri Paola"));
    form->txtNote->setText(QString::fromUtf8("Nota [urgente] citt\u00e0 & co."));
    form->txtPeso->setText(QStringLiteral("9,99"));
    const QString path = file(QStringLiteral("Automezzo.pdf"));
    messages.answers = {true};
    QTest::mouseClick(form->cmdPDF, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("L'esportazione della scheda in PDF \u00e8 terminata con "
                                                              "successo.\r\n\r\nIl file \u00e8 stato salvato in:\r\n") +
                                            path + QStringLiteral("\r\n\r\nSi vuole aprire il file?")});
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(path));

    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s : {"SCHEDA AUTOMEZZO", "Lancia Ypsilon", "EF456GH", "10/10/2021 - Prezzo: 12.000", "Neri Paola",
                          "Nota [urgente] citt\u00e0 & co.", "Stampa eseguita in data 12/12/2026 alle ore 10:30:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Targa:\\s+EF456GH")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("9,99")));  // the weight is not printed
    const QString info = kvtest::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Scheda informativa\\n"))));

    // A second export replaces the file without asking; No leaves it unopened.
    form->txtModello->setText(QStringLiteral("Musa"));
    messages.answers = {false};
    QTest::mouseClick(form->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(kvtest::pdfText(path).contains(QStringLiteral("Lancia Musa")));
}

TEST_F(FlottaDialogsTest, HelpPagesOfTheCardAndTheExport) {
    QString title, text;
    const auto readHelp = kvtest::readHelp(title, text);
    modal.scripts.push_back(readHelp);
    QTest::mouseClick(form->cmdGuida, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Applicazione Parco Automezzi."));
    const QStringList paragraphs = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 8);
    EXPECT_EQ(paragraphs, TfrmFlotta::helpParagraphs());
    EXPECT_TRUE(paragraphs[1].contains(QString::fromUtf8("Ad ogni mezzo si pu\u00f2 associare")));
    EXPECT_TRUE(paragraphs[7].endsWith(QStringLiteral("archivio dei veicoli in un file di Microsoft Excel.")));

    kvtest::answerDialog<TfrmExpFlotta>(modal, [&](TfrmExpFlotta* d) {
        modal.scripts.push_front(readHelp);
        QTest::mouseClick(d->cmdGuida, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Esportazione archivio Parco Automezzi in Microsoft Excel."));
    const QStringList exportHelp = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(exportHelp.size(), 3);
    EXPECT_TRUE(
        exportHelp[0].startsWith(QStringLiteral("Il pulsante Esporta archivio consente di esportare tutte le "
                                                "schede del parco automezzi")));
    EXPECT_TRUE(exportHelp[0].endsWith(QStringLiteral("(ad esempio, con Open Office o Microsoft Office).")));
    EXPECT_TRUE(exportHelp[1].contains(QStringLiteral("crea in tempo reale un file in formato XLS")));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(FlottaDialogsTest, AttachmentsComeBackFromTheDialogAndAreStoredWithTheCard) {
    form->lblFile[0]->setText(QStringLiteral("  libretto.pdf "));
    form->lblDesc[0]->setText(QStringLiteral("Libretto"));
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = qobject_cast<TfrmAllegaCartella*>(dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("flotta"));
        EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("libretto.pdf"));
        EXPECT_EQ(d->txtDesc[0]->text(), QStringLiteral("Libretto"));
        d->txtDesc[1]->setText(QStringLiteral(" Polizza "));
        d->txtFile[1]->setText(QStringLiteral("polizza.pdf"));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(form->cmdAllega, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(form->lblFile[1]->text(), QStringLiteral("polizza.pdf"));
    EXPECT_EQ(form->lblDesc[1]->text(), QStringLiteral("Polizza"));

    form->txtVeicolo->setEditText(QStringLiteral("Autovettura"));
    form->txtMarca->setText(QStringLiteral("Fiat"));
    form->txtModello->setText(QStringLiteral("Panda"));
    form->txtTarga->setText(QStringLiteral("AB1"));
    form->cmdSalva->click();
    Archive a(flottaArchivePath(), flottaLayout());
    Record r(flottaLayout());
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("File01")), QStringLiteral("libretto.pdf"));
    EXPECT_EQ(r.get(QStringLiteral("File02")), QStringLiteral("polizza.pdf"));
    EXPECT_EQ(r.get(QStringLiteral("Desc02")), QStringLiteral("Polizza"));
}

TEST_F(FlottaDialogsTest, OwnerCodeCheckOpensTheRightDialog) {
    struct Case {
        const char* code;
        const char* dialog;
        const char* shown;
    };
    const Case cases[] = {
        {" 12345678903 ", "kv::TfrmPartitaIva", "12345678903"},
        {"RSSMRA80A01H501U", "kv::TfrmCodFisc", "RSSMRA80A01H501U"},
        {"   ", "kv::TfrmCodFisc", ""},
    };
    for (const auto& c : cases) {
        form->txtCodFisc->setText(QString::fromLatin1(c.code));
        QString shown;
        modal.scripts.push_back([&](QDialog* d) {
            if (auto* p = qobject_cast<TfrmPartitaIva*>(d)) shown = p->txtPartitaIva->text();
            if (auto* f = qobject_cast<TfrmCodFisc*>(d)) shown = f->txtCodFisc->text();
            return 0;
        });
        QTest::mouseClick(form->btnCodFisc, Qt::LeftButton);
        ASSERT_FALSE(modal.opened.isEmpty());
        EXPECT_EQ(modal.opened.back(), QString::fromLatin1(c.dialog)) << c.code;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.code;
    }
    EXPECT_EQ(modal.unexpected, 0);
}

}  // namespace

namespace {
TEST_F(FlottaDialogsTest, SearchCriteriaFollowTheirEnterOrder) {
    TfrmTrovaFlotta d(form);
    d.show();
    kvtest::settle();
    const char* order[] = {"txtVeicolo",    "txtAlimentazione", "txtMarca",     "txtModello", "txtTarga",  "txtTelaio",
                           "txtConducente", "txtCodFisc",       "txtIncidenti", "txtNote",    "txtVeicolo"};
    ASSERT_EQ(d.criteria.size(), 10u);
    EXPECT_TRUE(kvtest::focused(d.criterion(QStringLiteral("txtVeicolo"))));
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QLineEdit* here = d.criterion(QLatin1String(order[i]));
        ASSERT_NE(here, nullptr) << order[i];
        here->setFocus();
        QTest::keyClick(here, Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(d.criterion(QLatin1String(order[i + 1])))) << order[i];
    }
}
}  // namespace
