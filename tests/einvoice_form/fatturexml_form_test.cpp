// The invoice form: filling, saving and loading through the form; numbering and
// the same-number refusal; the totals command; the issuer settings on closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ini_file.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fattura_settings.h"
#include "einvoice/fatturexml.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");

class FattureXmlFormTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QLineEdit* edit(const QString& name) const { return qobject_cast<QLineEdit*>(namedControl(form, name)); }
    void type(const QString& control, const QString& text) {
        QLineEdit* e = edit(control);
        ASSERT_NE(e, nullptr) << control.toStdString();
        e->setFocus();
        QTest::keyClicks(e, text);
    }
    void click(const char* name) {
        QTest::mouseClick(qobject_cast<QPushButton*>(namedControl(form, QLatin1String(name))), Qt::LeftButton);
    }
    // The text stored in field `name` of record k (1-based) of the archive bytes.
    static QString stored(const QByteArray& bytes, int k, const QString& name) {
        const RecordLayout& l = fatturaLayout();
        const RecordLayout::Field& f = l.at(l.require(name));
        const int at = (k - 1) * kFatturaRecordSize + f.offset;
        const int length = static_cast<unsigned char>(bytes.at(at));
        return QString::fromLatin1(bytes.mid(at + 1, length));
    }
    // A record written byte by byte: a length byte and the text of each field.
    static QByteArray rawRecord(const std::vector<std::pair<QString, QString>>& values) {
        QByteArray bytes(kFatturaRecordSize, '\0');
        const RecordLayout& l = fatturaLayout();
        for (const auto& [name, text] : values) {
            const RecordLayout::Field& f = l.at(l.require(name));
            const QByteArray t = text.toLatin1();
            bytes[f.offset] = static_cast<char>(t.size());
            for (int i = 0; i < t.size(); ++i) bytes[f.offset + 1 + i] = t.at(i);
        }
        return bytes;
    }
    TfrmFattureXML* form = nullptr;
};

