// The customer card form driven as a user would: field entry, save, navigation,
// duplicate, hints; the archive read back byte by byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "clienti_test_support.h"
#include "common/archive.h"
#include "common/record_layout.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "support/card_messages.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::kEmpty;
using kvtest::kInserted;
using kvtest::kUpdated;
using namespace clientitest;
using kvtest::typeText;

namespace {

class ClientiFormTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        f = Forms::get<TfrmClienti>();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    QString archive() const { return file(QStringLiteral("Clienti.pro")); }
    QByteArray archiveBytes() const { return kvtest::readFile(archive()); }
    QByteArray record(int k) const { return archiveBytes().mid((k - 1) * 3011, 3011); }
    void writeArchive(const std::vector<QByteArray>& records) { kvtest::writeArchive(archive(), records); }
    // A card with surname and name only, stored through the form.
    void saveCard(const QString& cognome, const QString& nome) {
        f->cmdNuovoClick();
        QTest::keyClicks(f->txtCognome, cognome);
        QTest::keyClicks(f->txtNome, nome);
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    }
    QWidget* control(const QString& name) const { return f->findChild<QWidget*>(name); }
    TfrmClienti* f = nullptr;
};

TEST_F(ClientiFormTest, EveryFieldIsStoredAtItsOffsetWithinItsCapacity) {
    // Every field from its control; some longer than their field, some with blanks.
    struct Value {
        const char* field;
        QString text;
        QByteArray stored;
    };
    const QString longMake = QStringLiteral("Marca e modello lunghissimi oltre la capacita del campo 60");
    std::vector<Value> values = {
        {"Cognome", QStringLiteral("  Rossi  "), "Rossi"},
        {"Nome", QStringLiteral("Mario"), "Mario"},
        {"Ditta", QStringLiteral("Officina Rossi srl"), "Officina Rossi srl"},
        {"Sesso", QStringLiteral("M"), "M"},
        {"Recapito", QStringLiteral("333 1234567"), "333 1234567"},
        {"IndirizzoRes", QStringLiteral("Via Roma 1"), "Via Roma 1"},
        {"ProvRes", QStringLiteral("MI"), "MI"},
        {"ComuneRes", QStringLiteral("Milano"), "Milano"},
        {"CapRes", QStringLiteral("20100"), "20100"},
        {"DataNasc", QStringLiteral("01/02/1970"), "01/02/1970"},
        {"ComuneNasc", QString::fromUtf8("Cant\u00f9"), "Cant\xf9"},
        {"ProvNasc", QStringLiteral("CO"), "CO"},
        {"TelCasa", QStringLiteral("02 111"), "02 111"},
        {"TelUff", QStringLiteral("02 222"), "02 222"},
        {"TelCel", QStringLiteral("333 333"), "333 333"},
        {"Pec", QStringLiteral("ROSSI@PEC.EXAMPLE"), "ROSSI@PEC.EXAMPLE"},
        {"Email", QStringLiteral("rossi@example.com"), "rossi@example.com"},
        {"CodFisc", QStringLiteral("RSSMRA70B01F205X"), "RSSMRA70B01F205X"},
        {"Carta", QStringLiteral("4111111111111111"), "4111111111111111"},
        {"ScadeCarta", QStringLiteral("12/2030"), "12/2030"},
        {"PartitaIva", QStringLiteral("12345678903"), "12345678903"},
        {"Iban", QStringLiteral("IT60X0542811101000000123456"), "IT60X0542811101000000123456"},
        {"Veicolo", QStringLiteral("Autovettura"), "Autovettura"},
        // Text set by the program is cut to the field's 50 characters at once, and
        // stored as shown (the blank that ends the cut text is not kept).
        {"Marca", longMake, longMake.left(50).trimmed().toLatin1()},
        {"Colore", QStringLiteral("ZFA12300000123456"), "ZFA12300000123456"},
        {"Immatricolazione", QStringLiteral("03/04/2015"), "03/04/2015"},
        {"Alimentazione", QStringLiteral("Gasolio"), "Gasolio"},
        {"Targa", QStringLiteral("AB123CD"), "AB123CD"},
        {"Questioni", QStringLiteral("Preventivo da richiamare"), "Preventivo da richiamare"},
        {"Note", QString::fromUtf8("Cliente dal 2010 \u20ac [urgente]"), "Cliente dal 2010 \x80 [urgente]"},
        {"CodiceDest", QStringLiteral("ABC1234"), "ABC1234"},
        {"File01", QStringLiteral("patente.pdf"), "patente.pdf"},
        {"Desc03", QStringLiteral("Libretto"), "Libretto"},
    };
    for (const Value& v : values) {
        const QString name = QLatin1String(v.field);
        if (auto* e = f->findChild<QLineEdit*>(QStringLiteral("txt") + name))
            e->setText(v.text);
        else if (auto* c = f->findChild<QComboBox*>(QStringLiteral("txt") + name))
            c->setEditText(v.text);
        else if (auto* l = f->findChild<QLabel*>(QStringLiteral("lbl") + name))
            l->setText(v.text);
        else
            ADD_FAILURE() << v.field;
    }
    f->chkRicontatta->setChecked(true);
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));

    const QByteArray bytes = archiveBytes();
    ASSERT_EQ(bytes.size(), 3011);
    for (const Value& v : values) EXPECT_EQ(rawField(bytes, v.field), v.stored) << v.field;
    EXPECT_EQ(bytes.mid(fieldAt("Ricontatta").offset, 3), QByteArray("\x02S\xec"));
    // Fields not filled are empty; slack bytes are zeros.
    EXPECT_EQ(rawField(bytes, "File02"), QByteArray());
    const clientitest::StoredField& cognome = fieldAt("Cognome");
    EXPECT_EQ(bytes.mid(cognome.offset + 6, cognome.capacity - 5), QByteArray(cognome.capacity - 5, '\0'));
    // The fields keep their texts as typed.
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("  Rossi  "));
    EXPECT_EQ(f->txtMarca->text(), longMake.left(50));
}

