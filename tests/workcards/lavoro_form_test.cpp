#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "dialogs/guida.h"
#include "workcards/lavoro_rules.h"
#include "common/archive.h"
#include "common/clock.h"
#include "common/ini_file.h"
#include "common/record_scan.h"
#include "lavoro_cards_support.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/menulavoro.h"

using namespace kv;
using kvtest::UiTest;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");

class LavoroTest : public kvtest::LavoroCardsTest {
protected:
    // Types over a field's text, as the user does after selecting it.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QByteArray archiveBytes(const QString& name) const {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The stored field at its offset: length byte and text.
    static QByteArray field(const QByteArray& bytes, int offset) {
        return bytes.mid(offset, 1 + static_cast<unsigned char>(bytes.at(offset)));
    }
    static QByteArray stored(const QByteArray& text) { return QByteArray(1, static_cast<char>(text.size())) + text; }
    void storeCards(const QString& year, const QStringList& marche) {
        Archive a(file(year + QStringLiteral(".lav")), lavoroLayout());
        int n = 0;
        for (const QString& m : marche) {
            Record r(lavoroLayout());
            r.set(QStringLiteral("NumScheda"), QString::number(++n));
            r.set(QStringLiteral("Marca"), m);
            r.set(QStringLiteral("Garanzia"), QString::fromUtf8("S\u00ec"));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
};

}  // namespace

TEST_F(LavoroTest, RoadOfOneWorkCard) {
    TfrmLavoro* card = openYear(QStringLiteral("2025"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(Forms::get<TfrmMenuLavoro>()->isVisible());
    EXPECT_EQ(card->windowTitle(), QStringLiteral(" Kavelto 9.0 - Archivio Schede di Lavoro anno 2025"));
    EXPECT_EQ(card->lblFile->text(), file(QStringLiteral("2025.lav")));
    EXPECT_EQ(card->lblAnno->text(), QStringLiteral("2025"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2025.lav"))));
    EXPECT_TRUE(kvtest::focused(card->txtVeicolo));

    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("1"));
    EXPECT_EQ(card->txtData->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(card->lblPosizione->text(), QString());
    EXPECT_TRUE(kvtest::focused(card->txtVeicolo));

    type(card->txtMarca, QStringLiteral("Fiat Panda"));
    type(card->txtTarga, QStringLiteral("ab 123cd "));  // blanks typed at the end vanish at once
    type(card->txtCliente, QString::fromUtf8("  Rossi Mario  "));
    type(card->txtTotFattura, QStringLiteral("150,5"));
    card->chkRiconsegnato->setChecked(true);
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    EXPECT_TRUE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->txtQuant[0]));
    QTest::keyClicks(card->txtQuant[0], QStringLiteral("2,5"));
    QTest::keyClick(card->txtQuant[0], Qt::Key_Return);
    EXPECT_EQ(card->txtQuant[0]->text(), QStringLiteral("2,50"));
    EXPECT_TRUE(kvtest::focused(card->txtCodice[0]));
    type(card->txtPrezzo[0], QStringLiteral("12,34567"));

    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Information);
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(card->txtPrezzo[0]->text(), QStringLiteral("12,3457"));
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("150,50"));

    QByteArray bytes = archiveBytes(QStringLiteral("2025.lav"));
    ASSERT_EQ(bytes.size(), 6230);
    EXPECT_EQ(field(bytes, 0), stored("1"));
    EXPECT_EQ(field(bytes, 31), stored("12/12/2026"));
    EXPECT_EQ(field(bytes, 154), stored("Fiat Panda"));
    EXPECT_EQ(field(bytes, 338), stored("AB123CD"));
    EXPECT_EQ(field(bytes, 603), stored("Rossi Mario"));
    EXPECT_EQ(field(bytes, 2580), stored("150,50"));
    EXPECT_EQ(field(bytes, 2618), stored("No"));
    EXPECT_EQ(field(bytes, 2621), stored("S\xEC"));
    EXPECT_EQ(field(bytes, 2624), stored("2,50"));
    EXPECT_EQ(field(bytes, 2631), stored(""));
    EXPECT_EQ(field(bytes, 4304), stored("12,3457"));
    EXPECT_EQ(field(bytes, 4664), stored("No"));

    // A second save overwrites the same record.
    card->txtMarca->setText(QStringLiteral("Fiat Punto"));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kUpdated);
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("1"));
    bytes = archiveBytes(QStringLiteral("2025.lav"));
    ASSERT_EQ(bytes.size(), 6230);
    EXPECT_EQ(field(bytes, 154), stored("Fiat Punto"));

    // The next new card follows it.
    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("2"));
    EXPECT_EQ(card->txtMarca->text(), QString());
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(card->chkRiconsegnato->isChecked());
    EXPECT_FALSE(card->panDettagli->isVisible());
}