TEST_F(FattureXmlFormTest, AnInvoiceFilledThroughTheFormIsStoredFieldByField) {
    click("cmdNuovo");
    EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00001"));
    EXPECT_EQ(form->txtData->text(), QStringLiteral("12/12/2026"));
    type("txtDenominazioneDitta", "Officina Bruni & C.");
    type("txtIdCodiceDitta", "01234567890");
    type("txtCodFiscDitta", "01234567890");
    type("txtComuneDitta", "Bologna");
    form->setCodeField(QStringLiteral("ProvDitta"), QStringLiteral("BO - Bologna"));  // as the pick list writes
    form->showSection(2);
    type("txtDenominazioneCliente", "Trasporti Verdi");
    type("txtCapCliente", "41121");
    type("txtProvCliente", "mo");
    kvtest::settle();
    QTest::mouseClick(form->chkCodiceDest, Qt::LeftButton);
    form->showSection(3);
    type("txtQuant01", "2");
    type("txtDescBene01", "Tagliando completo");
    type("txtPrezzoUni01", "85");
    form->txtPercIva[0]->setText(QStringLiteral("22,00"));  // as the rate list writes it
    form->showPage(2);
    type("txtQuant12", "1");
    type("txtDescBene12", "Olio motore");
    type("txtPrezzoUni12", "10,5");
    form->txtPercIva[11]->setText(QStringLiteral("10,00"));
    form->setNature(13, QStringLiteral("N2.2"));
    click("cmdSalva");
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));

    const QByteArray bytes = kvtest::readFile(file(QStringLiteral("Archivio_Fatture.sdi")));
    ASSERT_EQ(bytes.size(), kFatturaRecordSize);
    const std::pair<const char*, const char*> expected[] = {
        {"TipoDocumento", "TD01 - Fattura"},
        {"Numero", "00001"},
        {"Data", "12/12/2026"},
        {"Divisa", "EUR - Euro"},
        {"DenominazioneDitta", "Officina Bruni & C."},
        {"IdCodiceDitta", "01234567890"},
        {"ComuneDitta", "Bologna"},
        {"ProvDitta", "BO - Bologna"},
        {"DenominazioneCliente", "Trasporti Verdi"},
        {"CapCliente", "41121"},
        {"ProvCliente", "MO"},
        {"Quant01", "2,00"},
        {"DescBene01", "Tagliando completo"},
        {"PrezzoUni01", "85,00"},
        {"PercIva01", "22,00"},
        {"Imponibile01", "170,00"},
        {"PrezzoTot01", "207,40"},
        {"Quant12", "1,00"},
        {"DescBene12", "Olio motore"},
        {"PrezzoUni12", "10,50"},
        {"PercIva12", "10,00"},
        {"Imponibile12", "10,50"},
        {"PrezzoTot12", "11,55"},
        {"Esenz13", "N2.2"},
        {"PercIva13", ""},
        {"TotFattura", "218,95"},
        {"AllImponibile", "180,50"},
        {"AllImposta", "38,45"},
        {"optDenominazioneDitta", "No"},
        {"optCognomeDitta", "S\xec"},
        {"chkDenominazioneCliente", "S\xec"},
        {"chkCognomeCliente", "No"},
        {"chkCodiceDest", "S\xec"},
        {"chkPecDest", "No"},
        {"chkSaldata", "No"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(stored(bytes, 1, QLatin1String(name)), QString::fromLatin1(text)) << name;
}

TEST_F(FattureXmlFormTest, AStoredRecordLoadsEveryFieldIntoItsControl) {
    // Every text field holds its own text, cut to its capacity; the flags their states.
    std::vector<std::pair<QString, QString>> values;
    const RecordLayout& l = fatturaLayout();
    int n = 0;
    for (const RecordLayout::Field& f : l.fields()) {
        if (f.name.startsWith(QLatin1String("opt")) || f.name.startsWith(QLatin1String("chk"))) continue;
        const QString text = QStringLiteral("%1%2").arg(++n).arg(f.name);
        values.emplace_back(f.name, text.left(f.capacity));
    }
    const std::pair<const char*, bool> flags[] = {{"optDenominazioneDitta", false},
                                                  {"optCognomeDitta", true},
                                                  {"chkDenominazioneCliente", false},
                                                  {"chkCognomeCliente", true},
                                                  {"chkCodiceDest", true},
                                                  {"chkPecDest", false},
                                                  {"chkSaldata", true}};
    for (const auto& [name, on] : flags)
        values.emplace_back(QLatin1String(name), on ? QStringLiteral("S\u00ec") : QStringLiteral("No"));
    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")), rawRecord(values));

    click("cmdPrimo");
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    for (const auto& [name, text] : values) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = namedControl(form, fatturaControlName(name));
        ASSERT_NE(w, nullptr);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(e->text(), text);
        else if (auto* lab = qobject_cast<QLabel*>(w))
            EXPECT_EQ(lab->text(), text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            EXPECT_EQ(b->isChecked(), text == QStringLiteral("S\u00ec"));
        else
            ADD_FAILURE() << "unexpected control";
    }
}

TEST_F(FattureXmlFormTest, TheLinesAreMadeWhenFirstNeededWithTheirRules) {
    // Opening the form and showing an invoice without lines make no line.
    EXPECT_FALSE(form->txtQuant.made());
    const QByteArray first = rawRecord({{"Numero", "00001"}, {"DenominazioneCliente", "Senza righe"}});
    const QByteArray second = rawRecord({{"Numero", "00002"}, {"Quant37", "2,00"}, {"DescBene37", "Filtro olio"}});
    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")), first + second);
    click("cmdPrimo");
    EXPECT_EQ(form->txtDenominazioneCliente->text(), QStringLiteral("Senza righe"));
    EXPECT_FALSE(form->txtQuant.made());

    // An invoice with lines shows them.
    click("cmdAvanti");
    ASSERT_TRUE(form->txtQuant.made());
    EXPECT_EQ(form->txtQuant[36]->text(), QStringLiteral("2,00"));
    EXPECT_EQ(form->txtDescBene[36]->text(), QStringLiteral("Filtro olio"));
    EXPECT_TRUE(form->txtDescBene[35]->text().isEmpty());

    // The rows carry the base's rules and the form's own: the key filter of an
    // amount, Enter that never moves the focus, the rate list and the change watch.
    form->showSection(3);
    form->showPage(5);
    EXPECT_TRUE(form->txtQuant[49]->isVisible());
    EXPECT_FALSE(form->txtQuant[0]->isVisible());
    form->txtQuant[49]->setFocus();
    QTest::keyClicks(form->txtQuant[49], QStringLiteral("3x"));
    EXPECT_EQ(form->txtQuant[49]->text(), QStringLiteral("3"));
    QTest::keyClick(form->txtQuant[49], Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(form->txtQuant[49]));
    EXPECT_NE(form->txtPercIva[49]->findChild<QAction*>(QStringLiteral("actAliquote50")), nullptr);
    form->txtPrezzoTot[49]->setText(QStringLiteral("1,00"));
    QTest::keyClicks(form->txtPrezzoUni[49], QStringLiteral("5"));
    EXPECT_TRUE(form->txtPrezzoTot[49]->text().isEmpty());
}

TEST_F(FattureXmlFormTest, ANewRateEmptiesTheLineTotalAndTheInvoiceTotal) {
    form->txtPrezzoTot[3]->setText(QStringLiteral("12,20"));
    form->txtEsenz[3]->setText(QStringLiteral("N1"));
    form->lblTotFattura->setText(QStringLiteral("12,20"));
    form->txtPercIva[3]->setText(QStringLiteral("10,00"));  // as the rate list writes it
    EXPECT_TRUE(form->txtPrezzoTot[3]->text().isEmpty());
    EXPECT_TRUE(form->txtEsenz[3]->text().isEmpty());
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("---"));
    // The same rate again changes nothing.
    form->txtPrezzoTot[3]->setText(QStringLiteral("11,00"));
    form->txtPercIva[3]->setText(QStringLiteral("10,00"));
    EXPECT_EQ(form->txtPrezzoTot[3]->text(), QStringLiteral("11,00"));
    // A stored invoice keeps its totals: they are loaded after the rates.
    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")), rawRecord({{"Numero", "00001"},
                                                                               {"Quant01", "1,00"},
                                                                               {"PercIva01", "22,00"},
                                                                               {"PrezzoTot01", "12,20"},
                                                                               {"TotFattura", "12,20"}}));
    click("cmdPrimo");
    EXPECT_EQ(form->txtPrezzoTot[0]->text(), QStringLiteral("12,20"));
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("12,20"));
}