TEST_F(ClientiFormTest, AByteBuiltRecordLoadsWithEveryFieldInPlace) {
    RecordBytes first;
    first.set("Cognome", "Primo").set("Nome", "Record").set("Ricontatta", "No");
    RecordBytes r;
    r.set("Cognome", "  Bianchi ")
        .set("Nome", "Anna")
        .set("Ditta", "Bianchi & figli")
        .set("Sesso", "F")
        .set("Recapito", "347 000")
        .set("IndirizzoRes", "Piazza Duomo 2")
        .set("ProvRes", "TO")
        .set("ComuneRes", "Torino")
        .set("CapRes", "10100")
        .set("DataNasc", "05/06/1980")
        .set("ComuneNasc", "Aosta")
        .set("ProvNasc", "AO")
        .set("TelCasa", "011 1")
        .set("TelUff", "011 2")
        .set("TelCel", "347 3")
        .set("Pec", "BIANCHI@PEC.EXAMPLE")
        .set("Email", "anna@example.com")
        .set("CodFisc", "BNCNNA80H45L219Z")
        .set("Carta", "5500000000000004")
        .set("ScadeCarta", "01/2029")
        .set("PartitaIva", "01234567890")
        .set("Iban", "IT02L1234512345123456789012")
        .set("Veicolo", "Furgone")
        .set("Marca", "Fiat Ducato")
        .set("Colore", "ZFA250000")
        .set("Immatricolazione", "2019")
        .set("Alimentazione", "Metano")
        .set("Targa", "CD456EF")
        .set("Questioni", "Garanzia")
        .set("Note", "Citt\xe0 <vecchia>")
        .set("CodiceDest", "XYZ9876")
        .set("Ricontatta", "S\xec")
        .set("File01", "a.pdf")
        .set("File02", "b.jpg")
        .set("File03", "c.txt")
        .set("Desc01", "Documento")
        .set("Desc02", "Foto")
        .set("Desc03", "Appunti");
    writeArchive({first.bytes(), r.bytes()});
    QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("2"));
    const std::pair<const char*, QString> expected[] = {
        {"txtCognome", QStringLiteral("Bianchi")},        {"txtNome", QStringLiteral("Anna")},
        {"txtDitta", QStringLiteral("Bianchi & figli")},  {"txtSesso", QStringLiteral("F")},
        {"txtRecapito", QStringLiteral("347 000")},       {"txtIndirizzoRes", QStringLiteral("Piazza Duomo 2")},
        {"txtComuneRes", QStringLiteral("Torino")},       {"txtCapRes", QStringLiteral("10100")},
        {"txtDataNasc", QStringLiteral("05/06/1980")},    {"txtComuneNasc", QStringLiteral("Aosta")},
        {"txtTelCasa", QStringLiteral("011 1")},          {"txtTelUff", QStringLiteral("011 2")},
        {"txtTelCel", QStringLiteral("347 3")},           {"txtPec", QStringLiteral("BIANCHI@PEC.EXAMPLE")},
        {"txtEmail", QStringLiteral("anna@example.com")}, {"txtCodFisc", QStringLiteral("BNCNNA80H45L219Z")},
        {"txtCarta", QStringLiteral("5500000000000004")}, {"txtScadeCarta", QStringLiteral("01/2029")},
        {"txtPartitaIva", QStringLiteral("01234567890")}, {"txtIban", QStringLiteral("IT02L1234512345123456789012")},
        {"txtVeicolo", QStringLiteral("Furgone")},        {"txtMarca", QStringLiteral("Fiat Ducato")},
        {"txtColore", QStringLiteral("ZFA250000")},       {"txtImmatricolazione", QStringLiteral("2019")},
        {"txtAlimentazione", QStringLiteral("Metano")},   {"txtTarga", QStringLiteral("CD456EF")},
        {"txtQuestioni", QStringLiteral("Garanzia")},     {"txtNote", QString::fromUtf8("Citt\u00e0 <vecchia>")},
        {"txtCodiceDest", QStringLiteral("XYZ9876")},
    };
    for (const auto& e : expected)
        EXPECT_EQ(f->findChild<QLineEdit*>(QLatin1String(e.first))->text(), e.second) << e.first;
    EXPECT_EQ(f->txtProvRes->currentText(), QStringLiteral("TO"));
    EXPECT_EQ(f->txtProvNasc->currentText(), QStringLiteral("AO"));
    EXPECT_TRUE(f->chkRicontatta->isChecked());
    const char* files[] = {"a.pdf", "b.jpg", "c.txt"};
    const char* descs[] = {"Documento", "Foto", "Appunti"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->lblFile[static_cast<size_t>(i)]->text(), QLatin1String(files[i]));
        EXPECT_EQ(f->lblDesc[static_cast<size_t>(i)]->text(), QLatin1String(descs[i]));
    }
    // Record 1 says "No": the check box follows.
    QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
    EXPECT_FALSE(f->chkRicontatta->isChecked());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiFormTest, SaveChecksAndAppendsOrUpdates) {
    // Surname missing (blanks only), then name missing.
    QTest::keyClicks(f->txtCognome, QStringLiteral("   "));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(
        messages.last(),
        QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare il cognome del cliente."));
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Warning);
    EXPECT_TRUE(kvtest::focused(f->txtCognome));
    f->txtCognome->setText(QStringLiteral("Rossi"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.last(),
              QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome del cliente."));
    EXPECT_TRUE(kvtest::focused(f->txtNome));
    EXPECT_FALSE(QFile::exists(archive()));

    // Save on a missing archive creates it and stores record 1 with flag "No".
    QTest::keyClicks(f->txtNome, QStringLiteral("Mario"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kInserted);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(rawField(record(1), "Ricontatta"), QByteArray("No"));
    EXPECT_EQ(rawField(record(1), "Ditta"), QByteArray());

    for (int i = 2; i <= 8; ++i) saveCard(QStringLiteral("Cliente%1").arg(i), QStringLiteral("N"));
    EXPECT_EQ(archiveBytes().size(), 8 * 3011);
    // Update record 7 in place.
    f->lblPosizione->clear();
    for (int i = 0; i < 7; ++i) QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("7"));
    f->txtNote->setText(QStringLiteral("cambiata"));
    messages.clear();
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kUpdated});
    EXPECT_EQ(archiveBytes().size(), 8 * 3011);
    EXPECT_EQ(rawField(record(7), "Note"), QByteArray("cambiata"));
    EXPECT_EQ(rawField(record(7), "Cognome"), QByteArray("Cliente7"));
}