TEST_F(LavoroTest, SaveChecksTheRequiredFieldsInOrder) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    struct Case {
        const char* marca;
        const char* targa;
        const char* cliente;
        const char* numero;
        const char* data;
        const char* warning;
        QLineEdit* TfrmLavoro::*focus;
    };
    const Case cases[] = {
        {"", "", "Rossi", "1", "01/02/2026",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la marca e il modello del veicolo.",
         &TfrmLavoro::txtMarca},
        {"Fiat", " ", "Rossi", "1", "01/02/2026",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il numero di targa del veicolo.",
         &TfrmLavoro::txtTarga},
        {"Fiat", "AB123CD", "", "1", "01/02/2026",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il nome o la ragione sociale del cliente.",
         &TfrmLavoro::txtCliente},
        {"Fiat", "AB123CD", "Rossi", "", "01/02/2026",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il numero della Scheda di Lavoro.",
         &TfrmLavoro::txtNumScheda},
        {"Fiat", "AB123CD", "Rossi", "1", "",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la data della Scheda di Lavoro.",
         &TfrmLavoro::txtData},
        {"Fiat", "AB123CD", "Rossi", "1", "31/02/2026",
         "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare "
         "una data valida nel formato gg/mm/anno.",
         &TfrmLavoro::txtData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        messages.clear();
        card->txtMarca->setText(QString::fromUtf8(c.marca));
        card->txtTarga->setText(QString::fromUtf8(c.targa));
        card->txtCliente->setText(QString::fromUtf8(c.cliente));
        card->txtNumScheda->setText(QString::fromUtf8(c.numero));
        card->txtData->setText(QString::fromUtf8(c.data));
        QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
        QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.warning));
        EXPECT_TRUE(kvtest::focused(card->*c.focus));
        EXPECT_FALSE(card->panDettagli->isVisible());
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2026.lav"))));
}

TEST_F(LavoroTest, EmptyTotalIsStoredAsZero) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtMarca->setText(QStringLiteral("Fiat"));
    card->txtTarga->setText(QStringLiteral("AB123CD"));
    card->txtCliente->setText(QStringLiteral("Rossi"));
    card->txtNumScheda->setText(QStringLiteral("  7 "));
    card->txtData->setText(QStringLiteral("01/02/2026"));
    card->txtTotFattura->clear();
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("0,00"));
    const QByteArray bytes = archiveBytes(QStringLiteral("2026.lav"));
    EXPECT_EQ(field(bytes, 2580), stored("0,00"));
    EXPECT_EQ(field(bytes, 0), stored("7"));
}

TEST_F(LavoroTest, NewCardNumberFromTheStartValue) {
    storeCards(QStringLiteral("2026"),
               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                QStringLiteral("f"), QStringLiteral("g")});
    IniFile ini(file(QStringLiteral("Kavelto.ini")));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Numerazione Schede Lavoro"), QStringLiteral("Inizio"), QStringLiteral("100")));
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("107"));
    EXPECT_EQ(card->lblInizio->text(), QStringLiteral("100"));
    EXPECT_TRUE(messages.shown.empty());

    // A start value that is not a whole number the numbering keeps is named, as
    // the documents name theirs, never taken for the archive; the card stays on
    // screen as it was.
    const struct {
        const char* stored;
        const char* named;
    } refused[] = {{"dieci", "dieci"}, {" 12,5 ", "12,5"}, {"-3", "-3"}, {"2147483648", "2147483648"}};
    card->txtMarca->setText(QStringLiteral("Fiat"));
    for (const auto& r : refused) {
        SCOPED_TRACE(r.stored);
        messages.clear();
        ASSERT_TRUE(ini.writeString(QStringLiteral("Numerazione Schede Lavoro"), QStringLiteral("Inizio"),
                                    QString::fromUtf8(r.stored)));
        QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text,
                  QString::fromUtf8("Attenzione: il numero iniziale della numerazione delle schede di lavoro (\"%1\") "
                                    "non \u00e8 valido: deve essere un numero intero da 0 a 2147483647.\n\r\n\r"
                                    "Correggerlo con il pulsante di impostazione della numerazione.")
                      .arg(QString::fromUtf8(r.named)));
        EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("107"));
        EXPECT_EQ(card->txtMarca->text(), QStringLiteral("Fiat"));
    }
}

// An archive whose size cannot be read gives no number: counting it as empty would
// start the numbering again from the start value.
TEST_F(LavoroTest, NoNewCardNumberWhenTheArchiveSizeCannotBeRead) {
    storeCards(QStringLiteral("2026"), {QStringLiteral("a"), QStringLiteral("b")});
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtNumScheda->setText(QStringLiteral("2"));
    card->txtMarca->setText(QStringLiteral("Fiat"));
    kvtest::ArchiveCalls calls;
    calls.failSize();
    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Error);
    EXPECT_EQ(messages.shown[0].text, archiveErrorText(file(QStringLiteral("2026.lav"))));
    EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("2"));
    EXPECT_EQ(card->txtMarca->text(), QStringLiteral("Fiat"));
}

TEST_F(LavoroTest, NavigationOnAnEmptyArchive) {
    TfrmLavoro* card = openYear(QStringLiteral("2030"));
    for (QPushButton* b : {card->cmdPrimo, card->cmdIndietro, card->cmdAvanti, card->cmdUltimo})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList(4, kEmpty));
    for (const auto& m : messages.shown) EXPECT_EQ(m.kind, Messages::Kind::Information);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("2030.lav"))));
    EXPECT_EQ(QFile(file(QStringLiteral("2030.lav"))).size(), 0);
    EXPECT_EQ(card->lblPosizione->text(), QString());
}