TEST_F(FattureXmlFormTest, NewStopsOnAnUnreadableStartAndLeavesTheFormAsItWas) {
    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")), QByteArray(kFatturaRecordSize, '\0'));
    for (const char* start : {"100000", "12a", "-3"}) {
        SCOPED_TRACE(start);
        messages.clear();
        ASSERT_TRUE(NumerazioneFatture::write(QLatin1String(start)));
        form->txtCausale->setText(QStringLiteral("da tenere"));
        form->txtNumero->setText(QStringLiteral("00004"));
        click("cmdNuovo");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, nextFatturaNumber(QLatin1String(start), 1).message);
        EXPECT_NE(messages.shown[0].text, archiveErrorText());
        EXPECT_EQ(form->txtCausale->text(), QStringLiteral("da tenere"));
        EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00004"));
    }
}

// A start value set near the end starts a new year at 00001: of the sum only its
// last five digits make the number.
TEST_F(FattureXmlFormTest, NewKeepsTheLastFiveDigitsOfTheSum) {
    const QString archive = file(QStringLiteral("Archivio_Fatture.sdi"));
    const struct {
        const char* start;
        int stored;
        const char* number;
    } cases[] = {{"99998", 1, "99999"}, {"99999", 1, "00000"}, {"95001", 5000, "00001"}, {"95001", 5001, "00002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        ASSERT_TRUE(NumerazioneFatture::write(QLatin1String(c.start)));
        // The invoices stored, as a sparse file: only the count matters here.
        kvtest::writeFile(archive, QByteArray());
        ASSERT_TRUE(QFile::resize(archive, qint64(c.stored) * kFatturaRecordSize));
        messages.clear();
        click("cmdNuovo");
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
        EXPECT_EQ(form->txtNumero->text(), QLatin1String(c.number));
    }
}

TEST_F(FattureXmlFormTest, TheSameNumberInTheSameYearIsRefusedAndNothingIsStored) {
    const QString archive = file(QStringLiteral("Archivio_Fatture.sdi"));
    const QString updated =
        QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
    auto fill = [&](const char* number, const char* date, const char* customer) {
        click("cmdNuovo");
        form->txtNumero->setText(QLatin1String(number));
        form->txtData->setText(QLatin1String(date));
        form->txtDenominazioneDitta->setText(QStringLiteral("Officina"));
        form->txtDenominazioneCliente->setText(QLatin1String(customer));
        form->txtQuant[0]->setText(QStringLiteral("1"));
        form->txtDescBene[0]->setText(QStringLiteral("Lavoro"));
        form->txtPrezzoUni[0]->setText(QStringLiteral("10"));
    };
    auto save = [&] {
        messages.clear();
        click("cmdSalva");
        return messages.texts();
    };
    fill("00038", "10/03/2026", "Rossi");
    ASSERT_EQ(save(), QStringList{kInserted});
    const QByteArray first = kvtest::readFile(archive);

    // Another customer's invoice given the same number in the same year, typed with
    // or without its zeros: a refusal naming the stored one, with only OK to press;
    // nothing is stored, the number waits to be corrected.
    const QString refusal = QString::fromUtf8(
        "Attenzione: in archivio è già presente la fattura numero 00038 dell'anno 2026 (scheda 1).\n\r\n\r"
        "Ogni fattura dello stesso anno deve avere un numero diverso.");
    for (const char* typed : {"00038", "38", "038", "0000000038"}) {
        SCOPED_TRACE(typed);
        fill(typed, "20/11/2026", "Bianchi");
        form->showSection(2);
        ASSERT_EQ(save(), QStringList{refusal});
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
        EXPECT_EQ(kvtest::readFile(archive), first);
        EXPECT_TRUE(form->lblPosizione->text().isEmpty());
        EXPECT_TRUE(kvtest::focused(form->txtNumero));
    }

    // A new number is saved.
    form->txtNumero->setText(QStringLiteral("39"));
    ASSERT_EQ(save(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    const QByteArray two = kvtest::readFile(archive);
    ASSERT_EQ(two.size(), 2 * kFatturaRecordSize);

    // The stored invoice 2 given the number of invoice 1 and saved again: refused,
    // record 2 keeps its number.
    form->txtNumero->setText(QStringLiteral("0038"));
    ASSERT_EQ(save(), QStringList{refusal});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_EQ(kvtest::readFile(archive), two);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));

    // Saved again with its own number, in any of its forms, it is stored.
    for (const char* own : {"39", "00039"}) {
        form->txtNumero->setText(QLatin1String(own));
        EXPECT_EQ(save(), QStringList{updated});
        EXPECT_EQ(stored(kvtest::readFile(archive), 2, QStringLiteral("Numero")), QLatin1String(own));
    }

    // The same number in another year is another invoice; saving a stored invoice
    // again does not find itself.
    fill("38", "05/01/2027", "Verdi");
    EXPECT_EQ(save(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(save(), QStringList{updated});
    EXPECT_EQ(QFile(archive).size(), 3 * kFatturaRecordSize);
}

TEST_F(FattureXmlFormTest, TheRequiredFieldsAreCheckedInOrderShowingTheirSection) {
    form->txtTipoDocumento->clear();
    struct Step {
        QLineEdit* field;
        int section;
        QString fill;
    };
    const Step steps[] = {{form->txtTipoDocumento, 1, "TD01 - Fattura"},
                          {form->txtNumero, 1, "1"},
                          {form->txtData, 1, "01/02/2026"},
                          {form->txtDenominazioneDitta, 1, "Ditta"},
                          {form->txtDenominazioneCliente, 2, "Cliente"},
                          {form->txtQuant[0], 3, "1"},
                          {form->txtDescBene[0], 3, "Voce"},
                          {form->txtPrezzoUni[0], 3, "1"}};
    form->showSection(6);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.field->objectName().toStdString());
        messages.clear();
        click("cmdSalva");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_TRUE(kvtest::focused(s.field));
        if (s.section != 1) EXPECT_EQ(form->currentSection(), s.section);
        s.field->setText(s.fill);
    }
    messages.clear();
    click("cmdSalva");
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
}

TEST_F(FattureXmlFormTest, TheTotalsReportAnUnreadableValueByLineAndFieldAndChangeNothing) {
    form->txtQuant[0]->setText(QStringLiteral("1"));
    form->txtPrezzoUni[0]->setText(QStringLiteral("5"));
    form->txtQuant[13]->setText(QStringLiteral("2"));
    form->txtPrezzoUni[13]->setText(QStringLiteral("1,2,3"));
    form->showSection(1);
    EXPECT_FALSE(form->btnCalcolaTotFatturaClick());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("14"))) << messages.shown[0].text.toStdString();
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("---"));
    EXPECT_TRUE(form->txtImponibile[0]->text().isEmpty());
    EXPECT_EQ(form->currentSection(), 3);
    EXPECT_EQ(form->currentPage(), 2);
    EXPECT_TRUE(kvtest::focused(form->txtPrezzoUni[13]));

    form->txtPrezzoUni[13]->setText(QStringLiteral("1,5"));
    messages.clear();
    EXPECT_TRUE(form->btnCalcolaTotFatturaClick());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("8,00"));

    // A sign typed into the price: refused by its line and field, never summed
    // (nor written back as the program's own text).
    form->txtPrezzoUni[13]->setFocus();
    form->txtPrezzoUni[13]->selectAll();
    QTest::keyClicks(form->txtPrezzoUni[13], QStringLiteral("-5"));
    EXPECT_FALSE(form->btnCalcolaTotFatturaClick());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("linea 14 non")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(form->txtPrezzoUni[13]->text(), QStringLiteral("-5"));
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("---"));  // stale since the edit, not computed
    EXPECT_TRUE(kvtest::focused(form->txtPrezzoUni[13]));
    messages.clear();
    EXPECT_FALSE(form->btnCalcolaTotFatturaClick());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FattureXmlFormTest, BrowsingAnEmptyArchiveOrFailingLeavesThePosition) {
    click("cmdUltimo");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("L'archivio non contiene nessuna scheda.")});
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());

    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")),
                      rawRecord({{QStringLiteral("Numero"), QStringLiteral("00001")}}));
    click("cmdPrimo");
    ASSERT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    // The archive becomes unreadable: the invoice and its position stay as shown.
    QFile::remove(file(QStringLiteral("Archivio_Fatture.sdi")));
    QDir(dir.path()).mkdir(QStringLiteral("Archivio_Fatture.sdi"));
    messages.clear();
    click("cmdUltimo");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, archiveErrorText(file(QStringLiteral("Archivio_Fatture.sdi"))));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00001"));
}