TEST_F(ClientiFormTest, NavigationOnEmptyAndFilledArchives) {
    for (QPushButton* b : {f->cmdPrimo, f->cmdIndietro, f->cmdAvanti, f->cmdUltimo})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList(4, kEmpty));
    EXPECT_TRUE(QFile::exists(archive()));

    writeArchive({RecordBytes().set("Cognome", "Uno").bytes(), RecordBytes().set("Cognome", "Due").bytes(),
                  RecordBytes().set("Cognome", "Tre").bytes()});
    messages.clear();
    f->cmdNuovoClick();
    struct Step {
        QPushButton* button;
        const char* cognome;
        const char* pos;
    };
    const Step steps[] = {
        {f->cmdIndietro, "Uno", "1"},  // from a new card: the first
        {f->cmdIndietro, "Uno", "1"},  // on the first: nothing
        {f->cmdAvanti, "Due", "2"},   {f->cmdUltimo, "Tre", "3"}, {f->cmdAvanti, "Tre", "3"},  // on the last: nothing
        {f->cmdIndietro, "Due", "2"}, {f->cmdPrimo, "Uno", "1"},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(f->txtCognome->text(), QLatin1String(s.cognome));
        EXPECT_EQ(f->lblPosizione->text(), QLatin1String(s.pos));
    }
    f->cmdNuovoClick();
    QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiFormTest, AnArchiveThatCannotBeOpenedIsReported) {
    saveCard(QStringLiteral("Rossi"), QStringLiteral("Mario"));
    QFile::remove(archive());
    QDir(dir.path()).mkdir(QStringLiteral("Clienti.pro"));
    messages.clear();
    f->txtNote->setText(QStringLiteral("a video"));
    for (QPushButton* b : {f->cmdPrimo, f->cmdAvanti, f->cmdSalva, f->cmdDuplica}) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{archiveErrorText(archive()), archiveErrorText(archive()),
                                             recordNotSavedText(QStringLiteral("la scheda cliente"), archive()),
                                             archiveErrorText(archive())}));
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Error);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txtNote->text(), QStringLiteral("a video"));
}

