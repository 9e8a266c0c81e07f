#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/archive.h"
#include "app/avvio.h"
#include "common/cp1252.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "support/card_messages.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::kEmpty;
using kvtest::kInserted;
using kvtest::kUpdated;
using kvtest::UiTest;

namespace {

class FlottaFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFlotta>();
        form->show();
        kvtest::settle();
    }
    QString archive() const { return file(QStringLiteral("Flotta_Automezzi.pro")); }
    QByteArray bytes() const { return kvtest::readFile(archive()); }
    QWidget* control(const char* name) const { return form->findChild<QWidget*>(QLatin1String(name)); }
    static QString textOf(QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        return QString();
    }
    static void setTextOf(QWidget* w, const QString& t) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(t);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(t);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(t);
    }
    // Stores `n` cards through the form, with the given plates.
    void storeCards(const QStringList& plates) {
        for (const QString& p : plates) {
            form->cmdNuovo->click();
            form->txtVeicolo->setEditText(QStringLiteral("Autovettura"));
            form->txtMarca->setText(QStringLiteral("Fiat"));
            form->txtModello->setText(QStringLiteral("Punto"));
            form->txtTarga->setText(p);
            form->cmdSalva->click();
        }
        messages.clear();
    }
    void type(QWidget* w, const QString& text) {
        w->setFocus();
        kvtest::typeText(w, text);
    }
    TfrmFlotta* form = nullptr;
};

}  // namespace

TEST_F(FlottaFormTest, CardWrittenThroughTheFormLiesAtEachFieldsOffset) {
    const RecordLayout& l = flottaLayout();
    // Every text control and attachment label gets a text of exactly its field's
    // capacity, with a letter outside ASCII, so cuts and the code page show.
    QHash<QString, QString> expected;
    for (int i = 0; i < l.fieldCount(); ++i) {
        const auto& f = l.at(i);
        if (f.name == QLatin1String("Disponibile")) continue;
        const QString prefix = f.name.startsWith(QLatin1String("File")) || f.name.startsWith(QLatin1String("Desc"))
                                   ? QStringLiteral("lbl")
                                   : QStringLiteral("txt");
        QWidget* w = form->findChild<QWidget*>(prefix + f.name);
        ASSERT_NE(w, nullptr) << f.name.toStdString();
        // Km per litre holds digits only: the save refuses any other text.
        const QString value =
            f.name == QLatin1String("Litro")
                ? QString(f.capacity, QLatin1Char('7'))
                : (f.name.left(6) + QString::fromUtf8("\u00e8-") + QString(f.capacity, QLatin1Char('x')))
                      .left(f.capacity);
        setTextOf(w, value);
        expected.insert(f.name, value);
    }
    // Labels are not limited: a longer attachment name is cut when stored.
    form->lblDesc[2]->setText(QString(300, QLatin1Char('d')));
    expected[QStringLiteral("Desc03")] = QString(250, QLatin1Char('d'));
    form->chkDisponibile->setChecked(true);

    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));

    const QByteArray b = bytes();
    ASSERT_EQ(b.size(), 3635);
    for (int i = 0; i < l.fieldCount(); ++i) {
        const auto& f = l.at(i);
        const QByteArray want =
            f.name == QLatin1String("Disponibile") ? QByteArray("S\xEC", 2) : toCp1252(expected[f.name]);
        EXPECT_EQ(static_cast<unsigned char>(b[f.offset]), want.size()) << f.name.toStdString();
        EXPECT_EQ(b.mid(f.offset + 1, want.size()), want) << f.name.toStdString();
        // Slack after the text is zeros.
        EXPECT_EQ(b.mid(f.offset + 1 + want.size(), f.capacity - want.size()),
                  QByteArray(f.capacity - want.size(), '\0'))
            << f.name.toStdString();
    }
}