TEST_F(FattureXmlFormTest, TheIssuerIsWrittenOnClosingOnlyAfterAnEditOfAnIssuerField) {
    const QString ini = file(QStringLiteral("Dorvessa.ini"));
    // Browsing an old invoice puts its issuer on screen without writing it.
    kvtest::writeFile(file(QStringLiteral("Archivio_Fatture.sdi")),
                      rawRecord({{QStringLiteral("DenominazioneDitta"), QStringLiteral("Vecchia Ditta")}}));
    click("cmdPrimo");
    EXPECT_EQ(form->txtDenominazioneDitta->text(), QStringLiteral("Vecchia Ditta"));
    form->close();
    EXPECT_FALSE(QFile::exists(ini));

    form->show();
    type("txtDenominazioneCliente", "Cliente");
    form->close();
    EXPECT_FALSE(QFile::exists(ini));

    form->show();
    type("txtComuneDitta", "Bologna");
    form->close();
    EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).text(QStringLiteral("ComuneDitta")),
              QStringLiteral("Bologna"));
}

TEST_F(FattureXmlFormTest, ShowingTheFormReadsTheIssuerAndClearsTheInvoice) {
    DittaEmittente::Values v = DittaEmittente::of(IniFile(Dorvessa::file()).read().value());
    v.setText(QStringLiteral("DenominazioneDitta"), QStringLiteral("Officina Rossi"));
    v.denominazioneInXml = false;
    ASSERT_TRUE(DittaEmittente::write(v));
    form->close();
    form->txtCausale->setText(QStringLiteral("vecchia"));
    form->show();
    EXPECT_EQ(form->txtDenominazioneDitta->text(), QStringLiteral("Officina Rossi"));
    EXPECT_TRUE(form->optCognomeDitta->isChecked());
    EXPECT_TRUE(form->txtCausale->text().isEmpty());
    EXPECT_EQ(form->txtTipoDocumento->text(), QStringLiteral("TD01 - Fattura"));
    EXPECT_TRUE(form->chkPecDest->isChecked());
    EXPECT_FALSE(form->chkCodiceDest->isChecked());
    EXPECT_EQ(form->currentSection(), 1);
}