TEST_F(LavoroTest, NavigationThroughTheCards) {
    storeCards(QStringLiteral("2026"), {QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    struct Step {
        QPushButton* TfrmLavoro::*cmd;
        const char* marca;
        const char* pos;
    };
    const Step steps[] = {
        {&TfrmLavoro::cmdAvanti, "uno", "1"},    // a new card counts as position 0
        {&TfrmLavoro::cmdIndietro, "uno", "1"},  // on the first card: nothing
        {&TfrmLavoro::cmdUltimo, "tre", "3"},   {&TfrmLavoro::cmdAvanti, "tre", "3"},  // on the last card: nothing
        {&TfrmLavoro::cmdIndietro, "due", "2"}, {&TfrmLavoro::cmdIndietro, "uno", "1"},
        {&TfrmLavoro::cmdPrimo, "uno", "1"},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(card->*s.cmd, Qt::LeftButton);
        EXPECT_EQ(card->txtMarca->text(), QString::fromLatin1(s.marca));
        EXPECT_EQ(card->lblPosizione->text(), QString::fromLatin1(s.pos));
        EXPECT_TRUE(card->chkGaranzia->isChecked());
    }
    EXPECT_TRUE(messages.shown.empty());
    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    QTest::mouseClick(card->cmdIndietro, Qt::LeftButton);
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("1"));
}

TEST_F(LavoroTest, NavigationOnADamagedArchive) {
    storeCards(QStringLiteral("2026"), {QStringLiteral("uno"), QStringLiteral("due")});
    {
        QFile f(file(QStringLiteral("2026.lav")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const RecordLayout& l = lavoroLayout();
        // Record 2: a flag that is neither "Sì" nor "No", a length byte beyond its field.
        const int second = kLavoroRecordSize;
        bytes[second + l.at(l.require(QStringLiteral("Garanzia"))).offset] = 0;
        bytes[second + l.at(l.require(QStringLiteral("Km"))).offset] = char(200);
        bytes.append(QByteArray(100, 'x'));  // a partial third record
        f.seek(0);
        f.write(bytes);
    }
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->cmdPrimo, Qt::LeftButton);
    EXPECT_TRUE(card->chkGaranzia->isChecked());
    QTest::mouseClick(card->cmdUltimo, Qt::LeftButton);
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(card->txtMarca->text(), QStringLiteral("due"));
    EXPECT_FALSE(card->chkGaranzia->isChecked());  // the unreadable flag reads as "No"
    EXPECT_LE(card->txtKm->text().size(), 30);     // clamped to the field
    QTest::mouseClick(card->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("2"));
    // The partial third record is told once, when the browsing first meets it.
    EXPECT_EQ(messages.texts(), QStringList{damagedArchiveText(file(QStringLiteral("2026.lav")), 2)});
}

TEST_F(LavoroTest, ArchiveThatCannotBeOpenedLeavesTheCardAsItWas) {
    QDir(dir.path()).mkdir(QStringLiteral("2026.lav"));
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtMarca->setText(QStringLiteral("Fiat"));
    card->txtTarga->setText(QStringLiteral("AB123CD"));
    card->txtCliente->setText(QStringLiteral("Rossi"));
    card->txtNumScheda->setText(QStringLiteral("3"));
    card->txtData->setText(QStringLiteral("01/02/2026"));
    card->txtTotFattura->clear();
    struct Step {
        QPushButton* TfrmLavoro::*cmd;
        Messages::Kind kind;
    };
    const Step steps[] = {
        {&TfrmLavoro::cmdSalva, Messages::Kind::Warning},  {&TfrmLavoro::cmdPrimo, Messages::Kind::Warning},
        {&TfrmLavoro::cmdIndietro, Messages::Kind::Error}, {&TfrmLavoro::cmdAvanti, Messages::Kind::Error},
        {&TfrmLavoro::cmdUltimo, Messages::Kind::Error},   {&TfrmLavoro::cmdNuovo, Messages::Kind::Error},
    };
    for (const Step& s : steps) {
        messages.clear();
        QTest::mouseClick(card->*s.cmd, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        if (s.cmd == &TfrmLavoro::cmdSalva)
            EXPECT_TRUE(
                messages.shown[0].text.startsWith(archiveErrorText() + QStringLiteral("\n\r\n\rNon \u00e8 stato "
                                                                                      "possibile salvare la "
                                                                                      "scheda di lavoro")));
        else
            EXPECT_EQ(messages.shown[0].text, archiveErrorText(file(QStringLiteral("2026.lav"))));
        EXPECT_EQ(messages.shown[0].kind, s.kind);
        EXPECT_EQ(card->txtMarca->text(), QStringLiteral("Fiat"));
        EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("3"));
        EXPECT_EQ(card->lblPosizione->text(), QString());
    }
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("0,00"));
}

TEST_F(LavoroTest, LineAmountsAcceptDigitsAndCommaAndNormaliseOnLeaving) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    QLineEdit* quant = card->txtQuant[3];
    quant->setFocus();
    QTest::keyClicks(quant, QStringLiteral("1a2 ,5"));
    EXPECT_EQ(quant->text(), QStringLiteral("12,5"));
    QTest::keyClick(quant, Qt::Key_Tab);
    EXPECT_EQ(quant->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(kvtest::focused(card->txtCodice[3]));

    // Blanks only: empty; pasted text that reads as a number: normalised (text
    // that does not: AmountThatIsNotANumberIsKeptAndRefusedBySave).
    card->txtPrezzo[3]->setFocus();
    card->txtPrezzo[3]->setText(QStringLiteral("   "));
    card->txtPercSconto[3]->setFocus();
    EXPECT_EQ(card->txtPrezzo[3]->text(), QString());
    card->txtPercSconto[3]->setText(QStringLiteral(" 12,5"));
    QTest::keyClick(card->txtPercSconto[3], Qt::Key_Return);
    EXPECT_EQ(card->txtPercSconto[3]->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(kvtest::focused(card->chkEs[3]));
    QTest::keyClick(card->chkEs[3], Qt::Key_Return);  // Enter on the box does nothing
    EXPECT_TRUE(kvtest::focused(card->chkEs[3]));
    EXPECT_FALSE(card->chkEs[3]->isChecked());
    QTest::keyClick(card->chkEs[3], Qt::Key_Tab);
    EXPECT_TRUE(kvtest::focused(card->txtQuant[4]));
    EXPECT_TRUE(messages.shown.empty());

    // A pasted 1000,55 has no exact text of six characters or fewer: it
    // stays as typed, with the warning naming the field.
    card->txtQuant[4]->setFocus();
    card->txtQuant[4]->setText(QStringLiteral("1000,55"));
    QTest::keyClick(card->txtQuant[4], Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.shown[0].text,
              QString::fromUtf8("Attenzione: il valore indicato nel campo Quant. della riga 5 non pu\u00f2 essere "
                                "archiviato perch\u00e9 supera i 6 caratteri disponibili."));
    kvtest::settle();
    EXPECT_EQ(card->txtQuant[4]->text(), QStringLiteral("1000,55"));
    EXPECT_TRUE(kvtest::focused(card->txtQuant[4]));
}

// Leaving an amount field rounds what it holds: the quantity and the discount
// keep 2 decimals in six characters, the price 4 in ten, the total 4 in ten with
// a blank made 0,00. Where the two-decimal text does not fit, the shortest exact
// text of the value does. A text that is not a number, or whose value no text of
// the field can hold, stays as it was written and is named in a warning. A
// negative amount the program wrote (a stored one) rounds symmetrically.
TEST_F(LavoroTest, EachAmountFieldRoundsWhatItHoldsOnLeaving) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    // What the field holds after leaving it by Tab; `refused` when a warning was shown.
    const auto leave = [&](QLineEdit* field, const char* text, bool* refused) {
        messages.clear();
        field->setFocus();
        field->setText(QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Tab);
        kvtest::settle();
        *refused = !messages.shown.empty();
        return field->text();
    };
    // The field's text after leaving it; nullptr: kept as written and refused.
    const auto expectLeft = [&](QLineEdit* field, const char* text, const char* left) {
        SCOPED_TRACE(field->objectName().toStdString() + " \"" + text + "\"");
        bool refused = false;
        const QString shown = leave(field, text, &refused);
        EXPECT_EQ(shown, QString::fromUtf8(left ? left : text));
        EXPECT_EQ(refused, left == nullptr) << messages.last().toStdString();
    };
    const struct {
        const char* typed;
        const char* twoDecimals;   // the quantity
        const char* fourDecimals;  // the price
    } lines[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"0", "0,00", "0,00"},
        {"12", "12,00", "12,00"},
        {"012", "12,00", "12,00"},
        {",", "0,00", "0,00"},
        {",5", "0,50", "0,50"},
        {"3,", "3,00", "3,00"},
        {"12,3", "12,30", "12,30"},
        {"12,345", "12,35", "12,345"},
        {"0,125", "0,13", "0,125"},
        {"2,675", "2,67", "2,675"},
        {"1,005", "1,00", "1,005"},
        {"1,23456", "1,23", "1,2346"},
        {"7,999", "8,00", "7,999"},
        {"99,995", "100,00", "99,995"},
        {"0,001", "0,00", "0,001"},
        {"0,00005", "0,00", "0,0001"},
        {"1,2,3", nullptr, nullptr},
        {"12.50", nullptr, nullptr},
        {"abc", nullptr, nullptr},
        {" 12 ", "12,00", "12,00"},
        // No exact text of the value fits six characters.
        {"1234567", nullptr, "1234567,00"},
        {"1234,56", nullptr, "1234,56"},
        {"1E20", nullptr, nullptr},
        // The shortest exact text, where the two-decimal one does not fit.
        {"1000", "1000", "1000,00"},
        {"999999", "999999", "999999,00"},
        {"1234,5", "1234,5", "1234,50"},
        {"1000,50", "1000,5", "1000,50"},
    };
    for (const auto& c : lines) {
        expectLeft(card->txtQuant[0], c.typed, c.twoDecimals);
        expectLeft(card->txtPrezzo[0], c.typed, c.fourDecimals);
    }
    // A discount of 100 fits its six characters.
    expectLeft(card->txtPercSconto[0], "100", "100,00");
    const struct {
        const char* written;
        int decimals;
        const char* left;
    } negatives[] = {
        {"-5", 2, "-5,00"},     {"-2,346", 2, "-2,35"},     {"-0,125", 2, "-0,13"},
        {"-2,675", 2, "-2,67"}, {"-1,23456", 4, "-1,2346"}, {"-0,001", 2, "0,00"},
    };
    for (const auto& c : negatives)
        expectLeft(c.decimals == 2 ? card->txtQuant[0] : card->txtPrezzo[0], c.written, c.left);
    QTest::mouseClick(card->btnChiudi, Qt::LeftButton);
    const struct {
        const char* typed;
        const char* left;
    } totals[] = {{"", "0,00"},   {"  ", "0,00"}, {"12", "12,00"},   {"12,5", "12,50"}, {"12,34567", "12,3457"},
                  {",5", "0,50"}, {"3,", "3,00"}, {"1,2,3", nullptr}};
    for (const auto& c : totals) expectLeft(card->txtTotFattura, c.typed, c.left);
}

