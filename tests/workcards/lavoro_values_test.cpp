#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/archive.h"
#include "common/clock.h"
#include "common/text.h"
#include "lavoro_cards_support.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_lists.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");
const QString kNoDate = QString::fromUtf8(
    "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare una "
    "data valida nel formato gg/mm/anno.");

class LavoroValuesTest : public kvtest::LavoroCardsTest {
protected:
    void SetUp() override {
        LavoroCardsTest::SetUp();
        Clock::fix(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    }
    void TearDown() override {
        Clock::fix(QDateTime());
        LavoroCardsTest::TearDown();
    }
    void fill(TfrmLavoro* card, const QString& data) {
        card->txtMarca->setText(QStringLiteral("Fiat"));
        card->txtTarga->setText(QStringLiteral("AB123CD"));
        card->txtCliente->setText(QStringLiteral("Rossi"));
        card->txtNumScheda->setText(QStringLiteral("1"));
        card->txtData->setText(data);
    }
    QString storedDate() const {
        Archive a(file(QStringLiteral("2026.lav")), lavoroLayout());
        Record r(lavoroLayout());
        EXPECT_TRUE(a.read(1, r));
        return r.get(QStringLiteral("Data"));
    }
};

}  // namespace

TEST_F(LavoroValuesTest, ADateTypedWithoutLeadingZerosIsStoredAsDdMmYyyy) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    fill(card, QStringLiteral("5/3/2026"));
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(card->txtData->text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(storedDate(), QStringLiteral("05/03/2026"));
}

TEST_F(LavoroValuesTest, LooseDatesAreRefusedAndNothingIsStored) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    for (const char* typed : {"5/3", "5/3/26", "05/03/2026/", " 5 / 3 / 2026 ", "5/3/026"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        fill(card, QString::fromLatin1(typed));
        QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{kNoDate});
        EXPECT_TRUE(kvtest::focused(card->txtData));
        EXPECT_EQ(card->txtData->text(), QString::fromLatin1(typed));
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("2026.lav"))));
}

// A card stored loosely by an older version is named by the summary, never read
// with the current year and left out of the period without a word.
TEST_F(LavoroValuesTest, TheSummaryNamesACardWithALooseStoredDate) {
    const QString path = file(QStringLiteral("2025.lav"));
    kvtest::writeArchive(path,
                         {kvtest::lavoroCard({{"NumScheda", "1"}, {"Data", "05/03/2025"}, {"TotFattura", "10,00"}}),
                          kvtest::lavoroCard({{"NumScheda", "2"}, {"Data", "5/3"}, {"TotFattura", "20,00"}})});
    RiepilogoCriteri c;
    c.inizio = QDate(2025, 1, 1);
    c.fine = QDate(2025, 12, 31);
    const RiepilogoLavoro r = riepilogoLavoro(path, c);
    EXPECT_EQ(r.status, RiepilogoLavoro::Status::BadDate);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.value, QStringLiteral("5/3"));
    EXPECT_TRUE(r.voci.empty());
}

// A quantity of 1000 or more has no room for ",00" in its six characters: it is
// kept in its shortest exact form and stored so.
TEST_F(LavoroValuesTest, QuantitiesOfAThousandAndMoreAreKeptInTheirShortestForm) {
    TfrmLavoro* card = openYear(QStringLiteral("2026"));
    fill(card, QStringLiteral("01/06/2026"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* left;
    } cases[] = {
        {card->txtQuant[0], "1000", "1000"},
        {card->txtQuant[1], "1000,5", "1000,5"},
        {card->txtQuant[2], "250", "250,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus();
        c.field->selectAll();
        QTest::keyClicks(c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.left));
    }
    EXPECT_TRUE(messages.shown.empty());
    QTest::mouseClick(card->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    Archive a(file(QStringLiteral("2026.lav")), lavoroLayout());
    Record r(lavoroLayout());
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Quant01")), QStringLiteral("1000"));
    EXPECT_EQ(r.get(QStringLiteral("Quant02")), QStringLiteral("1000,5"));
}
