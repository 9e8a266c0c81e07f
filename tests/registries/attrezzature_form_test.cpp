// The equipment card driven as the user drives it: the record it stores and
// loads, the save's checks, the date pick, the revision lists, the total value
// and the print.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "common/archive.h"
#include "common/cp1252.h"
#include "dialogs/calendario.h"
#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "registries/expattrezzature.h"
#include "registries/scadenze.h"
#include "registries/trovaattrezzature.h"
#include "registries/valoretotale.h"
#include "registry_fixtures.h"
#include "support/page_lookup.h"
#include "support/card_messages.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/record_binding.h"

using namespace kv;
using kvtest::kInserted;
using kvtest::UiTest;

namespace {

class AttrezzatureFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmAttrezzature>();
        form->show();
        kvtest::settle();
    }
    QString archive() const { return file(QStringLiteral("Attrezzature.pro")); }
    void store(const std::vector<std::vector<std::pair<const char*, const char*>>>& cards) {
        Archive a(archive(), attrezzatureLayout());
        for (const auto& c : cards) {
            Record r(attrezzatureLayout());
            for (const auto& [name, value] : c) r.set(QLatin1String(name), QString::fromUtf8(value));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    void fillRequired() {
        form->txtCodice->setText(QStringLiteral("PNT-01"));
        form->txtMarca->setText(QStringLiteral("Ponte"));
        form->txtEuro->setText(QStringLiteral("1250"));
        form->txtDataSca->setText(QStringLiteral("20/06/2027"));
        form->txtPreavviso->setText(QStringLiteral("10"));
    }
    TfrmAttrezzature* form = nullptr;
};

}  // namespace

TEST_F(AttrezzatureFormTest, CardWrittenThroughTheFormLiesAtEachFieldsOffset) {
    const RecordLayout& l = attrezzatureLayout();
    const QHash<QString, QString> checked{{"Euro", "1250,50"}, {"DataSca", "01/02/2027"}, {"Preavviso", "999"}};
    QHash<QString, QString> expected;
    for (const RecordLayout::Field& f : l.fields()) {
        if (f.name == QLatin1String("Effettuata")) continue;
        const bool label = QRegularExpression(QStringLiteral("^(File|Desc)\\d\\d$")).match(f.name).hasMatch();
        QWidget* w = form->findChild<QWidget*>((label ? QStringLiteral("lbl") : QStringLiteral("txt")) + f.name);
        ASSERT_NE(w, nullptr) << f.name.toStdString();
        const QString value =
            checked.contains(f.name)
                ? checked[f.name]
                : (f.name.left(4) + QString::fromUtf8("\u00e8") + QString(f.capacity, 'x')).left(f.capacity);
        RecordBinding::setText(w, value);
        expected.insert(f.name, value);
    }
    form->chkEffettuata->setChecked(true);
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    const QByteArray b = kvtest::readFile(archive());
    ASSERT_EQ(b.size(), 3448);
    for (const RecordLayout::Field& f : l.fields()) {
        const QByteArray want =
            f.name == QLatin1String("Effettuata") ? QByteArray("S\xEC", 2) : toCp1252(expected[f.name]);
        EXPECT_EQ(static_cast<unsigned char>(b[f.offset]), want.size()) << f.name.toStdString();
        EXPECT_EQ(b.mid(f.offset + 1, want.size()), want) << f.name.toStdString();
    }
}