TEST_F(LavoroTest, AmountTooLongForItsFieldIsNotStoredCut) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtMarca->setText(QStringLiteral("Fiat"));
    card->txtTarga->setText(QStringLiteral("AB123CD"));
    card->txtCliente->setText(QStringLiteral("Rossi"));
    card->txtNumScheda->setText(QStringLiteral("3"));
    card->txtData->setText(QStringLiteral("01/02/2026"));
    // An imported price is shown whole; the record cannot hold it.
    card->txtPrezzo[6]->setText(QStringLiteral("1234567,8901"));
    card->txtDescrizione[6]->setText(QString(80, QLatin1Char('d')));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Prezzo unitario della riga 7")));
    EXPECT_TRUE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->txtPrezzo[6]));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2026.lav"))));

    // A long description is a text: it is cut to its 55 characters at once, and
    // stored as shown.
    EXPECT_EQ(card->txtDescrizione[6]->text(), QString(55, QLatin1Char('d')));
    card->txtPrezzo[6]->setText(QStringLiteral("12,50"));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kInserted);
    const QByteArray bytes = archiveBytes(QStringLiteral("2026.lav"));
    EXPECT_EQ(field(bytes, 3184 + 56 * 6), stored(QByteArray(55, 'd')));
}

TEST_F(LavoroTest, EnterSelectsTheAmountItReachesSoTypingReplacesIt) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    // Enter from the invoice reference into the total, which shows 0,00.
    card->txtFattura->setFocus();
    QTest::keyClick(card->txtFattura, Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(card->txtTotFattura));
    EXPECT_EQ(card->txtTotFattura->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(card->txtTotFattura, QStringLiteral("250,50"));
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("250,50"));
    QTest::keyClick(card->txtTotFattura, Qt::Key_Return);
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("250,50"));
    EXPECT_TRUE(kvtest::focused(card->txtDataRiconsegna));
    // The same along a line: the price reached by Enter from the description.
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    card->txtPrezzo[0]->setText(QStringLiteral("12,00"));
    card->txtDescrizione[0]->setFocus();
    QTest::keyClick(card->txtDescrizione[0], Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(card->txtPrezzo[0]));
    QTest::keyClicks(card->txtPrezzo[0], QStringLiteral("15"));
    QTest::keyClick(card->txtPrezzo[0], Qt::Key_Return);
    EXPECT_EQ(card->txtPrezzo[0]->text(), QStringLiteral("15,00"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LavoroTest, AmountThatIsNotANumberIsKeptAndRefusedBySave) {
    const QString notANumber = QString::fromUtf8(
        "Attenzione: il valore indicato nel campo %1 non \u00e8 un numero valido.\n\r\n\r"
        "Indicare un numero con la virgola per i decimali, ad esempio 250,50.");
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtMarca->setText(QStringLiteral("Fiat"));
    card->txtTarga->setText(QStringLiteral("AB123CD"));
    card->txtCliente->setText(QStringLiteral("Rossi"));
    card->txtNumScheda->setText(QStringLiteral("3"));
    card->txtData->setText(QStringLiteral("01/02/2026"));

    // What typing after the old Enter gave: the warning names the field, the text
    // stays and comes back selected for correction.
    card->txtTotFattura->setFocus();
    card->txtTotFattura->setText(QStringLiteral("0,00250,50"));
    QTest::keyClick(card->txtTotFattura, Qt::Key_Return);
    ASSERT_EQ(messages.texts(), QStringList{notANumber.arg(QStringLiteral("Importo totale"))});
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Warning);
    kvtest::settle();
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("0,00250,50"));
    EXPECT_TRUE(kvtest::focused(card->txtTotFattura));
    EXPECT_EQ(card->txtTotFattura->selectedText(), QStringLiteral("0,00250,50"));

    // A save refuses it, whichever field the user is in, and stores nothing.
    messages.clear();
    card->txtAnnotazioni->setFocus();
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{notANumber.arg(QStringLiteral("Importo totale"))});
    EXPECT_TRUE(kvtest::focused(card->txtTotFattura));
    EXPECT_EQ(card->txtTotFattura->selectedText(), QStringLiteral("0,00250,50"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2026.lav"))));

    // A line field: left by Tab it stays; the save opens the lines on it.
    card->txtTotFattura->setText(QStringLiteral("250,5"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    messages.clear();
    card->txtPercSconto[3]->setFocus();
    card->txtPercSconto[3]->setText(QStringLiteral("12.50"));
    QTest::keyClick(card->txtPercSconto[3], Qt::Key_Tab);
    EXPECT_EQ(messages.texts(), QStringList{notANumber.arg(QStringLiteral("% Sc. della riga 4"))});
    kvtest::settle();
    EXPECT_EQ(card->txtPercSconto[3]->text(), QStringLiteral("12.50"));
    QTest::mouseClick(card->btnChiudi, Qt::LeftButton);
    messages.clear();
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{notANumber.arg(QStringLiteral("% Sc. della riga 4"))});
    EXPECT_TRUE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->txtPercSconto[3]));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2026.lav"))));

    // Corrected, the card is stored with the amounts as numbers.
    QTest::keyClicks(card->txtPercSconto[3], QStringLiteral("12,5"));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kInserted);
    const QByteArray bytes = archiveBytes(QStringLiteral("2026.lav"));
    EXPECT_EQ(field(bytes, 2580), stored("250,50"));
    EXPECT_EQ(card->txtPercSconto[3]->text(), QStringLiteral("12,50"));
}