TEST_F(ClientiFormTest, DuplicateMakesANewCardWithoutAttachments) {
    QTest::mouseClick(f->cmdDuplica, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QString::fromUtf8("Attenzione: la duplicazione di una scheda pu\u00f2 avvenire soltanto "
                                                 "dopo che questa \u00e8 stata inserita in archivio."));
    EXPECT_FALSE(QFile::exists(archive()));

    f->txtTarga->setText(QStringLiteral("AA111AA"));
    f->lblFile[0]->setText(QStringLiteral("doc.pdf"));
    f->lblDesc[1]->setText(QStringLiteral("descrizione"));
    saveCard(QStringLiteral("Rossi"), QStringLiteral("Mario"));
    f->txtCognome->setText(QStringLiteral("Rossi"));
    f->txtTarga->setText(QStringLiteral("AA111AA"));
    f->lblFile[0]->setText(QStringLiteral("doc.pdf"));
    f->lblPosizione->setText(QStringLiteral("1"));
    messages.clear();
    QTest::mouseClick(f->cmdDuplica, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio.")});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Information);
    EXPECT_EQ(f->lblPosizione->text(), QString());
    EXPECT_EQ(f->lblFile[0]->text(), QString());
    EXPECT_EQ(f->txtTarga->text(), QStringLiteral("AA111AA"));
    EXPECT_TRUE(kvtest::focused(f->txtCognome));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(archiveBytes().size(), 2 * 3011);
}

TEST_F(ClientiFormTest, ShowAndNewClearTheScreen) {
    f->txtCognome->setText(QStringLiteral("x"));
    f->txtProvRes->setCurrentIndex(3);
    f->chkRicontatta->setChecked(true);
    f->lblFile[2]->setText(QStringLiteral("f"));
    f->lblPosizione->setText(QStringLiteral("4"));
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(f->txtCognome->text(), QString());
    EXPECT_EQ(f->txtProvRes->currentIndex(), -1);
    EXPECT_EQ(f->txtProvRes->currentText(), QString());
    EXPECT_FALSE(f->chkRicontatta->isChecked());
    EXPECT_EQ(f->lblFile[2]->text(), QString());
    EXPECT_EQ(f->lblPosizione->text(), QString());
    EXPECT_TRUE(kvtest::focused(f->txtCognome));
    // Closing shows the main menu; showing again starts from a clear screen.
    f->txtNome->setText(QStringLiteral("y"));
    f->close();
    EXPECT_FALSE(f->isVisible());
    f->show();
    EXPECT_EQ(f->txtNome->text(), QString());
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Kavelto 9.0 - Anagrafica Clienti"));
}

TEST_F(ClientiFormTest, EveryFieldHasItsCaption) {
    // The caption beside each field, as the label whose buddy the field is.
    const std::pair<const char*, const char*> captions[] = {
        {"txtCognome", "Cognome:"},
        {"txtNome", "Nome:"},
        {"txtDitta", "Denominazione Ditta:"},
        {"txtSesso", "Sesso:"},
        {"txtRecapito", "Telefono preferenziale:"},
        {"txtIndirizzoRes", "Residente in Via / Piazza e numero civico:"},
        {"txtProvRes", "Prov."},
        {"txtComuneRes", "Comune di residenza:"},
        {"txtCapRes", "CAP:"},
        {"txtDataNasc", "Data di nascita:"},
        {"txtComuneNasc", "Comune di nascita:"},
        {"txtProvNasc", "Prov."},
        {"txtTelCasa", "Tel. casa:"},
        {"txtTelUff", "Tel. ufficio:"},
        {"txtTelCel", "Tel. cellulare:"},
        {"txtPec", "Indirizzo PEC:"},
        {"txtEmail", "E-mail:"},
        {"txtCodFisc", "Codice fiscale:"},
        {"txtCarta", "Carta di credito n."},
        {"txtScadeCarta", "Scadenza:"},
        {"txtPartitaIva", "Partita IVA:"},
        {"txtIban", "IBAN:"},
        {"txtVeicolo", "Tipo veicolo:"},
        {"txtMarca", "Marca e modello:"},
        {"txtColore", "Telaio:"},
        {"txtImmatricolazione", "Data immatricolazione:"},
        {"txtAlimentazione", "Alimentazione:"},
        {"txtTarga", "Targa:"},
        {"txtQuestioni", "Questioni in sospeso:"},
        {"txtNote", "Note:"},
        {"txtCodiceDest", "Codice Destinatario (attribuito da SdI):"},
    };
    const QList<QLabel*> labels = f->findChildren<QLabel*>();
    for (const auto& [field, caption] : captions) {
        QWidget* w = control(QLatin1String(field));
        ASSERT_NE(w, nullptr) << field;
        QStringList texts;
        for (QLabel* l : labels)
            if (l->buddy() == w) texts << l->text();
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(caption)}) << field;
    }
    EXPECT_EQ(f->chkRicontatta->text(), QStringLiteral("Da ricontattare"));
}