TEST_F(FlottaFormTest, FixtureRecordLoadsEveryFieldInPlace) {
    copyFixture(QStringLiteral("flotta/Flotta_Automezzi.pro"));
    form->cmdPrimo->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    struct Case {
        const char* control;
        const char* text;
    };
    const Case cases[] = {
        {"txtVeicolo", "Autovettura"},
        {"txtMarca", "Fiat"},
        {"txtModello", "Panda 4x4"},
        {"txtColore", "Blu notte"},
        {"txtAlimentazione", "Benzina"},
        {"txtTarga", "AB123CD"},
        {"txtImpianti", "Climatizzatore & autoradio <DAB>"},
        {"txtTelaio", "ZFA16900000123456"},
        {"txtImmatricolazione", "15/03/2019"},
        {"txtCilindrata", "1242"},
        {"txtCavalli", "51 kW"},
        {"txtDataAcq", "20/04/2019"},
        {"txtPrezzoAcq", "14.500,00"},
        {"txtTelepass", "TP-778899"},
        {"txtPosti", "5"},
        {"txtPeso", "1,5"},
        {"txtViacard", "VC 123"},
        {"txtLitro", "18"},
        {"txtUso", "Trasporto persone"},
        {"txtPneumatici", "175/65 R14 82T"},
        {"txtAssi", "2"},
        {"txtAmbientale", "Euro 6"},
        {"txtOfficina", "Libretto n. 998877 - CdP n. 112233"},
        {"txtCompagnia", "Assicurazioni Esempio"},
        {"txtIncidenti", "Urto posteriore nel 2021"},
        {"txtStato", "Buono"},
        {"txtConducente", "Rossi Mario"},
        {"txtCodFisc", "RSSMRA80A01H501U"},
        {"txtRecapito", "333 1234567"},
        {"txtNote", "Tagliando a 30.000 km, vettura ben tenuta \u00e8 perfetta \u20ac"},
        {"lblFile01", "libretto.pdf"},
        {"lblFile02", "polizza.pdf"},
        {"lblFile03", "foto.jpg"},
        {"lblDesc01", "Libretto di circolazione"},
        {"lblDesc02", "Polizza RCA"},
        {"lblDesc03", "Foto fiancata"},
    };
    for (const auto& c : cases) {
        QWidget* w = control(c.control);
        ASSERT_NE(w, nullptr) << c.control;
        EXPECT_EQ(textOf(w), QString::fromUtf8(c.text)) << c.control;
    }
    EXPECT_TRUE(form->chkDisponibile->isChecked());

    // Record 2: a type outside the list, a flag with no text (read as "No", never
    // the tick of the card shown before) and a length byte beyond its field's
    // capacity (read as the capacity).
    form->cmdAvanti->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtVeicolo->currentText(), QStringLiteral("Quad"));
    EXPECT_FALSE(form->chkDisponibile->isChecked());
    EXPECT_EQ(form->txtTarga->text(), QString(30, QLatin1Char('X')));
    EXPECT_EQ(form->txtNote->text(), QString());
    EXPECT_EQ(form->lblFile[0]->text(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FlottaFormTest, SaveChecksTheRequiredFieldsInOrder) {
    struct Case {
        const char* veicolo;
        const char* marca;
        const char* modello;
        const char* targa;
        const char* warning;
        const char* focus;
    };
    const Case cases[] = {
        {"", "", "Punto", "AB1", "Attenzione: per salvare la scheda \u00e8 necessario indicare il tipo di veicolo.",
         "txtVeicolo"},
        {"Autocarro", "  ", "Punto", "AB1",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la marca del veicolo.", "txtMarca"},
        {"Autocarro", "Fiat", "", "AB1",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il modello del veicolo.", "txtModello"},
        {"Autocarro", "Fiat", "Punto", "   ",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la targa del veicolo.", "txtTarga"},
    };
    for (const auto& c : cases) {
        messages.clear();
        form->cmdNuovo->click();
        form->txtVeicolo->setEditText(QString::fromUtf8(c.veicolo));
        form->txtMarca->setText(QString::fromUtf8(c.marca));
        form->txtModello->setText(QString::fromUtf8(c.modello));
        form->txtTarga->setText(QString::fromUtf8(c.targa));
        form->txtNote->setFocus();
        form->cmdSalva->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.warning)}) << c.focus;
        EXPECT_EQ(messages.shown.front().kind, Messages::Kind::Warning);
        EXPECT_TRUE(kvtest::focused(control(c.focus))) << c.focus;
        EXPECT_FALSE(QFile::exists(archive()));
        EXPECT_EQ(form->lblPosizione->text(), QString());
    }
}

TEST_F(FlottaFormTest, FirstSaveCreatesTheArchiveThenUpdatesInPlace) {
    form->txtVeicolo->setEditText(QStringLiteral("Autocarro"));
    form->txtMarca->setText(QStringLiteral("  Iveco "));
    form->txtModello->setText(QStringLiteral("Daily"));
    form->txtTarga->setText(QStringLiteral("CD456EF"));
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Information);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("  Iveco "));  // the screen keeps what was typed
    QByteArray b = bytes();
    EXPECT_EQ(b.mid(51, 6), QByteArray("\x05Iveco", 6));
    EXPECT_EQ(b.mid(1875, 3), QByteArray("\x02No", 3));

    form->chkDisponibile->setChecked(true);
    form->cmdSalva->click();
    EXPECT_EQ(messages.last(), kUpdated);
    b = bytes();
    EXPECT_EQ(b.size(), 3635);
    EXPECT_EQ(b.mid(1875, 3), QByteArray("\x02\x53\xEC", 3));
}