TEST_F(AttrezzatureFormTest, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    struct Field {
        int offset;
        int capacity;
        QByteArray bytes;
        const char* control;
    };
    const Field fields[] = {
        {0, 30, "PNT-01", "txtCodice"},
        {31, 50, "Sollevatore", "txtTipologia"},
        {82, 15, "12500,50", "txtEuro"},
        {98, 50, "Ponte a 2 colonne", "txtMarca"},
        {149, 250, "Ponte \x80 3,5 t", "txtDescrizione"},
        {400, 50, "SN 998877", "txtMatricola"},
        {451, 50, "Trifase", "txtAlimentazione"},
        {502, 50, "3 x 4 m", "txtDimensioni"},
        {553, 250, "Tagliandi", "txtUtilizzo"},
        {804, 250, "Fattura 12", "txtDocumento"},
        {1055, 10, "01/03/2020", "txtDataAcq"},
        {1066, 50, "Due anni", "txtGaranzia"},
        {1117, 50, "Sig. Verdi", "txtPersona"},
        {1168, 30, "800 123456", "txtTelAss"},
        {1199, 10, "20/06/2022", "txtDataSca"},
        {1210, 3, "10", "txtPreavviso"},
        {1214, 50, "Officine Bianchi", "txtDitta"},
        {1265, 120, "Luca Bianchi", "txtTitolare"},
        {1386, 50, "02 555", "txtRecapito"},
        {1437, 250, "Rimessa diretta", "txtPagamento"},
        {1688, 250, "Revisione & verifica", "txtNote"},
        {1942, 250, "manuale.pdf", "lblFile01"},
        {2193, 250, "certificato.pdf", "lblFile02"},
        {2444, 250, "foto.jpg", "lblFile03"},
        {2695, 250, "Manuale d'uso", "lblDesc01"},
        {2946, 250, "Certificato CE", "lblDesc02"},
        {3197, 250, "Foto \xE8", "lblDesc03"},
    };
    QByteArray record(3448, '\0');
    for (const Field& f : fields) kvtest::putField(record, f.offset, f.capacity, f.bytes, 'q');
    kvtest::putField(record, 1939, 2, "S\xEC", 'q');
    QByteArray second = record;
    kvtest::putField(second, 1939, 2, "", 'q');  // a flag neither "Sì" nor "No"
    kvtest::writeArchive(archive(), std::vector<QByteArray>{record, second});
    form->cmdPrimo->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    for (const Field& f : fields) {
        QWidget* w = form->findChild<QWidget*>(QLatin1String(f.control));
        ASSERT_NE(w, nullptr) << f.control;
        EXPECT_EQ(RecordBinding::text(w), fromCp1252(f.bytes)) << f.control;
    }
    EXPECT_TRUE(form->chkEffettuata->isChecked());
    form->cmdAvanti->click();
    EXPECT_FALSE(form->chkEffettuata->isChecked());
}

TEST_F(AttrezzatureFormTest, SaveRefusesAValueDateOrNoticeThatCannotBeReadNamingTheField) {
    struct Case {
        const char* control;
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {"txtEuro", "1,2,3", "campo Valore in euro non \u00e8 un numero valido"},
        {"txtDataSca", "31/02/2027", "non \u00e8 una data valida"},
        {"txtDataSca", "oggi", "non \u00e8 una data valida"},
        {"txtPreavviso", "1,5", "una, due o tre cifre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fillRequired();
        auto* field = form->findChild<QLineEdit*>(QLatin1String(c.control));
        field->setText(QLatin1String(c.text));  // as pasted or written by another program
        messages.clear();
        form->cmdSalva->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.warning))) << messages.last().toStdString();
        EXPECT_TRUE(kvtest::focused(field));
        EXPECT_EQ(field->text(), QLatin1String(c.text));
        EXPECT_FALSE(QFile::exists(archive()));
    }
    // A good card: the value and the date stored in their normal forms.
    fillRequired();
    form->txtDataSca->setText(QStringLiteral("5/1/2027"));
    messages.clear();
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    Record r(attrezzatureLayout());
    ASSERT_TRUE(Archive(archive(), attrezzatureLayout()).read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Euro")), QStringLiteral("1250,00"));
    EXPECT_EQ(r.get(QStringLiteral("DataSca")), QStringLiteral("05/01/2027"));
    EXPECT_EQ(r.get(QStringLiteral("Effettuata")), QStringLiteral("No"));
}