TEST_F(ClientiFormTest, TypingIsLimitedToTheFieldCapacity) {
    int edits = 0;
    for (const clientitest::StoredField& s : fieldTable()) {
        auto* e = f->findChild<QLineEdit*>(QStringLiteral("txt") + QLatin1String(s.name));
        if (!e || e->parent() == f->txtProvRes || e->parent() == f->txtProvNasc) continue;
        ++edits;
        e->setFocus();
        QTest::keyClicks(e, QString(s.capacity + 3, QLatin1Char('7')));
        EXPECT_EQ(e->text().size(), s.capacity) << s.name;
    }
    EXPECT_EQ(edits, 29);
    // A longer text set by a pick is cut to the field at once: the card shows what
    // it stores.
    f->txtSesso->setText(QStringLiteral("XYZ"));
    EXPECT_EQ(f->txtSesso->text(), QStringLiteral("X"));
    f->txtMarca->setText(QStringLiteral("  ") + QString(60, QLatin1Char('m')));
    EXPECT_EQ(f->txtMarca->text(), QString(50, QLatin1Char('m')));
    EXPECT_EQ(f->txtProvRes->count(), 112);
    EXPECT_EQ(f->txtProvRes->itemText(0), QStringLiteral("AG"));
    EXPECT_EQ(f->txtProvNasc->itemText(111), QStringLiteral("VV"));
}

