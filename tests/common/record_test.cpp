#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    struct Case {
        const char* name;
        int offset;
        int cap;
    };
    const Case cases[] = {
        {"Codice", 0, 10}, {"Quant01", 11, 4}, {"Quant02", 16, 4}, {"Quant03", 21, 4}, {"Note", 26, 20}};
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
    EXPECT_EQ(r.bytes().mid(16, 5), QByteArray("\x04"
                                               "12,5",
                                               5));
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
    ASSERT_NO_FATAL_FAILURE(
        kvtest::writeFile(path(), rec('x') + QByteArray("par", 3)));  // one record and a partial one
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

// A record is written over one that exists or as the one after the last; any
// other position is refused, and the file keeps its bytes and gets no journal.
TEST_F(RecordFileTest, WriteBeyondTheRecordAfterTheLastIsRefusedAndLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        QByteArray file;
        qint64 k;
    };
    const Case cases[] = {
        {"empty file, record 2", QByteArray(), 2},
        {"two records, record 4", rec('a') + rec('b'), 4},
        {"two records, record 1000", rec('a') + rec('b'), 1000},
        {"two records, record 0", rec('a') + rec('b'), 0},
        {"two records, record -1", rec('a') + rec('b'), -1},
        {"a record and a partial one, record 3", rec('a') + QByteArray("par", 3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.file));
        {
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open());
            const qint64 count = f.count();
            EXPECT_FALSE(f.write(c.k, rec('z')));
            EXPECT_EQ(f.errorString(), QStringLiteral("record out of range"));
            EXPECT_EQ(f.count(), count);
        }
        EXPECT_EQ(kvtest::readFile(path()), c.file);
        EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path())));
    }
}

namespace {

// Every record of the file is one byte repeated, one of `allowed`; the file has no
// partial tail and no journal is left beside it.
::testing::AssertionResult wholeRecords(const QString& path, int size, qint64 count, const QByteArray& allowed) {
    RecordFile f(path, size);
    if (!f.open()) return ::testing::AssertionFailure() << "open: " << f.errorString().toStdString();
    if (f.damaged()) return ::testing::AssertionFailure() << "partial record at the end";
    if (count >= 0 && f.count() != count) return ::testing::AssertionFailure() << f.count() << " records";
    QByteArray out;
    for (qint64 k = 1; k <= f.count(); ++k) {
        if (!f.read(k, out)) return ::testing::AssertionFailure() << "read " << k;
        if (!allowed.contains(out[0]) || out != QByteArray(size, out[0]))
            return ::testing::AssertionFailure() << "record " << k << " mixes old and new bytes";
    }
    f.close();
    if (QFile::exists(RecordFile::journalPathOf(path))) return ::testing::AssertionFailure() << "journal left";
    return ::testing::AssertionSuccess();
}

// The child's end of the pipe that tells the parent it is about to write.
int childReady = -1;
void signalReady() {
    const char c = 'r';
    if (::write(childReady, &c, 1) != 1) ::_exit(3);
}

// Runs `work` in a child process and kills it (SIGKILL) a random short time after
// it has opened the file; returns false when the child could not be started.
bool killDuring(std::mt19937& rng, int maxDelayUs, const std::function<void()>& work) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(ready[0]);
        childReady = ready[1];
        work();  // signals through `ready` itself, then loops until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return started;
}

}  // namespace

TEST_F(RecordFileTest, AKillDuringOverwritesNeverLeavesAMixedRecord) {
    // Large records make a kill inside the write itself likely; the kernel gives up
    // a write between two runs of pages, so the size must not be a multiple of one.
    constexpr int kSize = 256 * 1024 + 4099;
    constexpr int kRecords = 3;
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a', kSize), rec('a', kSize), rec('a', kSize)}));
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    int changed = 0;
    for (int round = 0; round < 150; ++round) {
        const QByteArray before = kvtest::readFile(path());
        ASSERT_TRUE(killDuring(rng, 15000, [&] {
            RecordFile f(path(), kSize);
            if (!f.open()) ::_exit(2);
            const QByteArray patterns[2] = {rec('a', kSize), rec('b', kSize)};
            signalReady();
            for (unsigned i = 0;; ++i) f.write(1 + i % kRecords, patterns[(i / kRecords + round) % 2]);
        }));
        ASSERT_TRUE(wholeRecords(path(), kSize, kRecords, "ab")) << "round " << round;
        if (kvtest::readFile(path()) != before) ++changed;
    }
    EXPECT_GT(changed, 0) << "the child never got to write";
}