TEST_F(AttrezzatureFormTest, TheRevisionDateComesFromTheCalendar) {
    EXPECT_TRUE(form->txtDataSca->isReadOnly());
    kvtest::answerDialog<TfrmCalendario>(modal, [](TfrmCalendario* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("attrezzature_data"));
        d->calAppuntamenti->setSelectedDate(QDate(2027, 3, 9));
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    });
    form->txtDataSca->setFocus();
    QTest::keyClick(form->txtDataSca, Qt::Key_A);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(form->txtDataSca->text(), QStringLiteral("09/03/2027"));
    QTest::keyClick(form->txtDataSca, Qt::Key_Backspace);
    EXPECT_EQ(form->txtDataSca->text(), QString());
    // Enter opens the calendar as well, and leaves the focus in the field.
    kvtest::answerDialog<TfrmCalendario>(modal, [](TfrmCalendario* d) {
        d->calAppuntamenti->setSelectedDate(QDate(2027, 4, 1));
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    });
    QTest::keyClick(form->txtDataSca, Qt::Key_Return);
    EXPECT_EQ(modal.opened, (QStringList{"kv::TfrmCalendario", "kv::TfrmCalendario"}));
    EXPECT_EQ(form->txtDataSca->text(), QStringLiteral("01/04/2027"));
    EXPECT_TRUE(kvtest::focused(form->txtDataSca));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(AttrezzatureFormTest, RevisionListsNameADamagedCardThenShowTheQualifyingCardsOnceItIsCorrected) {
    // Today is 12/12/2026 (the tests' clock).
    store({{{"Codice", "BAD"}, {"DataSca", "31/02/2026"}, {"Preavviso", "5"}, {"Effettuata", "No"}},
           {{"Codice", "DUE"}, {"DataSca", "20/12/2026"}, {"Preavviso", "10"}, {"Effettuata", "No"}},
           {{"Codice", "PAST"}, {"DataSca", "01/12/2026"}, {"Preavviso", "0"}, {"Effettuata", "No"}},
           {{"Codice", "DONE"}, {"DataSca", "01/12/2026"}, {"Preavviso", "0"}, {"Effettuata", "S\u00ec"}},
           {{"Codice", "LATER"}, {"DataSca", "20/12/2026"}, {"Preavviso", "2"}, {"Effettuata", "No"}}});
    QStringList due, overdue;
    kvtest::answerDialog<TfrmScadenze>(modal, [&](TfrmScadenze* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo revisioni in scadenza o scadute"));
        due = kvtest::listedLines(d->lstRecords);
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    kvtest::answerDialog<TfrmScadute>(modal, [&](TfrmScadute* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo revisioni scadute"));
        overdue = kvtest::listedLines(d->lstRecords);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    // The card whose date cannot be read could be the revision overdue: neither
    // list opens without it.
    for (QPushButton* command : {form->cmdScadenze, form->cmdScadute}) {
        messages.clear();
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.scripts.size(), 2u);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
        EXPECT_TRUE(messages.last().contains(QStringLiteral(
            "posizione 1 dell'archivio \"Attrezzature.pro\" (codice BAD) riporta nel campo \"Data prossima revisione\" "
            "un valore non leggibile (\"31/02/2026\")")))
            << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains(listRefusedText()));
    }
    messages.clear();
    Record bad(attrezzatureLayout());
    ASSERT_TRUE(Archive(archive(), attrezzatureLayout()).read(1, bad));
    bad.set(QStringLiteral("DataSca"), QStringLiteral("28/02/2027"));
    ASSERT_EQ(Archive(archive(), attrezzatureLayout()).save(1, bad), 1);

    QTest::mouseClick(form->cmdScadenze, Qt::LeftButton);
    ASSERT_EQ(due.size(), 2);
    EXPECT_TRUE(due[0].startsWith(QStringLiteral("Cod. DUE")));
    EXPECT_TRUE(due[1].startsWith(QStringLiteral("Cod. PAST")));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    QTest::mouseClick(form->cmdScadute, Qt::LeftButton);
    ASSERT_EQ(overdue.size(), 1);
    EXPECT_TRUE(overdue[0].startsWith(QStringLiteral("Cod. PAST")));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(AttrezzatureFormTest, TotalValueNamesTheValueThatIsNoNumberThenSumsTheCorrectedValues) {
    store({{{"Codice", "B"}, {"Euro", "20,20"}},
           {{"Codice", "A"}, {"Euro", "10,10"}, {"TelAss", "800 1"}},
           {{"Codice", "C"}, {"Euro", ""}},
           {{"Codice", "D"}, {"Euro", "1,2,3"}}});
    kvtest::PrintRecorder printer;
    QStringList listed;
    QString total;
    kvtest::answerDialog<TfrmValoreTotale>(modal, [&](TfrmValoreTotale* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Calcolo valore totale attrezzature"));
        listed = kvtest::listedLines(d->lstRecords);
        total = d->lblTotale->text();
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    // A total without the value of D would pass for the whole: none is shown.
    QTest::mouseClick(form->cmdCapitale, Qt::LeftButton);
    EXPECT_EQ(modal.scripts.size(), 1u);
    EXPECT_TRUE(printer.printed.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 4 dell'archivio \"Attrezzature.pro\" (codice D)")));
    EXPECT_TRUE(messages.last().contains(totalRefusedText()));
    messages.clear();
    Record d(attrezzatureLayout());
    ASSERT_TRUE(Archive(archive(), attrezzatureLayout()).read(4, d));
    d.set(QStringLiteral("Euro"), QStringLiteral("0"));
    ASSERT_EQ(Archive(archive(), attrezzatureLayout()).save(4, d), 4);
    QTest::mouseClick(form->cmdCapitale, Qt::LeftButton);
    EXPECT_TRUE(modal.scripts.empty());
    ASSERT_EQ(listed.size(), 3);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Cod. A")));
    EXPECT_TRUE(listed[2].startsWith(QStringLiteral("Cod. D")));
    EXPECT_EQ(total, QString::fromUtf8("\u20ac 30,30"));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_TRUE(kvtest::allTexts(printer.printed[0].pages.pages.front())
                    .contains(QString::fromUtf8("Valore totale attrezzature: \u20ac 30,30")));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtTelAss->text(), QStringLiteral("800 1"));
}

TEST_F(AttrezzatureFormTest, SearchPrintAndExport) {
    store({{{"Codice", "PNT-01"}, {"Marca", "Ponte"}, {"Note", "a < b & c"}},
           {{"Codice", "CMP-2"}, {"Marca", "Compressore"}}});
    kvtest::answerDialog<TfrmTrovaAttrezzature>(modal, [](TfrmTrovaAttrezzature* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("attrezzature"));
        kvtest::typeText(d->criterion(QStringLiteral("txtMarca")), QStringLiteral("compr"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        EXPECT_EQ(d->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 1 schede."));
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));

    kvtest::PrintRecorder printer;
    QTest::mouseClick(form->cmdStampa, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.front();
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA ATTREZZATURA"));
    EXPECT_EQ(p.text(QStringLiteral("txtCampo01")), QStringLiteral("CMP-2"));
    EXPECT_EQ(p.text(QStringLiteral("titCampo06")), QStringLiteral("Matricola:"));
    EXPECT_EQ(p.text(QStringLiteral("titCampo21")), QString());

    kvtest::answerDialog<TfrmExpAttrezzature>(modal, [&](TfrmExpAttrezzature* d) {
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    const kvtest::ExportedTable t = kvtest::readExportedTable(file(QStringLiteral("Attrezzature.xls")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Inventario Attrezzature</x:Name>")));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].size(), 21);
    EXPECT_EQ(t.rows[0][19], QStringLiteral("Revisione effettuata"));
    EXPECT_EQ(t.rows[1][20], QStringLiteral("a < b & c"));
    EXPECT_EQ(t.rows[1][19], QStringLiteral("No"));
    EXPECT_EQ(modal.unexpected, 0);
}