TEST_F(FattureXmlFormTest, TheLinkedBoxesStayOpposite) {
    form->showSection(2);
    kvtest::settle();
    kvtest::settle();
    QTest::mouseClick(form->chkCodiceDest, Qt::LeftButton);
    EXPECT_TRUE(form->chkCodiceDest->isChecked());
    EXPECT_FALSE(form->chkPecDest->isChecked());
    QTest::mouseClick(form->chkCognomeCliente, Qt::LeftButton);
    EXPECT_FALSE(form->chkDenominazioneCliente->isChecked());
}

TEST_F(FattureXmlFormTest, TheLinesShowTenAtATimeOnFivePages) {
    form->showSection(3);
    EXPECT_TRUE(form->txtQuant[0]->isVisible());
    EXPECT_FALSE(form->txtQuant[10]->isVisible());
    click("btnAvanti");
    EXPECT_EQ(form->currentPage(), 2);
    EXPECT_EQ(form->lblScorri->text(), QStringLiteral("-----  Linee da 11 a 20  -----"));
    EXPECT_TRUE(kvtest::focused(form->txtQuant[10]));
    EXPECT_TRUE(form->txtQuant[10]->isVisible());
    EXPECT_FALSE(form->txtQuant[0]->isVisible());
    for (int i = 0; i < 5; ++i) click("btnAvanti");
    EXPECT_EQ(form->currentPage(), 5);
    EXPECT_TRUE(form->txtPrezzoTot[49]->isVisible());
    EXPECT_FALSE(form->btnPaginaAvanti->isEnabled());
}

}  // namespace

