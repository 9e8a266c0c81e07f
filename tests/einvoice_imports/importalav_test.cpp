// The work-card import of the invoice, opened by the form's command.
#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "einvoice/importalav.h"
#include "import_fixtures.h"
#include "invoice_form_fixture.h"
#include "support/test_files.h"
#include "support/user_actions.h"

using namespace kv;

namespace {

class ImportaLavTest : public kvtest::InvoiceFormTest {
protected:
    void writeYear(const QString& year, const std::vector<kvtest::StoredCard>& cards) {
        std::vector<QByteArray> records;
        for (const kvtest::StoredCard& c : cards) records.push_back(kvtest::cardBytes(c));
        kvtest::writeArchive(file(year + QStringLiteral(".lav")), records);
    }
    // Opens the import from the toolbar and lets `act` drive it.
    void importCard(const std::function<void(TfrmImportaLav*)>& act) {
        kvtest::answerDialog<TfrmImportaLav>(modal, act);
        QTest::mouseClick(form->cmdImportaLav, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        kvtest::settle();
    }
};

const kvtest::StoredCard kRossi{
    QStringLiteral("12"),
    QStringLiteral("03/11/2026"),
    QStringLiteral("ROSSI MARIO"),
    QStringLiteral("3331234567"),
    QStringLiteral("Fiat Panda"),
    QStringLiteral("AB123CD"),
    QStringLiteral("120,00"),
    // Texts as the card stored them: the invoice takes them unchanged.
    {{QStringLiteral("2,5"), QStringLiteral("Olio motore 5W30"), QStringLiteral("12,345"), QString()},
     {QStringLiteral("1"), QStringLiteral("Manodopera"), QStringLiteral("40"), QStringLiteral("10")},
     {QString(), QStringLiteral("Controllo luci"), QString(), QString()}}};
const kvtest::StoredCard kBianchi{
    QStringLiteral("13"),
    QStringLiteral("04/11/2026"),
    QStringLiteral("Bianchi Anna"),
    QString(),
    QStringLiteral("Opel Corsa"),
    QStringLiteral("CD456EF"),
    QStringLiteral("80,00"),
    {{QStringLiteral("1"), QStringLiteral("Pastiglie freno"), QStringLiteral("80,00"), QString()}}};

TEST_F(ImportaLavTest, TheChosenCardFillsTwentyLinesAndEmptiesTheirAmounts) {
    writeYear(QStringLiteral("2025"), {kRossi, kBianchi});
    for (int k = 1; k <= 21; ++k) setLine(k, staleLine(k));
    form->lblTotFattura->setText(QStringLiteral("729,33"));
    const QStringList line21 = line(21);

    QString count;
    QStringList listed;
    importCard([&](TfrmImportaLav* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("fatturexml"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Importa dati da Scheda di Lavoro"));
        // The year of today is proposed; the year panel is the first.
        EXPECT_EQ(d->txtAnno->text(), QStringLiteral("2026"));
        EXPECT_TRUE(d->panAnno->isVisible());
        EXPECT_FALSE(d->panAvvio->isVisible());
        d->txtAnno->selectAll();
        kvtest::typeText(d->txtAnno, QStringLiteral("2025"));
        QTest::mouseClick(d->btnApri, Qt::LeftButton);
        EXPECT_EQ(d->lblFile->text(), file(QStringLiteral("2025.lav")));
        ASSERT_TRUE(d->panAvvio->isVisible());
        // "rossi" finds the capitals of the stored name.
        kvtest::typeText(d->criterion(QStringLiteral("txtCliente")), QStringLiteral("rossi"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        listed = kvtest::listedLines(d->lstRecords);
        count = d->lblTrovate->text();
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(listed.size(), 1);
    // The pieces of the line at their widths, longer values cut.
    const auto pad = [](const char* t, int n) { return QString::fromUtf8(t).leftJustified(n, QLatin1Char(' '), true); };
    EXPECT_EQ(listed[0], QStringLiteral("Scheda n. ") + pad("12 del 03/11/2026", 24) + QStringLiteral("  ") +
                             pad("ROSSI MARIO", 28) + QStringLiteral("  Tel. ") + pad("3331234567", 14) +
                             QStringLiteral("  ") + pad("Fiat Panda", 24) + QStringLiteral("  Targa: ") +
                             pad("AB123CD", 12) + QString::fromUtf8("  Tot. \u20ac 120,00"));
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 1 schede."));

    const QString none;
    EXPECT_EQ(line(1), (QStringList{"2,5", "Olio motore 5W30", "12,345", none, none, none, none, none}));
    EXPECT_EQ(line(2), (QStringList{"1", "Manodopera", "40", "10", none, none, none, none}));
    EXPECT_EQ(line(3), (QStringList{none, "Controllo luci", none, none, none, none, none, none}));
    // The card's empty lines empty the invoice's: no stale amount of lines 4 to 20 counts.
    for (int k = 4; k <= 20; ++k) EXPECT_EQ(line(k), emptyLine()) << k;
    EXPECT_EQ(line(21), line21);
    // The invoice total of the old lines is shown no more.
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("---"));
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
}

TEST_F(ImportaLavTest, OnlyAYearOfFourDigitsOpensItsArchive) {
    writeYear(QStringLiteral("2025"), {kRossi});
    const struct {
        QString typed;  // put into the field as a paste would
        bool opens;
    } cases[] = {{QStringLiteral("202"), false},
                 {QStringLiteral("20a5"), false},
                 {QStringLiteral(""), false},
                 {QStringLiteral("../x"), false},
                 {QStringLiteral("2025"), true}};
    for (const auto& c : cases) {
        messages.clear();
        bool criteriaShown = false;
        QString archive;
        importCard([&](TfrmImportaLav* d) {
            d->txtAnno->setText(c.typed);
            QTest::mouseClick(d->btnApri, Qt::LeftButton);
            criteriaShown = d->panAvvio->isVisible();
            archive = d->lblFile->text();
            if (!criteriaShown) EXPECT_TRUE(kvtest::focused(d->txtAnno));
            QTest::mouseClick(criteriaShown ? d->btnAnnulla : d->btnClose, Qt::LeftButton);
        });
        EXPECT_EQ(criteriaShown, c.opens) << c.typed.toStdString();
        EXPECT_EQ(archive.isEmpty(), !c.opens) << c.typed.toStdString();
        EXPECT_EQ(messages.texts(),
                  c.opens
                      ? QStringList()
                      : QStringList{QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.")})
            << c.typed.toStdString();
    }
    // A year without cards lists none, and says so without a warning.
    messages.clear();
    importCard([&](TfrmImportaLav* d) {
        d->txtAnno->setText(QStringLiteral("2019"));
        QTest::mouseClick(d->btnApri, Qt::LeftButton);
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        EXPECT_TRUE(d->panContainer->isVisible());
        EXPECT_EQ(d->lstRecords->count(), 0);
        EXPECT_EQ(d->lblTrovate->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_TRUE(messages.shown.empty());
    // Letters cannot be typed; Enter moves to "Apri" without opening.
    importCard([&](TfrmImportaLav* d) {
        d->txtAnno->clear();
        kvtest::typeText(d->txtAnno, QStringLiteral("2x0y2z5"));
        EXPECT_EQ(d->txtAnno->text(), QStringLiteral("2025"));
        QTest::keyClick(d->txtAnno, Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(d->btnApri));
        EXPECT_FALSE(d->panAvvio->isVisible());
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
    });
}

TEST_F(ImportaLavTest, OfTwoCardsWithTheSameLineTheOneDoubleClickedIsImported) {
    // Equal list lines; the cards differ in their lines only.
    kvtest::StoredCard second = kRossi;
    second.lines = {{QStringLiteral("4"), QStringLiteral("Gomme"), QStringLiteral("60,00"), QString()}};
    writeYear(QStringLiteral("2026"), {kRossi, second});
    for (int row : {0, 1}) {
        importCard([&](TfrmImportaLav* d) {
            QTest::mouseClick(d->btnApri, Qt::LeftButton);
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            ASSERT_EQ(d->lstRecords->count(), 2);
            ASSERT_EQ(d->lstRecords->item(0)->text(), d->lstRecords->item(1)->text());
            kvtest::doubleClickLine(d->lstRecords, row);
        });
        EXPECT_EQ(form->txtDescBene[0]->text(),
                  row == 0 ? QStringLiteral("Olio motore 5W30") : QStringLiteral("Gomme"));
    }
}

TEST_F(ImportaLavTest, ACardThatCannotBeReadChangesNothing) {
    writeYear(QStringLiteral("2026"), {kRossi});
    setLine(1, staleLine(1));
    const QStringList before = line(1);
    importCard([&](TfrmImportaLav* d) {
        QTest::mouseClick(d->btnApri, Qt::LeftButton);
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        ASSERT_EQ(d->lstRecords->count(), 1);
        // The archive is cut short between the search and the double-click.
        kvtest::writeFile(file(QStringLiteral("2026.lav")), QByteArray(100, '\0'));
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(line(1), before);
}

}  // namespace
