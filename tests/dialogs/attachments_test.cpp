#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/cp1252.h"
#include "common/program_folder.h"
#include "dialogs/attachments.h"
#include "registries/clienti_record.h"
#include "registries/flotta_record.h"
#include "registries/magazzino_record.h"
#include "workcards/lavoro_record.h"

using namespace kv;

TEST(AttachmentsTest, OnlyBareNamesAreAccepted) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"fattura.pdf", true},
        {"foto officina 1.jpg", true},
        {"senza_estensione", true},
        {".nascosto", true},
        {"", false},
        {"..", false},
        {".", true},
        {"../segreto.txt", false},
        {"a/b.pdf", false},
        {"a\\b.pdf", false},
        {"..\\..\\Windows\\win.ini", false},
        {"/etc/passwd", false},
        {"nome..pdf", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Allegati::isBareName(QString::fromLatin1(c.name)), c.ok) << c.name;
}

TEST(AttachmentsTest, PathsStayInsideTheFolder) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(Allegati::folder(), ProgramFolder::file(QStringLiteral("Documenti_Allegati/")));
    EXPECT_EQ(Allegati::path(QStringLiteral("a.pdf")), Allegati::folder() + QStringLiteral("a.pdf"));
    EXPECT_TRUE(Allegati::path(QStringLiteral("../a.pdf")).isEmpty());
    EXPECT_FALSE(Allegati::exists(QStringLiteral("..")));
    EXPECT_FALSE(Allegati::copyInto(dir.filePath(QStringLiteral("x")), QStringLiteral("../x")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Documenti_Allegati"))));
}

TEST(AttachmentsTest, TheCopyTakesTheNameTheCardCanKeep) {
    const auto as = [](int n) { return QString(n, QLatin1Char('a')); };
    const QString longStem = as(300);
    const struct {
        QString name;
        QString stored;
    } cases[] = {
        {QStringLiteral("fattura.pdf"), QStringLiteral("fattura.pdf")},
        {QString::fromUtf8(" Perizia d\u00e0nni \u20ac.pdf "), QString::fromUtf8("Perizia d\u00e0nni \u20ac.pdf")},
        {QString::fromUtf8("\u0141\u00f3d\u017a.txt"), QString::fromUtf8("_\u00f3d_.txt")},
        {QString::fromUtf8("\u017d\u0161.txt"), QString::fromUtf8("\u017d\u0161.txt")},  // Windows-1252 holds these
        {QString::fromUtf8("foto \U0001F697.jpg"), QStringLiteral("foto _.jpg")},        // one '_' per character
        {QString::fromUtf8("Jo\u0301se\u0301.doc"), QString::fromUtf8("J\u00f3s\u00e9.doc")},  // accents composed
        // Too long: cut to the field, the extension kept.
        {longStem + QStringLiteral(".pdf"), as(246) + QStringLiteral(".pdf")},
        {longStem, as(250)},
        {as(245) + QStringLiteral("......pdf"), as(245) + QStringLiteral(".pdf")},
        {as(243) + QStringLiteral("   x.pdf"), as(243) + QStringLiteral(".pdf")},
        {QStringLiteral("a.") + longStem, QStringLiteral("a.") + as(248)},  // no extension to keep
    };
    for (const auto& c : cases) {
        const QString stored = Allegati::storableName(c.name);
        EXPECT_EQ(stored, c.stored) << c.name.toStdString();
        // What the card stores reads back as the very name of the copy.
        EXPECT_EQ(fromCp1252(toCp1252(stored)), stored) << c.name.toStdString();
        EXPECT_LE(stored.size(), Allegati::kNameCapacity) << c.name.toStdString();
        EXPECT_TRUE(Allegati::isBareName(stored)) << c.name.toStdString();
    }
}

TEST(AttachmentsTest, TheNameCapacityIsTheCardsField) {
    for (const RecordLayout* layout : {&clientiLayout(), &flottaLayout(), &magazzinoLayout(), &lavoroLayout()})
        for (const char* field : {"File01", "File02", "File03"}) {
            const int i = layout->indexOf(QString::fromLatin1(field));
            ASSERT_GE(i, 0) << field;
            EXPECT_EQ(layout->at(i).capacity, Allegati::kNameCapacity) << field;
        }
}