TEST_F(LavoroTest, AmountThatDoesNotFitIsKeptAndTheStoredValueStays) {
    storeCards(QStringLiteral("2026"), {QStringLiteral("Fiat")});
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->cmdPrimo, Qt::LeftButton);
    card->txtTarga->setText(QStringLiteral("AB123CD"));
    card->txtCliente->setText(QStringLiteral("Rossi"));
    card->txtData->setText(QStringLiteral("01/02/2026"));
    card->txtTotFattura->setText(QStringLiteral("150,00"));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kUpdated});
    const QByteArray before = archiveBytes(QStringLiteral("2026.lav"));
    ASSERT_EQ(field(before, 2580), stored("150,00"));

    // A pasted amount whose number the ten characters cannot hold.
    messages.clear();
    card->txtTotFattura->setFocus();
    card->txtTotFattura->setText(QStringLiteral("1e20"));
    QTest::keyClick(card->txtTotFattura, Qt::Key_Tab);
    const QString tooLong = QString::fromUtf8(
        "Attenzione: il valore indicato nel campo Importo totale non pu\u00f2 essere archiviato perch\u00e9 supera i "
        "10 caratteri disponibili.");
    EXPECT_EQ(messages.texts(), QStringList{tooLong});
    kvtest::settle();
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("1e20"));
    EXPECT_TRUE(kvtest::focused(card->txtTotFattura));
    // The save refuses it: the stored total is not replaced.
    messages.clear();
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{tooLong});
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("1e20"));
    EXPECT_EQ(archiveBytes(QStringLiteral("2026.lav")), before);
}