TEST_F(FlottaFormTest, SavingCardThreeRewritesOnlyItsBytes) {
    storeCards({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")});
    const QByteArray before = bytes();
    form->cmdPrimo->click();
    form->cmdAvanti->click();
    form->cmdAvanti->click();
    ASSERT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    form->txtNote->setText(QStringLiteral("aggiornata"));
    form->cmdSalva->click();
    EXPECT_EQ(messages.last(), kUpdated);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    const QByteArray after = bytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(7270), before.left(7270));
    EXPECT_EQ(after.mid(10905), before.mid(10905));
    EXPECT_NE(after.mid(7270, 3635), before.mid(7270, 3635));
    EXPECT_EQ(after.mid(7270 + 1878, 11), QByteArray("\x0A"
                                                     "aggiornata"));
}

TEST_F(FlottaFormTest, NavigationFollowsThePosition) {
    storeCards({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    form->cmdNuovo->click();
    struct Step {
        QPushButton* cmd;
        const char* pos;
    };
    const Step steps[] = {
        {form->cmdAvanti, "1"},   {form->cmdAvanti, "2"},   {form->cmdAvanti, "3"},
        {form->cmdAvanti, "3"},   {form->cmdIndietro, "2"}, {form->cmdIndietro, "1"},
        {form->cmdIndietro, "1"}, {form->cmdUltimo, "3"},   {form->cmdPrimo, "1"},
    };
    for (const auto& s : steps) {
        s.cmd->click();
        EXPECT_EQ(form->lblPosizione->text(), QString::fromLatin1(s.pos)) << s.cmd->objectName().toStdString();
        EXPECT_EQ(form->txtTarga->text(), QStringLiteral("A") + QString::fromLatin1(s.pos));
    }
    form->cmdNuovo->click();
    form->cmdIndietro->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FlottaFormTest, EmptyOrMissingArchiveIsCreatedAndReported) {
    for (QPushButton* cmd : {form->cmdPrimo, form->cmdIndietro, form->cmdAvanti, form->cmdUltimo}) {
        messages.clear();
        QFile::remove(archive());
        cmd->click();
        EXPECT_EQ(messages.texts(), QStringList{kEmpty}) << cmd->objectName().toStdString();
        EXPECT_EQ(messages.shown.front().kind, Messages::Kind::Information);
        EXPECT_TRUE(QFile::exists(archive()));
        EXPECT_EQ(QFileInfo(archive()).size(), 0);
    }
}

TEST_F(FlottaFormTest, DuplicateMakesANewCardWithTheSameData) {
    form->cmdDuplica->click();
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(
                                    "Attenzione: la duplicazione di una scheda pu\u00f2 avvenire soltanto dopo che "
                                    "questa \u00e8 stata inserita in archivio.")});
    messages.clear();

    storeCards({QStringLiteral("A1"), QStringLiteral("A2")});
    form->cmdUltimo->click();
    form->lblFile[0]->setText(QStringLiteral("doc.pdf"));
    form->lblDesc[0]->setText(QStringLiteral("documento"));
    form->txtTarga->setFocus();
    form->cmdDuplica->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio.")});
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_EQ(form->lblFile[0]->text(), QString());
    EXPECT_EQ(form->lblDesc[0]->text(), QString());
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("A2"));
    EXPECT_TRUE(kvtest::focused(form->txtVeicolo));
    form->cmdSalva->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    Archive a(archive(), flottaLayout());
    Record r(flottaLayout());
    ASSERT_TRUE(a.read(3, r));
    EXPECT_EQ(r.get(QStringLiteral("Targa")), QStringLiteral("A2"));
}

