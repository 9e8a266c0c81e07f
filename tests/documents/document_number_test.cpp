// The number of a new estimate or transport document, the same rule for the
// 50-line and the 30-line forms: the start value plus the documents stored.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/archive.h"
#include "dialogs/document_number.h"
#include "dialogs/settings_files.h"
#include "documents/documento_record.h"

using namespace kv;

namespace {

TEST(DocumentNumber, StartPlusStoredWithoutLeadingZeros) {
    struct Case {
        const char* start;
        qint64 stored;
        const char* number;  // null: refused
    };
    const Case cases[] = {
        // The first document: the start value itself, 1 when none is set.
        {"", 0, "1"},
        {"   ", 0, "1"},
        {"1", 0, "1"},
        {"0", 0, "0"},
        {"100", 0, "100"},
        {"", 4, "5"},
        {"100", 4, "104"},
        {"100", 12, "112"},
        {" 007 ", 3, "10"},
        {"00100", 0, "100"},
        {"00100", 4, "104"},
        {"1", 41, "42"},
        // The highest start value the numbering dialog keeps, and the numbers past it.
        {"2147483647", 0, "2147483647"},
        {"2147483647", 3, "2147483650"},
        // Not a whole number the numbering dialog keeps: reported as such.
        {"2147483648", 0, nullptr},
        {"abc", 0, nullptr},
        {"12,5", 4, nullptr},
        {"1 0", 0, nullptr},
        {"-3", 7, nullptr},
        {"+3", 0, nullptr},
        {"1e3", 0, nullptr},
        {"99999999999", 0, nullptr},
        {"99999999999999999999999", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.stored));
        const DocumentNumber n = nextDocumentNumber(QString::fromLatin1(c.start), c.stored);
        EXPECT_EQ(n.ok, c.number != nullptr);
        EXPECT_EQ(n.text, QLatin1String(c.number ? c.number : ""));
        EXPECT_EQ(n.message.isEmpty(), n.ok);
    }
    EXPECT_EQ(NumerazioneDoc::maxInizio(), 2147483647);
}

TEST(DocumentNumber, TheWarningNamesTheValueAndTheDocumentsWhenGiven) {
    const QString tail = QString::fromUtf8(
        "\") non \u00e8 valido: deve essere un numero intero da 0 a 2147483647.\n\r\n\rCorreggerlo con il "
        "pulsante di impostazione della numerazione.");
    EXPECT_EQ(nextDocumentNumber(QStringLiteral(" 12a "), 3, QStringLiteral("dei preventivi")).message,
              QStringLiteral("Attenzione: il numero iniziale della numerazione dei preventivi (\"12a") + tail);
    EXPECT_EQ(nextDocumentNumber(QStringLiteral("x"), 0, QStringLiteral("dei DDT")).message,
              QStringLiteral("Attenzione: il numero iniziale della numerazione dei DDT (\"x") + tail);
    EXPECT_EQ(
        nextDocumentNumber(QStringLiteral("dieci"), 7, QStringLiteral("delle schede di lavoro")).message,
        QStringLiteral("Attenzione: il numero iniziale della numerazione delle schede di lavoro (\"dieci") + tail);
    // The 30-line forms name no documents; never the archive message.
    EXPECT_EQ(nextDocumentNumber(QStringLiteral("-3"), 4).message,
              QStringLiteral("Attenzione: il numero iniziale della numerazione (\"-3") + tail);
}

TEST(DocumentNumber, TheCountMakesTheNumberWhateverTheStoredNumbersAndYears) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Archive a(dir.filePath(QStringLiteral("Archivio_DDT.pro")), documentoLayout());
    ASSERT_EQ(nextDocumentNumber(QString(), a.count()).text, QStringLiteral("1"));
    // Documents numbered 1, 2 and 7 (numbers 3 to 6 never stored), the last of a
    // new year: the next one is the fourth, counted on from last year's.
    const std::pair<const char*, const char*> stored[] = {
        {"1", "20/12/2025"}, {"2", "30/12/2025"}, {"7", "02/01/2026"}};
    for (const auto& [numero, data] : stored) {
        Record r(documentoLayout());
        r.set(QStringLiteral("Numero"), QLatin1String(numero));
        r.set(QStringLiteral("Data"), QLatin1String(data));
        ASSERT_GT(a.save(0, r), 0);
    }
    EXPECT_EQ(nextDocumentNumber(QString(), a.count()).text, QStringLiteral("4"));
    EXPECT_EQ(nextDocumentNumber(QStringLiteral("100"), a.count()).text, QStringLiteral("103"));
}

}  // namespace