TEST_F(ClientiFormTest, KeyFiltersAndTextRules) {
    // Restricted characters: é refused in the surname, accepted in the notes and town of birth.
    typeText(f->txtCognome, QString::fromUtf8("Per\u00e9 & <Co>/\u00a3"));
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Per  Co"));
    typeText(f->txtNote, QString::fromUtf8("caff\u00e8 & co"));
    EXPECT_EQ(f->txtNote->text(), QString::fromUtf8("caff\u00e8 & co"));
    typeText(f->txtComuneNasc, QString::fromUtf8("Cant\u00f9"));
    EXPECT_EQ(f->txtComuneNasc->text(), QString::fromUtf8("Cant\u00f9"));
    // The degree sign: accepted in the recipient code, refused in the plate.
    typeText(f->txtCodiceDest, QString::fromUtf8("a\u00b0"));
    EXPECT_EQ(f->txtCodiceDest->text(), QString::fromUtf8("A\u00b0"));
    // Plate: typed a, b, blank, 1, 2 gives AB12 (the blank at the end goes at once).
    typeText(f->txtTarga, QString::fromUtf8("ab 12\u00b0"));
    EXPECT_EQ(f->txtTarga->text(), QStringLiteral("AB12"));
    // Digits only in the postcode: letters and blanks are refused; editing and caret keys work.
    typeText(f->txtCapRes, QStringLiteral("2a0 1"));
    EXPECT_EQ(f->txtCapRes->text(), QStringLiteral("201"));
    QTest::keyClick(f->txtCapRes, Qt::Key_Home);
    QTest::keyClick(f->txtCapRes, Qt::Key_Right);
    QTest::keyClick(f->txtCapRes, Qt::Key_Backspace);
    EXPECT_EQ(f->txtCapRes->text(), QStringLiteral("01"));
    QTest::keyClick(f->txtCapRes, Qt::Key_End);
    QTest::keyClick(f->txtCapRes, Qt::Key_Left);
    QTest::keyClick(f->txtCapRes, Qt::Key_Delete);
    EXPECT_EQ(f->txtCapRes->text(), QStringLiteral("0"));
    // Sex: upper case after each key.
    QTest::keyClicks(f->txtSesso, QStringLiteral("f"));
    EXPECT_EQ(f->txtSesso->text(), QStringLiteral("F"));
    // Province combo: upper case while typing; leaving trims and upper-cases.
    QTest::keyClicks(f->txtProvRes, QStringLiteral("rm"));
    EXPECT_EQ(f->txtProvRes->currentText(), QStringLiteral("RM"));
    f->txtProvNasc->setEditText(QStringLiteral(" mi "));
    f->txtProvNasc->setFocus();
    f->txtTelCasa->setFocus();
    EXPECT_EQ(f->txtProvNasc->currentText(), QStringLiteral("MI"));
    // Focus on a combo forgets its selected item, not its text.
    f->txtProvRes->setCurrentIndex(5);
    f->txtProvRes->setFocus();
    EXPECT_EQ(f->txtProvRes->currentIndex(), -1);
    EXPECT_EQ(f->txtProvRes->currentText(), QStringLiteral("AQ"));
    // E-mail: trimmed after each key and on leaving.
    f->txtEmail->setFocus();
    QTest::keyClicks(f->txtEmail, QStringLiteral(" a@b.it "));
    EXPECT_EQ(f->txtEmail->text(), QStringLiteral("a@b.it"));
}

TEST_F(ClientiFormTest, AFlagThatIsNeitherYesNorNoLoadsAndSavesAsNo) {
    RecordBytes ticked;
    ticked.set("Cognome", "Primo").set("Nome", "Uno").set("Ricontatta", "S\xec");
    RecordBytes empty;
    empty.set("Cognome", "Secondo").set("Nome", "Due");  // no text
    RecordBytes other;
    other.set("Cognome", "Terzo").set("Nome", "Tre").set("Ricontatta", "si");
    writeArchive({ticked.bytes(), empty.bytes(), ticked.bytes(), other.bytes()});
    QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
    ASSERT_TRUE(f->chkRicontatta->isChecked());
    QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Secondo"));
    EXPECT_FALSE(f->chkRicontatta->isChecked());
    // The next save stores "No", never the tick of the card shown before.
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kUpdated});
    EXPECT_EQ(rawField(record(2), "Ricontatta"), QByteArray("No"));
    QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    ASSERT_TRUE(f->chkRicontatta->isChecked());
    QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Terzo"));
    EXPECT_FALSE(f->chkRicontatta->isChecked());
}