TEST_F(FlottaFormTest, ArchiveFailureLeavesTheCardAsItWas) {
    storeCards({QStringLiteral("A1")});
    form->cmdPrimo->click();
    form->txtNote->setText(QStringLiteral("a video"));
    form->lblFile[0]->setText(QStringLiteral("doc.pdf"));
    QFile::remove(archive());
    QDir(dir.path()).mkdir(QStringLiteral("Flotta_Automezzi.pro"));
    for (QPushButton* cmd : {form->cmdAvanti, form->cmdUltimo, form->cmdSalva, form->cmdDuplica}) {
        messages.clear();
        cmd->click();
        const QString expected = cmd == form->cmdSalva
                                     ? recordNotSavedText(QStringLiteral("la scheda automezzo"), archive())
                                     : archiveErrorText(archive());
        EXPECT_EQ(messages.texts(), QStringList{expected}) << cmd->objectName().toStdString();
        EXPECT_EQ(messages.shown.front().kind, Messages::Kind::Error);
        EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
        EXPECT_EQ(form->txtNote->text(), QStringLiteral("a video"));
        EXPECT_EQ(form->lblFile[0]->text(), QStringLiteral("doc.pdf"));
    }
}

TEST_F(FlottaFormTest, PartialTailIsOverwrittenByTheNextAppend) {
    storeCards({QStringLiteral("A1"), QStringLiteral("A2")});
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(archive(), QByteArray(100, 'z')));
    form->cmdNuovo->click();
    form->txtVeicolo->setEditText(QStringLiteral("Camper"));
    form->txtMarca->setText(QStringLiteral("Fiat"));
    form->txtModello->setText(QStringLiteral("Ducato"));
    form->txtTarga->setText(QStringLiteral("A3"));
    form->cmdSalva->click();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(bytes().size(), 3 * 3635);
}

TEST_F(FlottaFormTest, ShowingTheFormStartsAnEmptyCard) {
    copyFixture(QStringLiteral("flotta/Flotta_Automezzi.pro"));
    form->cmdPrimo->click();
    ASSERT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    form->cmdEsci->click();
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(Forms::existing<TfrmAvvio>(), nullptr);
    EXPECT_TRUE(Forms::existing<TfrmAvvio>()->isVisible());  // closing brings back the main menu
    form->show();
    kvtest::settle();
    for (QWidget* w : form->entryFields()) EXPECT_EQ(textOf(w), QString()) << w->objectName().toStdString();
    EXPECT_FALSE(form->chkDisponibile->isChecked());
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_EQ(form->lblFile[0]->text(), QString());
    EXPECT_EQ(form->txtVeicolo->currentIndex(), -1);
    EXPECT_TRUE(kvtest::focused(form->txtVeicolo));
}

TEST_F(FlottaFormTest, EnterMovesAlongTheRecordOrderAndHighlights) {
    const auto fields = form->entryFields();
    ASSERT_EQ(fields.size(), 30u);
    fields.front()->setFocus();
    for (size_t i = 0; i < fields.size(); ++i) {
        QWidget* here = fields[i];
        ASSERT_TRUE(kvtest::focused(here)) << here->objectName().toStdString();
        const QString eff = QStringLiteral("eff") + here->objectName().mid(3);
        auto* rect = form->findChild<QFrame*>(eff);
        ASSERT_NE(rect, nullptr) << eff.toStdString();
        EXPECT_TRUE(rect->isVisible()) << eff.toStdString();
        QTest::keyClick(here, Qt::Key_Return);
        EXPECT_FALSE(rect->isVisible()) << eff.toStdString();
        EXPECT_TRUE(kvtest::focused(fields[(i + 1) % fields.size()])) << here->objectName().toStdString();
    }
    EXPECT_TRUE(kvtest::focused(form->txtVeicolo));  // Enter in txtNote went back to the first field
}

