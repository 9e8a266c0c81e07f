// The customer search and picker, the re-contact list and the export, opened
// from the card form and driven as a user would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "clienti_test_support.h"
#include "common/cp1252.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "registries/expclienti.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "registries/trovaflotta.h"
#include "registries/ricontatta.h"
#include "registries/trovaclienti.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using namespace clientitest;
using kvtest::doubleClickLine;
using kvtest::listedLines;
using kvtest::typeText;

namespace {

RecordBytes card(const char* cognome, const char* nome, const char* flag = "No") {
    RecordBytes r;
    r.set("Cognome", cognome).set("Nome", nome).set("Ricontatta", flag);
    return r;
}

class ClientiDialogsTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        f = Forms::get<TfrmClienti>();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    void writeArchive(const std::vector<RecordBytes>& records) {
        std::vector<QByteArray> bytes;
        for (const RecordBytes& r : records) bytes.push_back(r.bytes());
        kvtest::writeArchive(file(QStringLiteral("Clienti.pro")), bytes);
    }
    // Opens the search from the card form, searches with the criteria and
    // double-clicks line `row` (none when -1); returns the lines listed.
    QStringList searchAndPick(const std::vector<std::pair<const char*, QString>>& criteria, int row) {
        QStringList lines;
        kvtest::answerDialog<TfrmTrovaClienti>(modal, [&](TfrmTrovaClienti* d) {
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("clienti"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Trova clienti in archivio"));
            for (const auto& c : criteria) typeText(d->criterion(QLatin1String(c.first)), c.second);
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            lines = listedLines(d->lstRecords);
            if (row >= 0)
                doubleClickLine(d->lstRecords, row);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdTrova, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return lines;
    }
    TfrmClienti* f = nullptr;
};

TEST_F(ClientiDialogsTest, LinesFollowTheFixedColumns) {
    RecordBytes r = card("Rossi", "Mario", "S\xec");
    r.set("Recapito", "333 1234567")
        .set("Marca", "Alfa Romeo Giulietta 1.6")
        .set("Targa", "AB123CD")
        .set("Note", "pagato")
        .set("Questioni", "da richiamare");
    const Record rec(clientiLayout(), r.bytes());
    const QString search = clientiSearchLine(rec);
    EXPECT_EQ(search, QStringLiteral("Rossi Mario                     Tel. 333 1234567       Alfa Romeo Giulietta  "
                                     "Targa: AB123CD     pagato"));
    EXPECT_EQ(search.indexOf(QStringLiteral("pagato")), 96);
    EXPECT_EQ(clientiRicontattaLine(rec).mid(96), QStringLiteral("da richiamare"));
    // An empty surname still gives the joining blank.
    EXPECT_TRUE(
        clientiSearchLine(Record(clientiLayout(), card("", "Anna").bytes())).startsWith(QStringLiteral(" Anna ")));
}

TEST_F(ClientiDialogsTest, SearchAndPickLoadTheCardOfTheChosenLine) {
    RecordBytes twinA = card("Rossi", "Mario");
    twinA.set("ComuneRes", "Milano").set("Ditta", "Prima ditta").set("Ricontatta", "S\xec");
    RecordBytes twinB = card("Rossi", "Mario");
    twinB.set("ComuneRes", "MILANO").set("Ditta", "Seconda ditta");
    RecordBytes other = card("Rossini", "Luca");
    other.set("ComuneRes", "Roma");
    RecordBytes far = card("Verdi", "Anna");
    far.set("ComuneRes", "Milano");
    writeArchive({twinA, other, twinB, far});

    // Surname "ros" and town "mil": only the two twins, whose lines are equal.
    QStringList lines =
        searchAndPick({{"txtCognome", QStringLiteral("ros")}, {"txtComuneRes", QStringLiteral("mil")}}, 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(f->txtDitta->text(), QStringLiteral("Prima ditta"));
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->chkRicontatta->isChecked());

    searchAndPick({{"txtCognome", QStringLiteral("ros")}, {"txtComuneRes", QStringLiteral("mil")}}, 1);
    EXPECT_EQ(f->txtDitta->text(), QStringLiteral("Seconda ditta"));
    EXPECT_EQ(f->txtComuneRes->text(), QStringLiteral("MILANO"));
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->chkRicontatta->isChecked());

    // No criteria: every card, in surname order; closing picks nothing.
    lines = searchAndPick({}, -1);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Rossini Luca")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Verdi Anna")));
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_TRUE(messages.shown.empty());

    // A pick saved again updates the picked record in place.
    f->txtNote->setText(QStringLiteral("aggiornata"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    QFile a(file(QStringLiteral("Clienti.pro")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(bytes.size(), 4 * 3011);
    EXPECT_EQ(rawField(bytes.mid(2 * 3011, 3011), "Note"), QByteArray("aggiornata"));
}

TEST_F(ClientiDialogsTest, VehiclePickerFillsTheVehicleFieldsOnly) {
    {
        Record v(flottaLayout());
        const std::pair<const char*, const char*> fields[] = {
            {"Veicolo", "Autovettura"},   {"Marca", "Fiat"},        {"Modello", "Punto"}, {"Telaio", "ZFA188000"},
            {"Immatricolazione", "2012"}, {"Alimentazione", "GPL"}, {"Targa", "EF456GH"}, {"Colore", "Rosso"}};
        for (const auto& fv : fields) v.set(QLatin1String(fv.first), QLatin1String(fv.second));
        ASSERT_NO_FATAL_FAILURE(
            kvtest::writeArchive(file(QStringLiteral("Flotta_Automezzi.pro")), std::vector<Record>{v}));
    }
    f->txtCognome->setText(QStringLiteral("Rossi"));
    f->lblPosizione->setText(QStringLiteral("4"));
    kvtest::answerDialog<TfrmTrovaFlotta>(modal, [](TfrmTrovaFlotta* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("clienti"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        doubleClickLine(d->lstRecords, 0);
        // The dialog's own criteria are not written.
        EXPECT_EQ(d->criterion(QStringLiteral("txtMarca"))->text(), QString());
    });
    QTest::mouseClick(f->impAutomezzo, Qt::LeftButton);
    EXPECT_EQ(f->txtVeicolo->text(), QStringLiteral("Autovettura"));
    EXPECT_EQ(f->txtMarca->text(), QStringLiteral("Fiat Punto"));
    EXPECT_EQ(f->txtColore->text(), QStringLiteral("ZFA188000"));
    EXPECT_EQ(f->txtImmatricolazione->text(), QStringLiteral("2012"));
    EXPECT_EQ(f->txtAlimentazione->text(), QStringLiteral("GPL"));
    EXPECT_EQ(f->txtTarga->text(), QStringLiteral("EF456GH"));
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("4"));
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiDialogsTest, TheVehicleCardTakesTheCustomerAsOwner) {
    RecordBytes r = card("Rossi", "Mario");
    r.set("CodFisc", "RSSMRA80A01H501U").set("Recapito", "333 1").set("Targa", "XX000XX");
    writeArchive({card("", ""), r});  // the first card has an empty name: its joining blank stays
    auto* v = Forms::get<TfrmFlotta>();
    v->show();
    v->txtTarga->setText(QStringLiteral("AB123CD"));
    v->lblPosizione->setText(QStringLiteral("2"));
    for (const char* expected : {"Rossi Mario", " "}) {
        kvtest::answerDialog<TfrmTrovaClienti>(modal, [expected](TfrmTrovaClienti* d) {
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("flotta"));
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            for (int i = 0; i < d->lstRecords->count(); ++i)
                if (d->lstRecords->item(i)->text().startsWith(QLatin1String(expected)))
                    doubleClickLine(d->lstRecords, i);
        });
        QTest::mouseClick(v->impAutomezzo, Qt::LeftButton);
        EXPECT_EQ(v->txtConducente->text(), QLatin1String(expected));
    }
    EXPECT_EQ(v->txtCodFisc->text(), QString());
    EXPECT_EQ(v->txtTarga->text(), QStringLiteral("AB123CD"));
    EXPECT_EQ(v->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(ClientiDialogsTest, TokensWithoutARowWriteNothing) {
    EXPECT_EQ(TfrmTrovaClienti::tokens(),
              (QStringList{QStringLiteral("flotta"), QStringLiteral("clienti"), QStringLiteral("lavoro"),
                           QStringLiteral("riepilogo"), QStringLiteral("fatturexml"), QStringLiteral("ddt"),
                           QStringLiteral("preventivi"), QStringLiteral("preventivi_pb"), QStringLiteral("ddt_pb")}));
    writeArchive({card("Rossi", "Mario")});
    TfrmTrovaClienti d(f);
    d.lblMemory->setText(QStringLiteral("Clienti"));  // tokens are case-sensitive
    d.show();
    QTest::mouseClick(d.btnCerca, Qt::LeftButton);
    doubleClickLine(d.lstRecords, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f->txtCognome->text(), QString());
    EXPECT_EQ(f->lblPosizione->text(), QString());
}

TEST_F(ClientiDialogsTest, RecontactListShowsFlaggedCardsAndLoadsTheChosenOne) {
    RecordBytes a = card("Bianchi", "Anna", "S\xec");
    a.set("Questioni", "preventivo").set("Ditta", "flaggata");
    RecordBytes b = card("Bianchi", "Anna", "No");
    b.set("Questioni", "preventivo").set("Ditta", "non flaggata");
    RecordBytes c = card("alberti", "Bruno", "S\xec");
    c.set("Questioni", "ricambio in arrivo");
    writeArchive({a, b, c, card("Zeta", "Zoe", "S\xec")});
    QStringList lines;
    kvtest::answerDialog<TfrmRicontatta>(modal, [&](TfrmRicontatta* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo clienti da ricontattare"));
        lines = listedLines(d->lstRecords);
        QTest::keyClicks(d->txtTrova, QStringLiteral("PREVENTIVO"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        doubleClickLine(d->lstRecords, d->lstRecords->currentRow());
    });
    QTest::mouseClick(f->cmdRicontatta, Qt::LeftButton);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("alberti Bruno")));
    EXPECT_EQ(lines[0].mid(96), QStringLiteral("ricambio in arrivo"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Bianchi Anna")));
    // The flagged card of the line is loaded, not the later card whose line reads alike.
    EXPECT_EQ(f->txtDitta->text(), QStringLiteral("flaggata"));
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->chkRicontatta->isChecked());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiDialogsTest, ExportWritesOneRowPerCardAndTextSurvives) {
    RecordBytes a = card("Rossi", "Mario");
    a.set("ComuneRes", "Milano")
        .set("ProvRes", "MI")
        .set("Carta", "4111111111111111")
        .set("Note", "Sconto < 5% & omaggio");
    RecordBytes b = card("Verdi", "Anna");
    b.set("ComuneRes", "Roma").set("Immatricolazione", "2018").set("Ditta", "Verdi \"& figli\"");
    RecordBytes c = card("Neri", "Luca");
    writeArchive({a, b, c});
    std::vector<QStringList> grid;
    kvtest::answerDialog<TfrmExpClienti>(modal, [&](TfrmExpClienti* d) {
        grid = kvtest::gridRows(d->grdRecords);
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdEsporta, Qt::LeftButton);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].size(), 26);
    EXPECT_EQ(grid[0][0], QStringLiteral("1"));
    EXPECT_EQ(grid[2][0], QStringLiteral("3"));
    EXPECT_EQ(grid[0][1], QStringLiteral("Rossi Mario"));
    EXPECT_EQ(grid[0][6], QStringLiteral("Milano MI"));
    EXPECT_EQ(grid[1][6], QStringLiteral("Roma "));  // the town and its blank; the file gets it trimmed
    EXPECT_EQ(grid[0][15], QStringLiteral("************1111"));

    const QString path = file(QStringLiteral("Clienti.xls"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(path));
    const kvtest::ExportedTable t = kvtest::readExportedTable(path);
    EXPECT_TRUE(
        t.raw.startsWith(QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                                        "xmlns=\"http://www.w3.org/TR/REC-html40\">")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Riepilogo Clienti</x:Name>")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral(
        "<tr><td style=\"text-align: left; font-weight: bold;\" width=250>Cognome e nome cliente</td>")));
    EXPECT_FALSE(t.raw.contains(QLatin1Char('\n')));
    ASSERT_EQ(t.rows.size(), 4u);
    const QStringList headers{"Cognome e nome cliente",
                              "Denominazione Ditta",
                              "Sesso",
                              "Telefono preferenziale",
                              "Indirizzo di residenza",
                              "Comune di residenza",
                              "CAP",
                              "Tel. casa",
                              "Tel. ufficio",
                              "Tel. cellulare",
                              "Indirizzo PEC",
                              "E-mail",
                              "Codice fiscale",
                              "Partita IVA",
                              "Carta di credito n.",
                              "IBAN",
                              "Tipo veicolo",
                              "Marca e modello",
                              "Telaio",
                              "Anno immatricolazione",
                              "Alimentazione",
                              "Targa",
                              "Questioni in sospeso",
                              "Note",
                              "Codice Destinatario"};
    EXPECT_EQ(t.rows[0], headers);
    for (size_t r = 1; r < 4; ++r) EXPECT_EQ(t.rows[r].size(), 25);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("Rossi Mario"));
    EXPECT_EQ(t.rows[1][23], QStringLiteral("Sconto < 5% & omaggio"));
    EXPECT_EQ(t.rows[1][14], QStringLiteral("************1111"));
    EXPECT_FALSE(t.raw.contains(QStringLiteral("4111111111111111")));
    EXPECT_EQ(t.rows[2][1], QStringLiteral("Verdi \"& figli\""));
    EXPECT_EQ(t.rows[2][5], QStringLiteral("Roma"));
    EXPECT_EQ(t.rows[2][19], QStringLiteral("2018"));
    EXPECT_EQ(t.rows[3][0], QStringLiteral("Neri Luca"));
}

TEST_F(ClientiDialogsTest, ExportOfAnEmptyArchiveWritesTheHeaderAlone) {
    kvtest::answerDialog<TfrmExpClienti>(modal, [&](TfrmExpClienti* d) {
        EXPECT_EQ(d->grdRecords->rowCount(), 0);
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(shell.opened.empty());
    const kvtest::ExportedTable t = kvtest::readExportedTable(file(QStringLiteral("Clienti.xls")));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].size(), 25);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Clienti.pro"))));
}

}  // namespace
