#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/record_file.h"
#include "common/record_layout.h"
#include "support/test_files.h"

using namespace kv;

namespace {
RecordLayout sampleLayout() {
    RecordLayout l;
    l.field(QStringLiteral("Codice"), 10).columns(QStringLiteral("Quant"), 3, 4).field(QStringLiteral("Note"), 20);
    return l;
}
}  // namespace

TEST(RecordLayout, OffsetsAndSizeFromTable) {
    const RecordLayout l = sampleLayout();
    struct Case { const char* name; int offset; int cap; };
    const Case cases[] = {{"Codice", 0, 10}, {"Quant01", 11, 4}, {"Quant02", 16, 4}, {"Quant03", 21, 4}, {"Note", 26, 20}};
    for (const auto& c : cases) {
        const int i = l.indexOf(QString::fromLatin1(c.name));
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(l.at(i).offset, c.offset) << c.name;
        EXPECT_EQ(l.at(i).capacity, c.cap) << c.name;
    }
    EXPECT_EQ(l.size(), 47);
    EXPECT_EQ(l.indexOf(QStringLiteral("Quant04")), -1);
}

TEST(RecordLayout, RejectsDuplicatesAndBadCapacities) {
    RecordLayout l;
    l.field(QStringLiteral("A"), 5);
    EXPECT_THROW(l.field(QStringLiteral("A"), 5), std::logic_error);
    EXPECT_THROW(l.field(QStringLiteral("B"), 0), std::logic_error);
    EXPECT_THROW(l.field(QStringLiteral("C"), 256), std::logic_error);
}

TEST(Record, SetAndGetByName) {
    const RecordLayout l = sampleLayout();
    Record r(l);
    r.set(QStringLiteral("Codice"), QStringLiteral(" ART-1 "));
    r.set(QStringLiteral("Quant02"), QStringLiteral("12,5"));
    EXPECT_EQ(r.get(QStringLiteral("Codice")), QStringLiteral("ART-1"));
    EXPECT_EQ(r.get(QStringLiteral("Quant02")), QStringLiteral("12,5"));
    EXPECT_EQ(r.get(QStringLiteral("Quant01")), QString());
    EXPECT_EQ(r.bytes().mid(16, 5), QByteArray("\x04" "12,5", 5));
}

class RecordFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Prova.pro")); }
    QByteArray rec(char c, int size = 8) const { return QByteArray(size, c); }
};

TEST_F(RecordFileTest, CreatesWhenMissingAndRoundTrips) {
    RecordFile f(path(), 8);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.append(rec('a')), 1);
    EXPECT_EQ(f.append(rec('b')), 2);
    EXPECT_EQ(f.append(rec('c')), 3);
    ASSERT_TRUE(f.write(2, rec('B')));
    f.close();

    RecordFile g(path(), 8);
    ASSERT_TRUE(g.open());
    EXPECT_EQ(g.count(), 3);
    QByteArray out;
    ASSERT_TRUE(g.read(2, out));
    EXPECT_EQ(out, rec('B'));
    EXPECT_FALSE(g.read(4, out));
    EXPECT_FALSE(g.read(0, out));
    QByteArray seen;
    ASSERT_TRUE(g.scan([&](qint64 k, const char* d) {
        seen.append(d[0]);
        return k < 3;
    }));
    EXPECT_EQ(seen, QByteArray("aBc"));
}

TEST_F(RecordFileTest, DamagedFileIsReportedAndNeverExtendedPastThePartialRecord) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('x') + QByteArray("par", 3)));  // one record and a partial one
    RecordFile f(path(), 8);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.damaged());
    EXPECT_EQ(f.count(), 1);
    // The append lands at count x size, over the partial tail.
    EXPECT_EQ(f.append(rec('y')), 2);
    EXPECT_FALSE(f.damaged());
    f.close();
    EXPECT_EQ(QFileInfo(path()).size(), 16);
}

TEST_F(RecordFileTest, ExistingFileThatCannotBeOpenedIsNotRecreated) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('k')));
    QFile::setPermissions(path(), QFile::ReadOwner);
    RecordFile f(path(), 8);
    if (f.open()) GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_EQ(QFileInfo(path()).size(), 8);
}

TEST_F(RecordFileTest, WrongSizedRecordIsRefused) {
    RecordFile f(path(), 8);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.append(rec('a', 7)), 0);
    EXPECT_EQ(f.count(), 0);
}