TEST_F(FlottaFormTest, KeyFiltersAndCapitals) {
    struct Case {
        QWidget* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {form->txtMarca, "e\u00e8\u20ac\u0152", "e\u0152"},  // accented letter and euro refused, OE taken
        {form->txtModello, "a&b/c<d>\u00b0\u00a3\u00c3", "abcd\u00c3"},
        {form->txtTelaio, "\u00f9Z", "Z"},
        {form->txtTarga, "ab12", "AB12"},  // capitals while typing
        {form->txtTarga, "a&/-b c", "A-BC"},
        {form->txtTarga, "ab ", "AB"},             // a blank typed at the end disappears
        {form->txtColore, "\u00e8&", "\u00e8&"},   // no filter
        {form->txtLitro, "1a2,3 ", "12,3"},        // the comma stays, for leaving to refuse: never 123
        {form->txtCodFisc, "rss mra ", "RSSMRA"},  // trimmed capitals on key release
    };
    for (const auto& c : cases) {
        auto* e = qobject_cast<QLineEdit*>(c.field);
        e->clear();
        type(e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << e->objectName().toStdString() << " " << c.typed;
    }
    // A blank goes between existing characters of the plate.
    form->txtTarga->setText(QStringLiteral("A-BC"));
    form->txtTarga->setFocus();
    form->txtTarga->setCursorPosition(2);
    QTest::keyClick(form->txtTarga, Qt::Key_Space);
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("A- BC"));
    EXPECT_EQ(form->txtTarga->cursorPosition(), 3);
    // Backspace, Delete and the arrows still work in the digits-only field, and
    // Home too, as in every number field.
    form->txtLitro->setText(QStringLiteral("123"));
    form->txtLitro->setFocus();
    form->txtLitro->setCursorPosition(3);
    QTest::keyClick(form->txtLitro, Qt::Key_Left);
    QTest::keyClick(form->txtLitro, Qt::Key_Backspace);
    QTest::keyClick(form->txtLitro, Qt::Key_Delete);
    QTest::keyClick(form->txtLitro, Qt::Key_Home);
    QTest::keyClicks(form->txtLitro, QStringLiteral("9"));
    EXPECT_EQ(form->txtLitro->text(), QStringLiteral("91"));
}

// Leaving km per litre: digits stay, a blank stays blank; any other text is
// never replaced by "0": it stays, named when the user moves on, and the save
// refuses it.
TEST_F(FlottaFormTest, LitroKeepsATextThatIsNoWholeNumberAndTheSaveRefusesIt) {
    kvtest::activate(form);
    struct Case {
        const char* text;
        const char* after;
        bool refused;
    };
    const Case cases[] = {{"12a", "12a", true}, {"", "", false},        {"15", "15", false},
                          {" 15", "15", false}, {"12,5", "12,5", true}, {"-3", "-3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        form->txtLitro->setFocus();
        form->txtLitro->setText(QString::fromLatin1(c.text));  // as written by another program
        QTest::keyClick(form->txtLitro, Qt::Key_Tab);
        kvtest::settle();
        EXPECT_EQ(form->txtLitro->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u);
        if (!c.refused) continue;
        EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Km al litro non")));
        EXPECT_TRUE(kvtest::focused(form->txtLitro));
        form->txtMarca->setText(QStringLiteral("Fiat"));
        form->txtModello->setText(QStringLiteral("Fiorino"));
        form->txtTarga->setText(QStringLiteral("AB123CD"));
        form->txtVeicolo->setEditText(QStringLiteral("Autovettura"));
        messages.clear();
        form->cmdSalva->click();
        EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Km al litro non")));
        EXPECT_FALSE(QFile::exists(archive()));
    }
}

TEST_F(FlottaFormTest, CombosLoseTheirSelectionOnFocusButKeepTheText) {
    form->txtNote->setFocus();
    form->txtStato->setCurrentIndex(2);
    ASSERT_EQ(form->txtStato->currentText(), QStringLiteral("Discreto"));
    form->txtStato->setFocus();
    EXPECT_EQ(form->txtStato->currentIndex(), -1);
    EXPECT_EQ(form->txtStato->currentText(), QStringLiteral("Discreto"));
}

TEST_F(FlottaFormTest, CombosKeepWhatIsTyped) {
    // Each typed text begins an item of the list; it stays as typed.
    const std::pair<QComboBox * TfrmFlotta::*, const char*> cases[] = {
        {&TfrmFlotta::txtVeicolo, "Furgon"}, {&TfrmFlotta::txtAlimentazione, "Ben"}, {&TfrmFlotta::txtStato, "Dis"}};
    for (const auto& c : cases) {
        QComboBox* combo = form->*c.first;
        SCOPED_TRACE(combo->objectName().toStdString());
        type(combo, QString::fromUtf8(c.second));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.second));
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.second));
    }
    form->txtMarca->setText(QStringLiteral("Fiat"));
    form->txtModello->setText(QStringLiteral("Fiorino"));
    form->txtTarga->setText(QStringLiteral("AB123CD"));
    form->cmdSalva->click();
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    Record r(flottaLayout());
    ASSERT_TRUE(Archive(archive(), flottaLayout()).read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Veicolo")), QStringLiteral("Furgon"));
    EXPECT_EQ(r.get(QStringLiteral("Alimentazione")), QStringLiteral("Ben"));
    EXPECT_EQ(r.get(QStringLiteral("Stato")), QStringLiteral("Dis"));
}