TEST_F(LavoroTest, FlagsThatAreNeitherYesNorNoLoadUnticked) {
    Record ticked = kvtest::lavoroCard({{"NumScheda", "1"},
                                        {"Garanzia", "S\u00ec"},
                                        {"Riconsegnato", "S\u00ec"},
                                        {"Es01", "S\u00ec"},
                                        {"Es20", "S\u00ec"}});
    Record damaged =
        kvtest::lavoroCard({{"NumScheda", "2"}, {"Garanzia", "si"}, {"Riconsegnato", ""}, {"Es01", "x"}, {"Es20", ""}});
    kvtest::writeArchive(file(QStringLiteral("2026.lav")), {ticked, damaged});
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->cmdPrimo, Qt::LeftButton);
    ASSERT_TRUE(card->chkGaranzia->isChecked() && card->chkRiconsegnato->isChecked() && card->chkEs[0]->isChecked() &&
                card->chkEs[19]->isChecked());
    QTest::mouseClick(card->cmdAvanti, Qt::LeftButton);
    ASSERT_EQ(card->lblPosizione->text(), QStringLiteral("2"));
    for (QCheckBox* c : {card->chkGaranzia, card->chkRiconsegnato, card->chkEs[0], card->chkEs[19]})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
}

TEST_F(LavoroTest, EnterMovesAlongItsOwnCycle) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    struct Step {
        QWidget* from;
        QWidget* to;
    };
    const Step steps[] = {
        {card->txtOlio, card->txtNumScheda},        {card->txtPagamento, card->txtCliente},
        {card->txtRecapito, card->txtIndirizzoRes}, {card->txtRaccomandazioni, card->txtStato},
        {card->txtStato, card->txtAnnotazioni},     {card->txtTotFattura, card->txtDataRiconsegna},
        {card->txtOraRiconsegna, card->txtVeicolo}, {card->txtTarga, card->txtCarburante},
        {card->txtTagliando, card->txtOlio},        {card->txtCarburante, card->txtKm},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from->objectName().toStdString());
        s.from->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(s.to));
    }
    // Tab follows the form's own order.
    card->txtPagamento->setFocus();
    QTest::keyClick(card->txtPagamento, Qt::Key_Tab);
    EXPECT_TRUE(kvtest::focused(card->txtVeicolo));
    // Exactly the focused header field is highlighted.
    auto* effOlio = card->findChild<QWidget*>(QStringLiteral("effOlio"));
    auto* effKm = card->findChild<QWidget*>(QStringLiteral("effKm"));
    ASSERT_TRUE(effOlio && effKm);
    card->txtOlio->setFocus();
    EXPECT_TRUE(effOlio->isVisible());
    EXPECT_FALSE(effKm->isVisible());
    card->txtKm->setFocus();
    EXPECT_FALSE(effOlio->isVisible());
    EXPECT_TRUE(effKm->isVisible());
}

TEST_F(LavoroTest, EnterPressesTheFocusedButtonOfTheLines) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtAnnotazioni->setFocus();
    QTest::keyClick(card->txtAnnotazioni, Qt::Key_Tab);
    ASSERT_TRUE(kvtest::focused(card->btnDettagli));
    QTest::keyClick(card->btnDettagli, Qt::Key_Return);
    EXPECT_TRUE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->txtQuant[0]));
    card->btnChiudi->setFocus();
    QTest::keyClick(card->btnChiudi, Qt::Key_Return);
    EXPECT_FALSE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->btnDettagli));
}

