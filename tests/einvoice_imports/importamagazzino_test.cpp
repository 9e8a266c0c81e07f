// The warehouse-article import into one invoice line, opened by the line's button.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "einvoice/importamagazzino.h"
#include "import_fixtures.h"
#include "invoice_form_fixture.h"
#include "support/test_files.h"
#include "support/user_actions.h"

using namespace kv;

namespace {

const std::vector<kvtest::StoredArticle> kArticles = {
    {"PAST-01", "Pastiglie freno", "10,50", "73,50", "35,00", "22", "7"},
    {"CAND-01", "Candele", "1,07", "5,35", "4,00", "10,00", "5"},
    {"COSTO-X", "Costo illeggibile", "dieci", "9,00", "1,00", "22,00", "3"},
    {"GIAC-X", "Giacenza illeggibile", "1,00", "1,00", "1,00", "22,00", "tre"},
    {"BOLLO", "Bollo", "", "", "2,00", "0", "4"},
    {"NEG-01", "Giacenza negativa", "1,00", "-2,00", "1,00", "22,00", "-2"},
    {"RARO-01", "Aliquota rara", "1,00", "1,00", "3,00", "7", "1"},
};
constexpr int kStockAt = 2462, kValueAt = 1655;

class ImportaMagazzinoTest : public kvtest::InvoiceFormTest {
protected:
    QString warehouse() const { return file(QStringLiteral("Magazzino.pro")); }
    void writeWarehouse() {
        std::vector<QByteArray> records;
        for (const kvtest::StoredArticle& a : kArticles) records.push_back(kvtest::articleBytes(a));
        kvtest::writeArchive(warehouse(), records);
    }
    // Opens the import of line 7, finds the article by its code, clicks its line
    // and sets the quantity; then `act` presses a button.
    void importArticle(const QString& code, const QString& quantity,
                       const std::function<void(TfrmImportaMagazzino*)>& act) {
        form->sectionTabClick(3);
        kvtest::answerDialog<TfrmImportaMagazzino>(modal, [&](TfrmImportaMagazzino* d) {
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("linea07"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Importa articoli da magazzino"));
            kvtest::typeText(d->txtCodice, code);
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            ASSERT_EQ(d->lstRecords->count(), 1);
            const QRect at = d->lstRecords->visualItemRect(d->lstRecords->item(0));
            QTest::mouseClick(d->lstRecords->viewport(), Qt::LeftButton, {}, at.center());
            EXPECT_EQ(d->lblCodice->text(), code);
            d->txtQuant->setText(quantity);
            act(d);
        });
        QTest::mouseClick(form->impLinea[6], Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        kvtest::settle();
    }
    // Line 7 as the user left it: a quantity, a discount, a nature and the amounts
    // computed for them.
    void presetLine7() {
        setLine(7, {QStringLiteral("3"), QStringLiteral("Vecchia"), QStringLiteral("1,00"), QStringLiteral("5"),
                    QStringLiteral("2,85"), QString(), QStringLiteral("N4"), QStringLiteral("2,85")});
        form->lblTotFattura->setText(QStringLiteral("2,85"));
    }
};

TEST_F(ImportaMagazzinoTest, TheUpdateTakesTheQuantityOutOfTheArticleItsLineReceives) {
    const struct {
        const char* code;
        int record;
        const char* quantity;
        const char* stock;  // the stored stock and value afterwards
        const char* value;
        bool imported;     // false: refused, with a warning, the dialog open
        const char* rate;  // the line's rate afterwards (imported)
        const char* nature;
        const char* warning;  // a part of the refusal
    } cases[] = {
        {"PAST-01", 1, "2", "5", "52,50", true, "22", "", nullptr},
        {"PAST-01", 1, "7", "0", "0,00", true, "22", "", nullptr},
        // An empty quantity takes nothing out: the stock stays and the value is computed again.
        {"PAST-01", 1, "", "7", "73,50", true, "22", "", nullptr},
        {"PAST-01", 1, "7,5", "7", "73,50", false, "", "N4", "non pu\u00f2 essere superiore alla giacenza"},
        // Through the product's shortest text: 1,07 x 2,5 = 2,675, rounded as stored to 2,67.
        {"CAND-01", 2, "2,5", "2,5", "2,67", true, "10,00", "", nullptr},
        // A cost or stock that is no number is refused: no "0,00" is written.
        {"COSTO-X", 3, "1", "3", "9,00", false, "", "N4", "costo"},
        {"GIAC-X", 4, "1", "tre", "1,00", false, "", "N4", "giacenza"},
        {"NEG-01", 6, "0", "-2", "-2,00", false, "", "N4", "non pu\u00f2 essere superiore alla giacenza"},
        // An empty cost counts as nothing; a rate of zero is no rate, so the nature stays.
        {"BOLLO", 5, "1", "3", "0,00", true, "", "N4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " x " + c.quantity);
        writeWarehouse();
        presetLine7();
        messages.clear();
        const QByteArray before = kvtest::readFile(warehouse());
        int result = -1;
        importArticle(QLatin1String(c.code), QString::fromUtf8(c.quantity), [&](TfrmImportaMagazzino* d) {
            QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
            result = d->result();
            if (!c.imported) {
                EXPECT_TRUE(d->isVisible());
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
            }
        });
        const QByteArray after = kvtest::readFile(warehouse());
        EXPECT_EQ(kvtest::storedText(after, kvtest::kArticleBytes, c.record, kStockAt), QString::fromUtf8(c.stock));
        EXPECT_EQ(kvtest::storedText(after, kvtest::kArticleBytes, c.record, kValueAt), QString::fromUtf8(c.value));
        if (c.imported) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
            // Every other byte of the archive is as it was.
            QByteArray expected = before;
            const qsizetype base = (c.record - 1) * kvtest::kArticleBytes;
            for (int at : {kStockAt, kValueAt}) {
                expected.replace(base + at, 16, QByteArray(16, '\0'));
                kvtest::putField(expected, static_cast<int>(base + at),
                                 kvtest::storedText(after, kvtest::kArticleBytes, c.record, at));
            }
            EXPECT_EQ(after, expected);
            // A new rate leaves the line's total and the invoice's to be computed again.
            const kvtest::StoredArticle& a = kArticles[static_cast<size_t>(c.record - 1)];
            const bool rate = *c.rate != '\0';
            EXPECT_EQ(line(7), (QStringList{"3", a.desc, a.price, "5", "2,85", QString::fromUtf8(c.rate),
                                            QString::fromUtf8(c.nature), rate ? "" : "2,85"}));
            EXPECT_EQ(form->lblTotFattura->text(), rate ? QStringLiteral("---") : QStringLiteral("2,85"));
        } else {
            EXPECT_EQ(after, before);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.warning))) << messages.last().toStdString();
            EXPECT_EQ(line(7)[1], QStringLiteral("Vecchia"));
        }
        for (int k : {6, 8}) EXPECT_EQ(line(k), emptyLine());
    }
}