TEST_F(RecordFileTest, AKillDuringAppendsNeverLeavesAPartialRecord) {
    constexpr int kSize = 128 * 1024 + 4099;
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    for (int round = 0; round < 60; ++round) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a', kSize)}));
        ASSERT_TRUE(killDuring(rng, 8000, [&] {
            RecordFile f(path(), kSize);
            if (!f.open()) ::_exit(2);
            const QByteArray record = rec('b', kSize);
            signalReady();
            for (int i = 0; i < 200; ++i) f.append(record);
            for (;;) ::pause();
        }));
        ASSERT_TRUE(wholeRecords(path(), kSize, -1, "ab")) << "round " << round;
    }
}

namespace {

// The journal that writing `record` at k leaves behind when the write is cut off:
// a second name for the journal file keeps it after the write removes its own name.
QByteArray journalOf(const QString& path, qint64 k, const QByteArray& record) {
    RecordFile f(path, record.size());
    if (!f.open()) return {};
    const QString journal = RecordFile::journalPathOf(path);
    const QString keep = path + QStringLiteral(".kept");
    kvtest::writeFile(journal, QByteArray());
    if (::link(QFile::encodeName(journal).constData(), QFile::encodeName(keep).constData()) != 0) return {};
    const bool written = f.write(k, record);
    const QByteArray entry = kvtest::readFile(keep);
    QFile::remove(keep);
    return written ? entry : QByteArray();
}

}  // namespace

TEST_F(RecordFileTest, AJournalLeftBehindCompletesItsWriteOnTheNextOpen) {
    const std::vector<QByteArray> before = {rec('a'), rec('b'), rec('c')};
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    const QString journal = RecordFile::journalPathOf(path());
    const QByteArray overwrite = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(overwrite.isEmpty());
    EXPECT_FALSE(QFile::exists(journal));                                 // removed once the write is done
    EXPECT_EQ(kvtest::readFile(path()), rec('a') + rec('N') + rec('c'));  // the format is unchanged

    // The overwrite was cut off half way: the next open (read-write or read-only) completes it.
    for (bool readOnly : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), QByteArray("NNNNbbbb"), rec('c')}));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, overwrite));
        RecordFile f(path(), 8);
        ASSERT_TRUE(readOnly ? f.openReadOnly() : f.open()) << f.errorString().toStdString();
        QByteArray out;
        ASSERT_TRUE(f.read(2, out));
        EXPECT_EQ(out, rec('N')) << readOnly;
        EXPECT_FALSE(QFile::exists(journal)) << readOnly;
    }

    // An append cut off after a few bytes is completed the same way.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    const QByteArray append = journalOf(path(), 4, rec('d'));
    ASSERT_FALSE(append.isEmpty());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), "ddd"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, append));
    EXPECT_TRUE(wholeRecords(path(), 8, 4, "abcd"));
}

TEST_F(RecordFileTest, AJournalCutShortIsDroppedAndTheFileLeftAsItIs) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), rec('b')}));
    const QByteArray entry = journalOf(path(), 1, rec('N'));
    ASSERT_GT(entry.size(), 8);
    QByteArray flipped = entry;
    flipped[flipped.size() - 3] = 'X';
    // An append to three records, found beside a file of two.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), rec('b'), rec('c')}));
    const QByteArray beyondTheEnd = journalOf(path(), 4, rec('N'));
    ASSERT_FALSE(beyondTheEnd.isEmpty());
    const struct {
        const char* what;
        QByteArray journal;
    } cases[] = {
        {"empty", QByteArray()},   {"header cut", entry.left(10)}, {"record cut", entry.left(entry.size() - 1)},
        {"byte changed", flipped}, {"longer", entry + "x"},        {"past the end of the file", beyondTheEnd},
    };
    const QByteArray before = rec('a') + rec('b');
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(RecordFile::journalPathOf(path()), c.journal));
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open()) << c.what;
        f.close();
        EXPECT_EQ(kvtest::readFile(path()), before) << c.what;
        EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path()))) << c.what;
    }
}