TEST_F(LavoroTest, TaxCodeAndPlateAreTypedInCapitals) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    type(card->txtCodFisc, QStringLiteral("ab1"));
    EXPECT_EQ(card->txtCodFisc->text(), QStringLiteral("AB1"));
    QTest::keyClick(card->txtCodFisc, Qt::Key_Space);
    EXPECT_EQ(card->txtCodFisc->text(), QStringLiteral("AB1"));
    type(card->txtTarga, QStringLiteral("ab"));
    QTest::keyClick(card->txtTarga, Qt::Key_Space);
    QTest::keyClicks(card->txtTarga, QStringLiteral("12"));
    EXPECT_EQ(card->txtTarga->text(), QStringLiteral("AB12"));
    // A blank between characters stays.
    card->txtTarga->setCursorPosition(2);
    QTest::keyClick(card->txtTarga, Qt::Key_Space);
    EXPECT_EQ(card->txtTarga->text(), QStringLiteral("AB 12"));
    QTest::sendKeyEvent(QTest::Click, card->txtTarga, Qt::Key_unknown, QString::fromUtf8("\u00e8"), Qt::NoModifier);
    EXPECT_EQ(card->txtTarga->text(), QString::fromUtf8("AB \u00e812"));
}

TEST_F(LavoroTest, LineDescriptionRefusesTheRestrictedCharacters) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    const QString typed = QString::fromUtf8("\u00e8&/\u00b0\u00df\u20ac");
    for (QLineEdit* e : {card->txtDescrizione[1], card->txtCodice[1]}) {
        e->setFocus();
        for (QChar c : typed) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    EXPECT_EQ(card->txtDescrizione[1]->text(), QString::fromUtf8("\u00b0\u00df"));
    EXPECT_EQ(card->txtCodice[1]->text(), typed);
}

TEST_F(LavoroTest, RefusedCharactersAreNamedInTheStatusText) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    card->txtDescrizione[0]->setFocus();
    kvtest::typeText(card->txtDescrizione[0], QStringLiteral("Pneumatici 205/55"));
    EXPECT_EQ(card->txtDescrizione[0]->text(), QStringLiteral("Pneumatici 20555"));
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Carattere non ammesso: /"));
    card->txtQuant[0]->setFocus();
    kvtest::typeText(card->txtQuant[0], QStringLiteral("2x"));
    EXPECT_EQ(card->txtQuant[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Carattere non ammesso: x"));
    // A character that no archive can hold, in a field with no typing filter.
    card->txtCliente->setFocus();
    kvtest::typeText(card->txtCliente, QString::fromUtf8("Ivan \u0418"));
    EXPECT_EQ(card->txtCliente->text(), QStringLiteral("Ivan "));
    EXPECT_EQ(card->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \u0418 U+0418"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LavoroTest, ComboEditForgetsItsSelectionWhenFocused) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtCarburante->setCurrentIndex(2);
    ASSERT_EQ(card->txtCarburante->currentText(), QString::fromUtf8("Met\u00e0"));
    card->txtCarburante->setFocus();
    EXPECT_EQ(card->txtCarburante->currentIndex(), -1);
    EXPECT_EQ(card->txtCarburante->currentText(), QString::fromUtf8("Met\u00e0"));
}

TEST_F(LavoroTest, ComboEditKeepsTheTextAsTyped) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    // Each typed text begins an item of the list; it is stored as typed.
    const std::pair<QComboBox * TfrmLavoro::*, const char*> cases[] = {
        {&TfrmLavoro::txtCarburante, "Ri"}, {&TfrmLavoro::txtLuogo, "Su"}, {&TfrmLavoro::txtStato, "Non"}};
    for (const auto& c : cases) {
        QComboBox* combo = card->*c.first;
        SCOPED_TRACE(combo->objectName().toStdString());
        combo->setFocus();
        QTest::keyClicks(combo, QString::fromUtf8(c.second));
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.second));
    }
}