TEST_F(ImportaMagazzinoTest, WithoutTheUpdateTheArchiveStaysByteForByte) {
    writeWarehouse();
    presetLine7();
    const QByteArray before = kvtest::readFile(warehouse());
    importArticle(QStringLiteral("PAST-01"), QStringLiteral("99"),
                  [](TfrmImportaMagazzino* d) { QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton); });
    EXPECT_EQ(kvtest::readFile(warehouse()), before);
    EXPECT_EQ(line(7), (QStringList{"3", "Pastiglie freno", "35,00", "5", "2,85", "22", "", ""}));
    EXPECT_TRUE(messages.shown.empty());

    // A rate the settings do not offer arrives, and is named for correction.
    importArticle(QStringLiteral("RARO-01"), QString(),
                  [](TfrmImportaMagazzino* d) { QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton); });
    EXPECT_EQ(form->txtPercIva[6]->text(), QStringLiteral("7"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("\"7\" della riga 07"))) << messages.last().toStdString();
}

// An article of zero VAT comes in as no rate, as into a 50-line document: beside
// a nature, the line keeps it (above); a line without one is named, since the
// data check refuses a line with neither a rate nor a nature.
TEST_F(ImportaMagazzinoTest, AZeroRateOnALineWithoutANatureIsNamed) {
    writeWarehouse();
    setLine(7, {QStringLiteral("3"), QStringLiteral("Vecchia"), QStringLiteral("1,00"), QStringLiteral("5"),
                QStringLiteral("2,85"), QStringLiteral("22"), QString(), QStringLiteral("2,85")});
    importArticle(QStringLiteral("BOLLO"), QString(),
                  [](TfrmImportaMagazzino* d) { QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton); });
    EXPECT_EQ(line(7), (QStringList{"3", "Bollo", "2,00", "5", "2,85", "", "", ""}));
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8(
                  "Attenzione: l'aliquota IVA \"0\" della riga 07 vale zero: la riga \u00e8 stata importata senza "
                  "aliquota, perch\u00e9 una riga senza IVA si indica con la sua natura di esenzione. Indicare la "
                  "natura di esenzione della riga prima di creare il file XML.")});
}

// The dialog hands the article to the line its caller's token names, the token
// trimmed and compared exactly: no other text names a line.
TEST_F(ImportaMagazzinoTest, OnlyALinesOwnTokenReceivesTheArticle) {
    writeWarehouse();
    const struct {
        const char* token;
        int line;  // 0: no line receives the article
    } cases[] = {{"linea01", 1}, {" linea07 ", 7}, {"linea50", 50},   {"linea51", 0}, {"linea00", 0},
                 {"Linea01", 0}, {"linea1", 0},    {"fattureXML", 0}, {"linea+1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        for (int k = 0; k < 50; ++k) form->txtDescBene[k]->clear();
        importArticle(QStringLiteral("PAST-01"), QString(), [&](TfrmImportaMagazzino* d) {
            d->lblMemory->setText(QLatin1String(c.token));
            QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
        });
        for (int k = 1; k <= 50; ++k)
            EXPECT_EQ(form->txtDescBene[k - 1]->text(), k == c.line ? QStringLiteral("Pastiglie freno") : QString())
                << k;
    }
}

TEST_F(ImportaMagazzinoTest, EachLineButtonNamesItsOwnLine) {
    const QStringList tokens = TfrmImportaMagazzino::targets().tokens();
    ASSERT_EQ(tokens.size(), 50);
    EXPECT_EQ(tokens.first(), QStringLiteral("linea01"));
    EXPECT_EQ(tokens.last(), QStringLiteral("linea50"));
    // The documents' and the work card's tables stay their own.
    EXPECT_EQ(TfrmImportaMagazzinoDoc::targets().tokens().first(), QStringLiteral("lav_art_01"));
    TfrmImportaMagazzino::targets().write(QStringLiteral("linea50"),
                                          ImportedArticle{"C", "Cinquanta", "5,00", "22,00"});
    EXPECT_EQ(form->txtDescBene[49]->text(), QStringLiteral("Cinquanta"));
    EXPECT_EQ(form->txtDescBene[48]->text(), QString());
}

}  // namespace