namespace {

TEST_F(FattureXmlFormTest, APickIntoAnIssuerFieldIsAnEditOfTheIssuer) {
    form->setCodeField(QStringLiteral("RegimeFiscaleDitta"), QStringLiteral("RF19 - Regime forfettario"));
    form->close();
    EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).text(QStringLiteral("RegimeFiscaleDitta")),
              QStringLiteral("RF19 - Regime forfettario"));
}

}  // namespace

namespace {

TEST_F(FattureXmlFormTest, EachTabShowsItsSectionAndFocusesItsFirstControl) {
    form->showPage(4);
    const std::pair<int, QWidget*> tabs[] = {
        {2, form->txtDenominazioneCliente}, {3, form->txtQuant[0]}, {4, form->btnRiepilogo},
        {5, form->btnControlloDati},        {6, form->txtCausale},  {1, form->txtDenominazioneDitta}};
    for (const auto& [section, focus] : tabs) {
        SCOPED_TRACE(section);
        QTest::mouseClick(form->btnSezione[section - 1], Qt::LeftButton);
        EXPECT_EQ(form->currentSection(), section);
        EXPECT_TRUE(kvtest::focused(focus));
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(form->btnSezione[k - 1]->isChecked(), k == section);
    }
    // The lines' tab opens on their first page; the XML tab proposes the transmitter
    // again, overwriting what was typed.
    EXPECT_EQ(form->currentPage(), 1);
    form->txtCodFiscDitta->setText(QStringLiteral("01234567890"));
    form->txtNumero->setText(QStringLiteral("FT00012"));
    QTest::mouseClick(form->btnSezione[4], Qt::LeftButton);
    EXPECT_EQ(form->txtProgressivo->text(), QStringLiteral("00012"));
    form->txtCodFiscTra->setText(QStringLiteral("XYZ"));
    QTest::mouseClick(form->btnSezione[4], Qt::LeftButton);  // the active tab does nothing
    EXPECT_EQ(form->txtCodFiscTra->text(), QStringLiteral("XYZ"));
    QTest::mouseClick(form->btnSezione[0], Qt::LeftButton);
    QTest::mouseClick(form->btnSezione[4], Qt::LeftButton);
    EXPECT_EQ(form->txtCodFiscTra->text(), QStringLiteral("01234567890"));
}

}  // namespace