TEST_F(FlottaFormTest, RefusedCharactersAreNamedInTheStatusText) {
    type(form->txtMarca, QString::fromUtf8("Citro\u00ebn"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Citron"));
    EXPECT_EQ(form->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \u00eb"));
    type(form->txtLitro, QStringLiteral("1x5"));
    EXPECT_EQ(form->txtLitro->text(), QStringLiteral("15"));
    EXPECT_EQ(form->panInfo->text(), QStringLiteral("Carattere non ammesso: x"));
}

TEST_F(FlottaFormTest, HintsFollowTheMouse) {
    struct Case {
        QWidget* control;
        const char* hint;
    };
    const Case cases[] = {
        {form->cmdNuovo, "Prepara la schermata per la registrazione di una nuova scheda."},
        {form->cmdSalva, "Salva la scheda corrente in archivio."},
        {form->cmdPrimo, "Visualizza la prima scheda in archivio."},
        {form->cmdIndietro, "Visualizza la scheda precedente in archivio."},
        {form->cmdAvanti, "Visualizza la scheda successiva in archivio."},
        {form->cmdUltimo, "Visualizza l'ultima scheda in archivio."},
        {form->cmdDuplica, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {form->cmdTrova, "Trova una scheda in archivio."},
        {form->cmdEsporta, "Esporta le schede in archivio in un file di Microsoft Excel."},
        {form->cmdDisponibili, "Visualizza il riepilogo dei veicoli in vendita."},
        {form->cmdStampa, "Stampa la scheda corrente."},
        {form->cmdAnteprima, "Visualizza l'anteprima di stampa."},
        {form->cmdPDF, "Esporta la scheda in formato PDF."},
        {form->cmdAllega, "Allega file alla scheda corrente."},
        {form->cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {form->cmdEsci, "Esci da questa schermata di lavoro."},
        {form->impAutomezzo, "Importa i dati del proprietario del veicolo dall'archivio anagrafico dei clienti."},
        {form->btnCodFisc, "Controlla il codice fiscale."},
        {form->chkDisponibile, "Spunta questa casella per annotare che il veicolo \u00e8 stato messo in vendita."},
    };
    for (const auto& c : cases) {
        form->panInfo->clear();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(form->panInfo->text(), QString::fromUtf8(c.hint)) << c.control->objectName().toStdString();
    }
    // Moving over an edit changes nothing; over a section frame, lblPosizione or
    // the form's background empties the status text.
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->txtMarca, &move);
        EXPECT_FALSE(form->panInfo->text().isEmpty());
    }
    for (QWidget* area : {form->findChild<QWidget*>(QStringLiteral("panVeicolo")),
                          static_cast<QWidget*>(form->lblPosizione), static_cast<QWidget*>(form)}) {
        form->panInfo->setText(QStringLiteral("x"));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        EXPECT_EQ(form->panInfo->text(), QString()) << area->objectName().toStdString();
    }
}