TEST_F(ClientiFormTest, ProvinceCombosKeepWhatIsTyped) {
    // "r" begins "RA", "RC", ...: it stays "R", on screen and in the archive.
    f->txtProvRes->setFocus();
    QTest::keyClicks(f->txtProvRes, QStringLiteral("r"));
    EXPECT_EQ(f->txtProvRes->currentText(), QStringLiteral("R"));
    QTest::keyClick(f->txtProvRes, Qt::Key_Return);
    EXPECT_EQ(f->txtProvRes->currentText(), QStringLiteral("R"));
    f->txtProvNasc->setFocus();
    QTest::keyClicks(f->txtProvNasc, QStringLiteral("m"));
    f->txtTelCasa->setFocus();
    EXPECT_EQ(f->txtProvNasc->currentText(), QStringLiteral("M"));
    f->txtCognome->setText(QStringLiteral("Rossi"));
    f->txtNome->setText(QStringLiteral("Mario"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(rawField(record(1), "ProvRes"), QByteArray("R"));
    EXPECT_EQ(rawField(record(1), "ProvNasc"), QByteArray("M"));
}

TEST_F(ClientiFormTest, RefusedCharactersAreNamedInTheStatusText) {
    struct Case {
        const char* field;
        const char* typed;
        const char* left;
        const char* status;
    };
    const Case cases[] = {
        {"txtCognome", "Societ\u00e0", "Societ", "Carattere non ammesso: \u00e0"},
        {"txtTarga", "205/55", "20555", "Carattere non ammesso: /"},
        {"txtCapRes", "20a1", "201", "Carattere non ammesso: a"},
        {"txtPartitaIva", "12 3", "123", "Carattere non ammesso: spazio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto* e = f->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(e, nullptr);
        f->panInfo->clear();
        e->setFocus();
        typeText(e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(f->panInfo->text(), QString::fromUtf8(c.status));
    }
    // Characters that pass say nothing.
    f->panInfo->clear();
    typeText(f->txtNote, QString::fromUtf8("Societ\u00e0 205/55"));
    EXPECT_EQ(f->panInfo->text(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiFormTest, CharactersOutsideWindows1252AreRefusedSoTheCardShowsWhatItStores) {
    // Typed: refused one by one, each named as it is typed.
    f->txtCognome->setFocus();
    typeText(f->txtCognome, QString::fromUtf8("\u0418"));
    EXPECT_EQ(f->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \u0418 U+0418"));
    typeText(f->txtCognome, QString::fromUtf8("\u0432\u0430\u043d"));
    EXPECT_EQ(f->txtCognome->text(), QString());
    EXPECT_EQ(f->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \u043d U+043D"));
    // Pasted: the rest of the text stays, trimmed as a paste is; a character outside
    // the basic plane is named whole.
    f->txtNome->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("\u0418\u0432\u0430\u043d Mario \U0001F600\u0152"));
    QTest::keyClick(f->txtNome, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtNome->text(), QString::fromUtf8("Mario \u0152"));
    EXPECT_EQ(
        f->panInfo->text(),
        QString::fromUtf8(
            "Caratteri non ammessi: \u0418 U+0418, \u0432 U+0432, \u0430 U+0430, \u043d U+043D, \U0001F600 U+1F600"));
    f->txtNote->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("a\U0001F600b"));
    QTest::keyClick(f->txtNote, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtNote->text(), QStringLiteral("ab"));
    EXPECT_EQ(f->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \U0001F600 U+1F600"));
    // The combos too.
    f->txtProvRes->setFocus();
    typeText(f->txtProvRes, QString::fromUtf8("\u0436"));
    EXPECT_EQ(f->txtProvRes->currentText(), QString());
    // What is stored is what was shown.
    typeText(f->txtCognome, QStringLiteral("Rossi"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(rawField(record(1), "Cognome"), QByteArray("Rossi"));
    EXPECT_EQ(rawField(record(1), "Nome"), QByteArray("Mario \x8c"));
    EXPECT_EQ(rawField(record(1), "Note"), QByteArray("ab"));
}

TEST_F(ClientiFormTest, EnterFollowsTheChainAndTheHighlightFollowsTheFocus) {
    const std::vector<QWidget*> chain = f->entryFields();
    ASSERT_EQ(chain.size(), 31u);
    chain.front()->setFocus();
    for (size_t i = 0; i < chain.size(); ++i) {
        QWidget* cur = chain[i];
        ASSERT_TRUE(kvtest::focused(cur)) << cur->objectName().toStdString();
        auto* eff = f->findChild<QFrame*>(QStringLiteral("eff") + cur->objectName().mid(3));
        ASSERT_NE(eff, nullptr) << cur->objectName().toStdString();
        EXPECT_TRUE(eff->isVisible());
        QTest::keyClick(cur, Qt::Key_Return);
        EXPECT_FALSE(eff->isVisible());
    }
    // After the recipient code the chain is back at the surname.
    EXPECT_TRUE(kvtest::focused(f->txtCognome));
    EXPECT_EQ(chain.back(), f->txtCodiceDest);
}

TEST_F(ClientiFormTest, HintsFollowTheMouse) {
    EXPECT_EQ(f->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    QTest::mouseMove(f->cmdSalva);
    EXPECT_EQ(f->panInfo->text(), QStringLiteral("Salva la scheda corrente in archivio."));
    QTest::mouseMove(f->chkRicontatta);
    EXPECT_EQ(f->panInfo->text(),
              QString::fromUtf8("Annota che il cliente \u00e8 da ricontattare per questioni in sospeso."));
    QTest::mouseMove(f->impAutomezzo);
    EXPECT_EQ(f->panInfo->text(), QStringLiteral("Importa i dati dal parco automezzi."));
    // An entry field leaves the hint alone; the form's background empties it.
    QTest::mouseMove(f->txtNote);
    EXPECT_EQ(f->panInfo->text(), QStringLiteral("Importa i dati dal parco automezzi."));
    QTest::mouseMove(f, QPoint(2, f->height() / 2));
    EXPECT_EQ(f->panInfo->text(), QString());
}

TEST_F(ClientiFormTest, EmailButtonOpensAMailtoLink) {
    f->txtEmail->setText(QStringLiteral(" mario.rossi@example.com "));
    QTest::mouseClick(f->btnEmail, Qt::LeftButton);
    f->txtEmail->clear();
    QTest::mouseClick(f->btnEmail, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0].toString(), QStringLiteral("mailto:mario.rossi@example.com"));
    EXPECT_EQ(shell.opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(shell.opened[1].path(), QString());
}

TEST_F(ClientiFormTest, CheckButtonsOpenTheirDialogsWithTheTrimmedField) {
    struct Case {
        QPushButton* button;
        QLineEdit* field;
        QString text;
        const char* dialog;
        const char* edit;
    };
    const Case cases[] = {
        {f->btnCodFisc, f->txtCodFisc, QString(), "kv::TfrmCodFisc", "txtCodFisc"},
        {f->btnCodFisc, f->txtCodFisc, QStringLiteral(" RSSMRA80A01H501U "), "kv::TfrmCodFisc", "txtCodFisc"},
        {f->btnCodFisc, f->txtCodFisc, QStringLiteral("12345678903"), "kv::TfrmPartitaIva", "txtPartitaIva"},
        {f->btnPartitaIva, f->txtPartitaIva, QStringLiteral("12345678903 "), "kv::TfrmPartitaIva", "txtPartitaIva"},
        {f->btnCarta, f->txtCarta, QStringLiteral("4111111111111111"), "kv::TfrmCarta", "txtNumero"},
        {f->btnIban, f->txtIban, QStringLiteral("IT60X0542811101000000123456"), "kv::TfrmIban", "txtIban"},
    };
    for (const Case& c : cases) {
        c.field->setText(c.text);
        QString shown;
        modal.scripts.push_back([&](QDialog* d) {
            if (auto* e = d->findChild<QLineEdit*>(QLatin1String(c.edit))) shown = e->text();
            return 0;
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_FALSE(modal.opened.isEmpty());
        EXPECT_EQ(modal.opened.back(), QLatin1String(c.dialog)) << c.text.toStdString();
        EXPECT_EQ(shown, c.text.trimmed()) << c.dialog;
    }
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClientiFormTest, AttachmentsComeBackFromTheDialogAndAreStoredWithTheCard) {
    f->lblFile[0]->setText(QStringLiteral(" vecchio.pdf "));
    f->lblDesc[0]->setText(QStringLiteral("Vecchio"));
    QString prefilled;
    modal.scripts.push_back([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblMemory"))->text(), QStringLiteral("clienti"));
        prefilled = d->findChild<QLineEdit*>(QStringLiteral("txtFile01"))->text();
        d->findChild<QLineEdit*>(QStringLiteral("txtFile02"))->setText(QStringLiteral("patente.jpg"));
        d->findChild<QLineEdit*>(QStringLiteral("txtDesc02"))->setText(QStringLiteral("Patente"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnApplica")), Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(f->cmdFile, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmAllegaCartella")});
    EXPECT_EQ(prefilled, QStringLiteral("vecchio.pdf"));
    EXPECT_EQ(f->lblFile[1]->text(), QStringLiteral("patente.jpg"));
    EXPECT_EQ(f->lblDesc[1]->text(), QStringLiteral("Patente"));
    f->txtCognome->setText(QStringLiteral("Rossi"));
    f->txtNome->setText(QStringLiteral("Mario"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    const QByteArray r = record(1);
    EXPECT_EQ(rawField(r, "File01"), QByteArray("vecchio.pdf"));
    EXPECT_EQ(rawField(r, "File02"), QByteArray("patente.jpg"));
    EXPECT_EQ(rawField(r, "Desc02"), QByteArray("Patente"));
}

}  // namespace
