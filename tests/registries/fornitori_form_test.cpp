// The supplier card driven as the user drives it: the record it stores, the
// record it loads, its lists, its search and the picks it serves, its export and
// its PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "common/archive.h"
#include "common/cp1252.h"
#include "registries/attrezzature.h"
#include "registries/expfornitori.h"
#include "registries/fornitori.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino.h"
#include "registries/ricontattafor.h"
#include "registries/trovafornitori.h"
#include "registry_fixtures.h"
#include "support/card_messages.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/record_binding.h"

using namespace kv;
using kvtest::kInserted;
using kvtest::UiTest;

namespace {

class FornitoriFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFornitori>();
        form->show();
        kvtest::settle();
    }
    QString archive() const { return file(QStringLiteral("Fornitori.pro")); }
    void store(const std::vector<std::vector<std::pair<const char*, const char*>>>& cards) {
        Archive a(archive(), fornitoriLayout());
        for (const auto& c : cards) {
            Record r(fornitoriLayout());
            for (const auto& [name, value] : c) r.set(QLatin1String(name), QString::fromUtf8(value));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    // Searches the suppliers from `button` with a criterion on the firm and picks line `row`.
    QStringList pick(QPushButton* button, const QString& token, const char* firm, int row) {
        QStringList listed;
        kvtest::answerDialog<TfrmTrovaFornitori>(modal, [&](TfrmTrovaFornitori* d) {
            EXPECT_EQ(d->lblMemory->text(), token);
            kvtest::typeText(d->criterion(QStringLiteral("txtDitta")), QString::fromUtf8(firm));
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            listed = kvtest::listedLines(d->lstRecords);
            kvtest::doubleClickLine(d->lstRecords, row);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return listed;
    }
    TfrmFornitori* form = nullptr;
};

}  // namespace

TEST_F(FornitoriFormTest, CardWrittenThroughTheFormLiesAtEachFieldsOffset) {
    const RecordLayout& l = fornitoriLayout();
    QHash<QString, QString> expected;
    for (const RecordLayout::Field& f : l.fields()) {
        if (f.name == QLatin1String("Ricontatta")) continue;
        const bool label = f.name.startsWith(QLatin1String("File")) || f.name.startsWith(QLatin1String("Desc"));
        QWidget* w = form->findChild<QWidget*>((label ? QStringLiteral("lbl") : QStringLiteral("txt")) + f.name);
        ASSERT_NE(w, nullptr) << f.name.toStdString();
        // Digits pass every field's typing rules; the province takes two letters.
        QString value = (QString::fromUtf8("\u00e8") + QString(f.capacity, QLatin1Char('7'))).left(f.capacity);
        if (f.name == QLatin1String("ProvRes")) value = QStringLiteral("MI");
        if (f.name == QLatin1String("Carta") || f.name == QLatin1String("PartitaIva")) value = QString(f.capacity, '4');
        RecordBinding::setText(w, value);
        expected.insert(f.name, value);
    }
    form->chkRicontatta->setChecked(true);
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    const QByteArray b = kvtest::readFile(archive());
    ASSERT_EQ(b.size(), 3643);
    for (const RecordLayout::Field& f : l.fields()) {
        const QByteArray want =
            f.name == QLatin1String("Ricontatta") ? QByteArray("S\xEC", 2) : toCp1252(expected[f.name]);
        EXPECT_EQ(static_cast<unsigned char>(b[f.offset]), want.size()) << f.name.toStdString();
        EXPECT_EQ(b.mid(f.offset + 1, want.size()), want) << f.name.toStdString();
    }
}

TEST_F(FornitoriFormTest, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    struct Field {
        const char* name;
        int offset;
        int capacity;
        QByteArray bytes;
        const char* control;
    };
    const Field fields[] = {
        {"Ditta", 0, 50, "Ricambi Rossi & C.", "txtDitta"},
        {"Titolare", 51, 120, "Mario Rossi", "txtTitolare"},
        {"Recapito", 172, 50, "333 1234567", "txtRecapito"},
        {"IndirizzoRes", 223, 50, "Via Roma 1", "txtIndirizzoRes"},
        {"ProvRes", 274, 2, "MI", "txtProvRes"},
        {"ComuneRes", 277, 50, "Citt\xE0 Studi", "txtComuneRes"},
        {"CapRes", 328, 5, "20133", "txtCapRes"},
        {"Pagamento", 334, 250, "Bonifico 30 gg", "txtPagamento"},
        {"TelCasa", 585, 30, "02 111", "txtTelCasa"},
        {"TelUff", 616, 30, "02 222", "txtTelUff"},
        {"TelCel", 647, 30, "333 333", "txtTelCel"},
        {"Fax", 678, 30, "02 444", "txtFax"},
        {"Email", 709, 50, "ordini@example.com", "txtEmail"},
        {"CodFisc", 760, 16, "RSSMRA80A01F205X", "txtCodFisc"},
        {"Carta", 777, 30, "4111111111111111", "txtCarta"},
        {"ScadeCarta", 808, 30, "12/2030", "txtScadeCarta"},
        {"PartitaIva", 839, 11, "01234567890", "txtPartitaIva"},
        {"Iban", 851, 27, "IT60X0542811101000000123456", "txtIban"},
        {"Articoli", 879, 250, "Filtri <olio>", "txtArticoli"},
        {"Offerte", 1130, 250, "Sconto 10% \x80", "txtOfferte"},
        {"Ordine", 1381, 250, "Telefono", "txtOrdine"},
        {"Questioni", 1632, 250, "Reso in sospeso", "txtQuestioni"},
        {"Note", 1883, 250, "[urgente]", "txtNote"},
        {"Ricontatta", 2134, 2, "S\xEC", nullptr},
        {"File01", 2137, 250, "listino.pdf", "lblFile01"},
        {"File02", 2388, 250, "contratto.pdf", "lblFile02"},
        {"File03", 2639, 250, "foto.jpg", "lblFile03"},
        {"Desc01", 2890, 250, "Listino 2024", "lblDesc01"},
        {"Desc02", 3141, 250, "Contratto quadro", "lblDesc02"},
        {"Desc03", 3392, 250, "Magazzino", "lblDesc03"},
    };
    QByteArray record(3643, '\x7f');
    for (const Field& f : fields) kvtest::putField(record, f.offset, f.capacity, f.bytes, '#');
    // The second record's flag is neither "Sì" nor "No".
    QByteArray second = record;
    kvtest::putField(second, 2134, 2, "?", '#');
    kvtest::writeArchive(archive(), std::vector<QByteArray>{record, second});

    form->cmdPrimo->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    for (const Field& f : fields) {
        if (!f.control) continue;
        QWidget* w = form->findChild<QWidget*>(QLatin1String(f.control));
        ASSERT_NE(w, nullptr) << f.control;
        EXPECT_EQ(RecordBinding::text(w), fromCp1252(f.bytes)) << f.control;
    }
    EXPECT_TRUE(form->chkRicontatta->isChecked());
    // A flag that is neither "Sì" nor "No" loads as "No".
    form->cmdAvanti->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_FALSE(form->chkRicontatta->isChecked());
}

TEST_F(FornitoriFormTest, ReContactListShowsTheFlaggedSuppliersPastADamagedRecordAndLoadsOne) {
    store({{{"Ditta", "Zeta"}, {"Ricontatta", "S\u00ec"}, {"Questioni", "reso"}},
           {{"Ditta", "Beta"}, {"Ricontatta", "No"}}});
    kvtest::appendToFile(archive(), QByteArray(3643, '\xff'));
    store({{{"Ditta", "Alfa"}, {"Ricontatta", "S\u00ec"}, {"Titolare", "Anna"}, {"File01", "a.pdf"}}});
    QStringList listed;
    kvtest::answerDialog<TfrmRicontattaFor>(modal, [&](TfrmRicontattaFor* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo Fornitori da ricontattare"));
        listed = kvtest::listedLines(d->lstRecords);
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    QTest::mouseClick(form->cmdRicontatta, Qt::LeftButton);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Alfa")));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("Zeta")));
    EXPECT_TRUE(listed[1].endsWith(QStringLiteral("  reso")));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("4"));
    EXPECT_EQ(form->txtTitolare->text(), QStringLiteral("Anna"));
    EXPECT_EQ(form->lblFile[0]->text(), QStringLiteral("a.pdf"));
    EXPECT_TRUE(form->chkRicontatta->isChecked());
    EXPECT_TRUE(messages.shown.empty());
}

// Only a flag of "Sì" lists a supplier; two equal lines each load their own
// card; an archive ending in a partial record lists nothing and says where.
TEST_F(FornitoriFormTest, ReContactListTakesOnlySiAndEachLineLoadsItsOwnCard) {
    store({{{"Ditta", "Alfa"}, {"Ricontatta", "S\u00ec"}}, {{"Ditta", "Beta"}, {"Ricontatta", "No"}}});
    kvtest::appendToFile(archive(), QByteArray(3643, '\xff'));  // every length byte beyond its field
    store({{{"Ditta", "Gamma"}, {"Ricontatta", "S\u00ec"}, {"Questioni", "listino"}, {"Note", "prima"}},
           {{"Ditta", "Delta"}, {"Ricontatta", "SI"}},
           {{"Ditta", "Gamma"}, {"Ricontatta", "S\u00ec"}, {"Questioni", "listino"}, {"Note", "seconda"}},
           {{"Ditta", "Epsilon"}}});
    for (const auto& [row, position, note] : {std::make_tuple(1, "4", "prima"), std::make_tuple(2, "6", "seconda")}) {
        SCOPED_TRACE(position);
        QStringList listed;
        kvtest::answerDialog<TfrmRicontattaFor>(modal, [&, row = row](TfrmRicontattaFor* d) {
            listed = kvtest::listedLines(d->lstRecords);
            kvtest::doubleClickLine(d->lstRecords, row);
        });
        QTest::mouseClick(form->cmdRicontatta, Qt::LeftButton);
        ASSERT_EQ(listed.size(), 3);
        EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Alfa")));
        EXPECT_EQ(listed[1], listed[2]);
        EXPECT_EQ(form->lblPosizione->text(), QLatin1String(position));
        EXPECT_EQ(form->txtNote->text(), QLatin1String(note));
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();

    Record zeta(fornitoriLayout());
    zeta.set(QStringLiteral("Ditta"), QStringLiteral("Zeta"));
    zeta.set(QStringLiteral("Ricontatta"), QString::fromUtf8("S\u00ec"));
    kvtest::appendToFile(archive(), zeta.bytes().left(100));
    kvtest::answerDialog<TfrmRicontattaFor>(modal, [](TfrmRicontattaFor*) { ADD_FAILURE() << "the list opened"; });
    QTest::mouseClick(form->cmdRicontatta, Qt::LeftButton);
    EXPECT_EQ(modal.scripts.size(), 1u);
    modal.scripts.clear();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 8"))) << messages.last().toStdString();
}

TEST_F(FornitoriFormTest, SearchLoadsTheWholeCardAndThePickersCopyTheirFields) {
    store({{{"Ditta", "Ricambi Rossi"},
            {"Titolare", "Mario"},
            {"Recapito", "02 1"},
            {"Ordine", "Telefono"},
            {"Pagamento", "Bonifico"},
            {"Note", "n"}},
           {{"Ditta", "Gomme Verdi"}}});
    const QStringList listed = pick(form->cmdTrova, QStringLiteral("fornitori"), "rossi", 0);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].toStdString(),
              "Ricambi Rossi                   Mario                           Tel. 02 1                  n");
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtPagamento->text(), QStringLiteral("Bonifico"));

    // The article card: firm, contact and ordering terms; its position and other fields stay.
    auto* article = Forms::get<TfrmMagazzino>();
    article->show();
    article->lblPosizione->setText(QStringLiteral("7"));
    article->txtCodice->setText(QStringLiteral("A1"));
    pick(article->impFornitore, QStringLiteral("magazzino"), "rossi", 0);
    EXPECT_EQ(article->txtFornitore->text(), QStringLiteral("Ricambi Rossi"));
    EXPECT_EQ(article->txtRecapiti->text(), QStringLiteral("02 1"));
    EXPECT_EQ(article->txtOrdine->text(), QStringLiteral("Telefono"));
    EXPECT_EQ(article->lblPosizione->text(), QStringLiteral("7"));
    EXPECT_EQ(article->txtCodice->text(), QStringLiteral("A1"));

    // The equipment card: firm, owner, contact and payment terms; a new card stays new.
    auto* equipment = Forms::get<TfrmAttrezzature>();
    equipment->show();
    pick(equipment->impFornitore, QStringLiteral("attrezzature"), "rossi", 0);
    EXPECT_EQ(equipment->txtDitta->text(), QStringLiteral("Ricambi Rossi"));
    EXPECT_EQ(equipment->txtTitolare->text(), QStringLiteral("Mario"));
    EXPECT_EQ(equipment->txtRecapito->text(), QStringLiteral("02 1"));
    EXPECT_EQ(equipment->txtPagamento->text(), QStringLiteral("Bonifico"));
    EXPECT_EQ(equipment->lblPosizione->text(), QString());
    EXPECT_EQ(equipment->txtCodice->text(), QString());
}

TEST_F(FornitoriFormTest, ExportWritesTheSpecifiedHeadersAndTextSurvives) {
    store({{{"Ditta", "Rossi & Figli"},
            {"ComuneRes", "Milano"},
            {"ProvRes", "MI"},
            {"Carta", "4111111111111111"},
            {"Note", "prezzi < listino & \"sconti\""}},
           {{"Ditta", "Verdi"}, {"ComuneRes", "Roma"}}});
    std::vector<QStringList> grid;
    kvtest::answerDialog<TfrmExpFornitori>(modal, [&](TfrmExpFornitori* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta archivio Fornitori in Microsoft Excel"));
        grid = kvtest::gridRows(d->grdRecords);
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[1][5], QStringLiteral("Roma "));  // a town without province, in the grid
    const kvtest::ExportedTable t = kvtest::readExportedTable(file(QStringLiteral("Fornitori.xls")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Riepilogo Fornitori</x:Name>")));
    EXPECT_TRUE(t.raw.contains(
        QStringLiteral("<td style=\"text-align: left; font-weight: bold;\" width=250>Denominazione Ditta</td>")));
    ASSERT_EQ(t.rows.size(), 3u);
    const QStringList headers{"Denominazione Ditta",
                              "Titolare o responsabile",
                              "Recapito preferenziale",
                              "Indirizzo",
                              QString::fromUtf8("Citt\u00e0"),
                              "CAP",
                              QString::fromUtf8("Modalit\u00e0 di pagamento"),
                              "Tel. casa",
                              "Tel. ufficio",
                              "Tel. cellulare",
                              "Fax",
                              "E-mail",
                              "Codice fiscale",
                              "Partita IVA",
                              "Carta di credito n.",
                              "Scadenza",
                              "IBAN",
                              "Articoli forniti",
                              "Offerte e sconti",
                              QString::fromUtf8("Modalit\u00e0 di ordine merce"),
                              "Questioni in sospeso",
                              "Note"};
    EXPECT_EQ(t.rows[0], headers);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("Rossi & Figli"));
    EXPECT_EQ(t.rows[1][4], QStringLiteral("Milano MI"));
    EXPECT_EQ(t.rows[1][14], QStringLiteral("************1111"));
    EXPECT_EQ(t.rows[1][21], QStringLiteral("prezzi < listino & \"sconti\""));
    EXPECT_EQ(t.rows[2][4], QStringLiteral("Roma"));
    EXPECT_FALSE(t.raw.contains(QStringLiteral("4111111111111111")));
}

TEST_F(FornitoriFormTest, PdfHoldsTheCardWithItsCardNumberMasked) {
    form->txtDitta->setText(QStringLiteral("Ricambi Rossi"));
    form->txtComuneRes->setText(QStringLiteral("Milano"));
    form->txtCarta->setText(QStringLiteral("5500000000000004"));
    form->txtNote->setText(QString::fromUtf8("Nota [urgente] citt\u00e0 & co."));
    form->chkRicontatta->setChecked(true);
    const QString path = file(QStringLiteral("Fornitore.pdf"));
    messages.answers = {false};
    QTest::mouseClick(form->cmdPDF, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(shell.opened.empty());
    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s : {"SCHEDA ANAGRAFICA FORNITORE", "Ricambi Rossi", "Milano", "************0004",
                          "Nota [urgente] citt\u00e0 & co.", "Stampa eseguita in data 12/12/2026 alle ore 10:30:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8("Da ricontattare:\\s+S\u00ec"))));
    EXPECT_FALSE(text.contains(QStringLiteral("5500000000000004")));
}

TEST_F(FornitoriFormTest, EmailAndChecksGoWhereTheirFieldsSay) {
    form->txtEmail->setText(QStringLiteral("ordini@example.com"));
    QTest::mouseClick(form->btnEmail, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].toString(), QStringLiteral("mailto:ordini@example.com"));
    struct Case {
        QPushButton* button;
        QLineEdit* field;
        const char* text;
        const char* dialog;
    };
    const Case cases[] = {
        {form->btnCodFisc, form->txtCodFisc, "01234567890", "kv::TfrmPartitaIva"},
        {form->btnCodFisc, form->txtCodFisc, "RSSMRA80A01F205X", "kv::TfrmCodFisc"},
        {form->btnPartitaIva, form->txtPartitaIva, "01234567890", "kv::TfrmPartitaIva"},
        {form->btnCarta, form->txtCarta, "4111111111111111", "kv::TfrmCarta"},
        {form->btnIban, form->txtIban, "IT60X0542811101000000123456", "kv::TfrmIban"},
    };
    for (const Case& c : cases) {
        modal.opened.clear();
        c.field->setText(QLatin1String(c.text));
        modal.scripts.push_back([](QDialog*) { return 0; });
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(c.dialog)}) << c.text;
    }
}