TEST_F(LavoroTest, DateAndTimeButtonsWriteTodayAndNow) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    card->txtDataAccetta->setText(QStringLiteral("01/01/2020"));
    QTest::mouseClick(card->impDataAccetta, Qt::LeftButton);
    QTest::mouseClick(card->impData, Qt::LeftButton);
    QTest::mouseClick(card->impDataRiconsegna, Qt::LeftButton);
    Clock::fix(QDateTime(QDate(2026, 12, 12), QTime(7, 3)));
    QTest::mouseClick(card->impOraAccetta, Qt::LeftButton);
    QTest::mouseClick(card->impOraRiconsegna, Qt::LeftButton);
    EXPECT_EQ(card->txtDataAccetta->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(card->txtData->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(card->txtDataRiconsegna->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(card->txtOraAccetta->text(), QStringLiteral("07:03"));
    EXPECT_EQ(card->txtOraRiconsegna->text(), QStringLiteral("07:03"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LavoroTest, HintsFollowTheMouse) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(card->chkEs[6], &enter);
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Contrassegna come articolo esente da IVA."));
    QApplication::sendEvent(card->impMag[6], &enter);
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Importa i dati dell'articolo dal magazzino."));
    // Over an edit the hint stays; over the background it goes.
    QPoint overEdit = card->txtDescrizione[6]->mapTo(card->panDettagli, QPoint(3, 3));
    QMouseEvent move(QEvent::MouseMove, overEdit, card->panDettagli->mapToGlobal(overEdit), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(card->panDettagli, &move);
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Importa i dati dell'articolo dal magazzino."));
    QMouseEvent away(QEvent::MouseMove, QPoint(2, 2), card->panDettagli->mapToGlobal(QPoint(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(card->panDettagli, &away);
    EXPECT_EQ(card->panInfo->text(), QString());
    QApplication::sendEvent(card->cmdSalva, &enter);
    EXPECT_EQ(card->panInfo->text(), QStringLiteral("Salva o aggiorna la Scheda di Lavoro corrente."));
}

TEST_F(LavoroTest, DetailsPanelOpensClosesAndHidesForTheDialogs) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    EXPECT_TRUE(card->panDettagli->isVisible());
    QTest::mouseClick(card->btnChiudi, Qt::LeftButton);
    EXPECT_FALSE(card->panDettagli->isVisible());
    EXPECT_TRUE(kvtest::focused(card->btnDettagli));

    const std::pair<QPushButton * TfrmLavoro::*, bool> commands[] = {
        {&TfrmLavoro::cmdTrova, true},        {&TfrmLavoro::cmdImporta, true},     {&TfrmLavoro::cmdStampa, true},
        {&TfrmLavoro::cmdAnteprima, true},    {&TfrmLavoro::cmdPDF, true},         {&TfrmLavoro::cmdEsporta, true},
        {&TfrmLavoro::cmdRiconsegnati, true}, {&TfrmLavoro::cmdNumerazione, true}, {&TfrmLavoro::cmdPrimo, false},
    };
    for (const auto& c : commands) {
        QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
        QTest::mouseClick(card->*c.first, Qt::LeftButton);
        EXPECT_EQ(card->panDettagli->isVisible(), !c.second) << (card->*c.first)->objectName().toStdString();
    }
    // The first button clicked above: the focus went to the line.
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    EXPECT_TRUE(kvtest::focused(card->txtQuant[0]));
    // Each command opened its dialog.
    EXPECT_EQ(modal.opened,
              (QStringList{QStringLiteral("kv::TfrmTrovaLavoro"), QStringLiteral("kv::TfrmTrovaClienti"),
                           QStringLiteral("kv::TfrmStampaLav"), QStringLiteral("kv::TfrmAnteprimaLav"),
                           QStringLiteral("kv::TfrmCrea_PDF_Lav"), QStringLiteral("kv::TfrmExpLavoro"),
                           QStringLiteral("kv::TfrmDaRiconsegnare"), QStringLiteral("kv::TfrmNumerazioneDoc")}));
    EXPECT_EQ(messages.texts(), QStringList{kEmpty});
}

TEST_F(LavoroTest, ShowingTheFormAgainClearsTheCardAndClosingShowsTheMainMenu) {
    storeCards(QStringLiteral("2026"), {QStringLiteral("uno")});
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->cmdPrimo, Qt::LeftButton);
    card->txtCarburante->setCurrentIndex(1);
    card->lblFiles[0]->setText(QStringLiteral("foto.jpg"));
    QTest::mouseClick(card->cmdEsci, Qt::LeftButton);
    EXPECT_FALSE(card->isVisible());
    ASSERT_NE(Forms::existing<TfrmAvvio>(), nullptr);
    EXPECT_TRUE(Forms::existing<TfrmAvvio>()->isVisible());
    card = openYear(QStringLiteral("2026"));
    EXPECT_EQ(card->txtMarca->text(), QString());
    EXPECT_EQ(card->lblPosizione->text(), QString());
    EXPECT_EQ(card->txtCarburante->currentIndex(), -1);
    EXPECT_EQ(card->txtCarburante->currentText(), QString());
    EXPECT_EQ(card->lblFiles[0]->text(), QString());
    EXPECT_FALSE(card->chkGaranzia->isChecked());
    EXPECT_EQ(card->txtTotFattura->text(), QStringLiteral("0,00"));
    EXPECT_EQ(card->lblFile->text(), file(QStringLiteral("2026.lav")));
}

TEST_F(LavoroTest, TypingStopsAtTheFieldCapacityAndProgramTextIsCutToIt) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    type(card->txtOraAccetta, QStringLiteral("10:305"));
    EXPECT_EQ(card->txtOraAccetta->text(), QStringLiteral("10:30"));
    // A pick longer than the field is cut to it at once: the card shows what it stores.
    const QString picked = QString(40, QLatin1Char('R')) + QStringLiteral(" Mario Giuseppe");
    card->txtCliente->setText(picked);  // as a customer pick writes it
    EXPECT_EQ(card->txtCliente->text(), picked.left(50));
    card->txtCliente->setFocus();
    card->txtCliente->end(false);
    QTest::keyClicks(card->txtCliente, QStringLiteral("x"));
    EXPECT_EQ(card->txtCliente->text(), picked.left(50));
    QTest::keyClick(card->txtCliente, Qt::Key_Backspace);
    EXPECT_EQ(card->txtCliente->text(), picked.left(49));
    // An amount is never cut: a long imported price stays whole for the save to refuse.
    card->txtPrezzo[0]->setText(QStringLiteral("1234567,8901"));
    EXPECT_EQ(card->txtPrezzo[0]->text(), QStringLiteral("1234567,8901"));
}

TEST_F(LavoroTest, HelpShowsTheWorkCardGuide) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    QString title, text;
    modal.scripts.push_back(kvtest::readHelp(title, text));
    QTest::mouseClick(card->cmdGuida, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmGuida")});
    EXPECT_EQ(title, QStringLiteral("Emissione Schede di Lavoro."));
    EXPECT_EQ(text, lavoroHelpText());
    EXPECT_TRUE(card->panDettagli->isVisible());  // the help leaves the lines on screen
}
