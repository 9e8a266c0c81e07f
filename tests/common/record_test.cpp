#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <pwd.h>
#include <set>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/archive.h"
#include "common/record_file.h"
#include "common/undone_save.h"
#include "common/record_layout.h"
#include "common/record_list.h"
#include "common/record_scan.h"
#include "common/save_file.h"
#include "install/words.h"
#include "support/permission_bits.h"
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
    // A save taken back at an open is told to the listener: here it is only
    // kept, never shown in a window that would wait for a click.
    void SetUp() override {
        setUndoneSaveListener([this](const UndoneSave& save) { undone.push_back(save); });
    }
    void TearDown() override { setUndoneSaveListener(nullptr); }
    std::vector<UndoneSave> undone;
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

// A file that exists but cannot be opened is reported and never recreated or
// truncated, and no journal is made for it. A file the system lets nobody open
// for writing, root included, stands for it wherever the tests run; a file
// without write permission stands for it where permission bits hold: as root,
// whose capabilities override them, the test runs again in a copy of the test
// program without them.
TEST_F(RecordFileTest, ExistingFileThatCannotBeOpenedIsNotRecreated) {
    const QString writeOnly = QStringLiteral("/proc/sys/vm/drop_caches");
    ASSERT_TRUE(QFileInfo(writeOnly).isFile()) << "the system has no " << writeOnly.toStdString();
    const struct {
        const char* what;
        bool needsPermissionBits;
        std::function<void()> make;
        std::function<void()> unchanged;
    } cases[] = {
        {"a link to a file no one may read", false, [&] { ASSERT_TRUE(QFile::link(writeOnly, path())); },
         [&] {
             EXPECT_TRUE(QFileInfo(path()).isSymLink());
             EXPECT_EQ(QFileInfo(path()).symLinkTarget(), writeOnly);
         }},
        {"a file without write permission", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('k')));
             QFile::setPermissions(path(), QFile::ReadOwner);
         },
         [&] { EXPECT_EQ(kvtest::readFile(path()), rec('k')); }},
    };
    const bool bitsHold = kvtest::permissionBitsHold();
    for (const auto& c : cases) {
        if (c.needsPermissionBits && !bitsHold) continue;
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        ASSERT_NO_FATAL_FAILURE(c.make());
        RecordFile f(path(), 8);
        EXPECT_FALSE(f.open());
        f.close();
        c.unchanged();
        EXPECT_FALSE(QFileInfo::exists(RecordFile::journalPathOf(path())));
    }
    if (!bitsHold) kvtest::runWherePermissionBitsHold();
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

// Told of the saves that the system did not confirm, while it lives.
struct UnconfirmedSaves {
    QStringList told;
    UnconfirmedSaves() {
        setUnconfirmedSaveListener([this](const QString& path) { told << path; });
    }
    ~UnconfirmedSaves() { setUnconfirmedSaveListener(nullptr); }
};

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

}  // namespace

namespace {

// What an open handle is: the archive, its journal or their folder.
enum class Handle { Archive, Journal, Folder };

Handle handleOf(int fd) {
    struct ::stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return Handle::Folder;
    const QString name = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    return name.endsWith(QLatin1String(".jrn")) ? Handle::Journal : Handle::Archive;
}

// Where a child writing records stops, in the write it is told to stop in, and
// waits to be killed.
enum class Stop {
    InsideTheWrite,        // a part of the bytes written to the archive
    BeforeTheArchiveSync,  // the record written, not yet on the disk
    BeforeTheJournalGoes,  // the record on the disk, its journal still there
    OnceTheJournalIsGone,  // the journal removed, the folder not yet synced
};

// A call the system refuses in that write, before the stop.
enum class Refused { Nothing, ArchiveSync, FolderSyncOnceTheJournalIsGone };

struct KillCase {
    const char* what;
    Stop stop;
    Refused refused;
    int part;        // InsideTheWrite: bytes written before the stop (0: half of them)
    bool newRecord;  // what the killed write leaves after the next open: its record, or the old one
};

// The child's end of the pipe on which it reports: 'p' when it starts writing,
// then for each write 's' (done) or 'f' (failed), 'k' when it has stopped where
// it was told, 'e' when every write is over; then it waits to be killed.
int childProgress = -1;
void report(char c) {
    if (::write(childProgress, &c, 1) != 1) ::_exit(3);
}
[[noreturn]] void waitToBeKilled() {
    for (;;) ::pause();
}

// What the child reported before it was killed.
struct ChildReport {
    bool started = false;
    std::vector<bool> done;  // one entry for each write that ended, in order
    int stoppedIn = 0;       // the write (1-based) it stopped in, 0 when it stopped in none
};

// Runs `writes` writes in a child process, the `stopIn`-th of which follows `c`,
// and kills the child (SIGKILL) once it reports that it stopped there or that
// its writes are over. `write(f, i)` makes write i (1-based) on the open file.
ChildReport killInsideAWrite(const QString& path, int size, int writes, int stopIn, const KillCase& c,
                             const std::function<bool(RecordFile&, int)>& write) {
    ChildReport out;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) return out;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        childProgress = pipeEnds[1];
        RecordFile f(path, size);
        if (!f.open()) ::_exit(2);
        const QByteArray journal = QFile::encodeName(RecordFile::journalPathOf(path));
        auto writing = std::make_shared<int>(0);
        auto refused = std::make_shared<bool>(false);
        const auto stopHere = [] {
            report('k');
            waitToBeKilled();
        };
        kvtest::ArchiveCalls guard;
        guard.calls().fsync = [=](int fd) {
            if (*writing == stopIn) {
                const Handle h = handleOf(fd);
                if (c.refused == Refused::ArchiveSync && h == Handle::Archive && !*refused) {
                    *refused = true;
                    errno = EIO;
                    return -1;
                }
                if (c.refused == Refused::FolderSyncOnceTheJournalIsGone && h == Handle::Folder && !*refused &&
                    !QFile::exists(QFile::decodeName(journal))) {
                    *refused = true;
                    errno = EIO;
                    return -1;
                }
                if (c.stop == Stop::BeforeTheArchiveSync && h == Handle::Archive) stopHere();
            }
            return ::fsync(fd);
        };
        guard.calls().write = [=](int fd, const void* data, size_t bytes) -> ssize_t {
            if (*writing == stopIn && c.stop == Stop::InsideTheWrite && (c.refused == Refused::Nothing || *refused) &&
                handleOf(fd) == Handle::Archive) {
                const size_t part = c.part > 0 ? std::min<size_t>(size_t(c.part), bytes) : bytes / 2;
                if (::write(fd, data, part) != ssize_t(part)) ::_exit(5);
                stopHere();
            }
            return ::write(fd, data, bytes);
        };
        guard.calls().unlink = [=](const char* name) {
            if (*writing == stopIn && journal == name) {
                if (c.stop == Stop::BeforeTheJournalGoes) stopHere();
                if (c.stop == Stop::OnceTheJournalIsGone) {
                    const int r = ::unlink(name);
                    if (r == 0) stopHere();
                    return r;
                }
            }
            return ::unlink(name);
        };
        report('p');
        for (int i = 1; i <= writes; ++i) {
            *writing = i;
            report(write(f, i) ? 's' : 'f');
        }
        report('e');
        waitToBeKilled();
    }
    ::close(pipeEnds[1]);
    char ch = 0;
    while (::read(pipeEnds[0], &ch, 1) == 1) {
        if (ch == 'p') out.started = true;
        if (ch == 's' || ch == 'f') out.done.push_back(ch == 's');
        if (ch == 'k') out.stoppedIn = int(out.done.size()) + 1;
        if (ch == 'k' || ch == 'e') break;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[0]);
    return out;
}

// Where the child stops in a write, and what the write leaves after a kill there
// and the next open: the old record wherever the journal is still there, the new
// one once it is gone. After a refused sync the child stops in what the write
// does next: putting the old bytes back (with the journal there), or nothing,
// when the journal was already gone and the write is done.
const KillCase kKillCases[] = {
    {"one byte written", Stop::InsideTheWrite, Refused::Nothing, 1, false},
    {"half written", Stop::InsideTheWrite, Refused::Nothing, 0, false},
    {"all but one byte written", Stop::InsideTheWrite, Refused::Nothing, -1, false},
    {"written, not synced", Stop::BeforeTheArchiveSync, Refused::Nothing, 0, false},
    {"synced, the journal still there", Stop::BeforeTheJournalGoes, Refused::Nothing, 0, false},
    {"the journal removed", Stop::OnceTheJournalIsGone, Refused::Nothing, 0, true},
    {"the archive's sync refused, half of the old bytes put back", Stop::InsideTheWrite, Refused::ArchiveSync, 0,
     false},
    {"the folder's sync refused once the journal is gone, then whatever the write does next", Stop::InsideTheWrite,
     Refused::FolderSyncOnceTheJournalIsGone, 0, false},
};

// The bytes a case leaves, record by record, after the next open: `before`, then
// each write of the child as it reported it (done: its record; failed: nothing
// changes), and the write it was killed in as the case says.
QByteArray expectedAfterKill(std::vector<QByteArray> records, const ChildReport& r, const KillCase& c,
                             const std::function<void(std::vector<QByteArray>&, int)>& apply) {
    for (size_t i = 0; i < r.done.size(); ++i)
        if (r.done[i]) apply(records, int(i) + 1);
    if (r.stoppedIn > 0 && c.newRecord) apply(records, r.stoppedIn);
    QByteArray bytes;
    for (const QByteArray& rec : records) bytes += rec;
    return bytes;
}

}  // namespace

namespace {

// A size that is no multiple of a page, so that a part of a write may end anywhere
// in a page.
constexpr int kKillSize = 2 * 4096 + 1027;

// Each case of kKillCases, stopping in each of three writes made on an archive
// holding `before` (records of 'a'): `write(f, i)` makes write i, of a record of
// 'b', and `apply(records, i)` does to the expected records what write i does
// once done. After the kill, the next open leaves whole records only, as the
// child's reports and the case say.
void killEveryWay(const QString& path, const std::vector<QByteArray>& before,
                  const std::function<bool(RecordFile&, int)>& write,
                  const std::function<void(std::vector<QByteArray>&, int)>& apply) {
    constexpr int kWrites = 3;
    // A write done but not confirmed is told; here, to no one.
    UnconfirmedSaves saves;
    for (const KillCase& c : kKillCases) {
        for (int stopIn = 1; stopIn <= kWrites; ++stopIn) {
            SCOPED_TRACE(::testing::Message() << c.what << ", write " << stopIn);
            KillCase kc = c;
            if (kc.part < 0) kc.part = kKillSize - 1;
            ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path, before));
            const ChildReport r = killInsideAWrite(path, kKillSize, kWrites, stopIn, kc, write);
            ASSERT_TRUE(r.started) << "the child could not open the archive";
            if (c.refused == Refused::Nothing) ASSERT_EQ(r.stoppedIn, stopIn) << "the child did not stop";
            // Reopened, as the next start of the program does.
            {
                RecordFile f(path, kKillSize);
                ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            }
            EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path)));
            ASSERT_TRUE(wholeRecords(path, kKillSize, -1, "ab"));
            EXPECT_EQ(kvtest::readFile(path), expectedAfterKill(before, r, kc, apply));
        }
    }
}

}  // namespace

// A child overwrites three records in turn and is killed at a chosen point of one
// of them: inside the write of the record, before its sync, before or after its
// journal goes, or, after a sync the system refused, in whatever the write then
// does. The next open takes a write cut off back from its journal: no record is
// ever half old and half new, every write reported done is in the file, and one
// reported failed left its record as it was.
TEST_F(RecordFileTest, AKillDuringAnOverwriteNeverLeavesAMixedRecord) {
    const QByteArray b = rec('b', kKillSize);
    killEveryWay(
        path(), {rec('a', kKillSize), rec('a', kKillSize), rec('a', kKillSize)},
        [&](RecordFile& f, int i) { return f.write(i, b); },
        [&](std::vector<QByteArray>& records, int i) { records[size_t(i - 1)] = b; });
}

// The same for appends: an append cut off leaves no part of its record, and
// every append reported done is there.
TEST_F(RecordFileTest, AKillDuringAnAppendNeverLeavesAPartialRecord) {
    const QByteArray b = rec('b', kKillSize);
    killEveryWay(
        path(), {rec('a', kKillSize)}, [&](RecordFile& f, int) { return f.append(b) > 0; },
        [&](std::vector<QByteArray>& records, int) { records.push_back(b); });
}

namespace {

// The journal that writing `record` at k leaves behind when the write is cut off
// before it touches the archive: the archive's writes and syncs fail, so that the
// journal stays for the next open; it is taken away from the archive then.
QByteArray journalOf(const QString& path, qint64 k, const QByteArray& record) {
    const QString journal = RecordFile::journalPathOf(path);
    {
        RecordFile f(path, record.size());
        if (!f.open()) return {};
        kvtest::ArchiveCalls guard;
        guard.calls().write = [](int fd, const void* data, size_t size) -> ssize_t {
            if (handleOf(fd) != Handle::Archive) return ::write(fd, data, size);
            errno = EIO;
            return -1;
        };
        guard.calls().fsync = [](int fd) {
            if (handleOf(fd) != Handle::Archive) return ::fsync(fd);
            errno = EIO;
            return -1;
        };
        if (f.write(k, record)) return {};
    }
    const QByteArray entry = kvtest::readFile(journal);
    QFile::remove(journal);
    return entry;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

QByteArray littleEndian(quint64 v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// A journal as the earlier version of the program wrote it: the bytes a write was
// putting at `position`.
QByteArray earlierJournal(qint64 position, const QByteArray& bytes) {
    const QByteArray fields = littleEndian(quint64(position), 8) + littleEndian(quint64(bytes.size()), 4);
    return QByteArray("KVJRNL01") + fields + littleEndian(crc32(fields + bytes), 4) + bytes;
}

// The first 28 bytes of a journal's header, up to its checksum: the mark, the
// archive's size before a write, the write's position and the number of old
// bytes that follow.
QByteArray journalHeader(quint64 oldSize, quint64 position, quint64 count) {
    return QByteArray("KVJRNL02") + littleEndian(oldSize, 8) + littleEndian(position, 8) + littleEndian(count, 4);
}

}  // namespace

TEST_F(RecordFileTest, AJournalLeftBehindTakesItsWriteBackOnTheNextOpen) {
    const std::vector<QByteArray> before = {rec('a'), rec('b'), rec('c')};
    const QByteArray beforeBytes = rec('a') + rec('b') + rec('c');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    const QString journal = RecordFile::journalPathOf(path());
    {
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write(2, rec('N')));
    }
    EXPECT_FALSE(QFile::exists(journal));                                 // removed once the write is done
    EXPECT_EQ(kvtest::readFile(path()), rec('a') + rec('N') + rec('c'));  // the format is unchanged
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    const QByteArray overwrite = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(overwrite.isEmpty());
    EXPECT_EQ(kvtest::readFile(path()), beforeBytes);

    // The overwrite was cut off half way, or just before its journal was removed:
    // the next open puts the old record back.
    for (const QByteArray& cut : {QByteArray("NNNNbbbb"), rec('N')}) {
        SCOPED_TRACE(cut.constData());
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), cut, rec('c')}));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, overwrite));
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open()) << f.errorString().toStdString();
        EXPECT_EQ(f.count(), 3);
        QByteArray out;
        ASSERT_TRUE(f.read(2, out));
        EXPECT_EQ(out, rec('b'));
        EXPECT_FALSE(QFile::exists(journal));
    }

    // An append cut off after a few bytes, or whole, is taken back to the old end.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
    const QByteArray append = journalOf(path(), 4, rec('d'));
    ASSERT_FALSE(append.isEmpty());
    for (const QByteArray& cut : {QByteArray("ddd"), rec('d')}) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), before));
        ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), cut));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, append));
        EXPECT_TRUE(wholeRecords(path(), 8, 3, "abc"));
        EXPECT_EQ(kvtest::readFile(path()), beforeBytes);
    }

    // An append over the partial record a damaged file ends with gets that partial
    // record back too.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('a') + "par"));
    const QByteArray overTheTail = journalOf(path(), 2, rec('d'));
    ASSERT_FALSE(overTheTail.isEmpty());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('a') + "dddd"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, overTheTail));
    {
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open()) << f.errorString().toStdString();
    }
    EXPECT_EQ(kvtest::readFile(path()), rec('a') + "par");
    EXPECT_FALSE(QFile::exists(journal));
}

// A journal that the earlier version left behind holds the bytes of its write:
// they are written again, so an upgrade loses no save.
TEST_F(RecordFileTest, AJournalOfTheEarlierVersionCompletesItsWrite) {
    const QString journal = RecordFile::journalPathOf(path());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), QByteArray("NNNNbbbb"), rec('c')}));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, earlierJournal(8, rec('N'))));
    EXPECT_TRUE(wholeRecords(path(), 8, 3, "aNc"));
    EXPECT_EQ(kvtest::readFile(path()), rec('a') + rec('N') + rec('c'));

    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), rec('b'), rec('c')}));
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), "ddd"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, earlierJournal(24, rec('d'))));
    EXPECT_TRUE(wholeRecords(path(), 8, 4, "abcd"));
}

TEST_F(RecordFileTest, AJournalCutShortIsDroppedAndTheFileLeftAsItIs) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), rec('b')}));
    const QByteArray entry = journalOf(path(), 1, rec('N'));
    ASSERT_GT(entry.size(), 8);
    QByteArray flipped = entry;
    flipped[flipped.size() - 3] = 'X';
    const QByteArray earlier = earlierJournal(0, rec('N'));
    QByteArray earlierFlipped = earlier;
    earlierFlipped[earlierFlipped.size() - 3] = 'X';
    const struct {
        const char* what;
        QByteArray journal;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut", entry.left(10)},
        {"record cut", entry.left(entry.size() - 1)},
        {"byte changed", flipped},
        {"earlier version, record cut", earlier.left(earlier.size() - 1)},
        {"earlier version, byte changed", earlierFlipped},
        {"a part of the mark", entry.left(3)},
        {"the first byte of the mark", entry.left(1)},
        {"the header, none of the record", entry.left(32)},
        {"zeros, as long as the journal (its bytes lost to a power cut)", QByteArray(entry.size(), '\0')},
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

namespace {

// A whole journal, its checksum right, whatever its fields say: the archive's
// size before a write, the write's position and the old bytes it covers.
QByteArray wholeJournal(quint64 oldSize, quint64 position, const QByteArray& oldBytes) {
    const QByteArray header = journalHeader(oldSize, position, quint64(oldBytes.size()));
    return header + littleEndian(crc32(header.mid(8) + oldBytes), 4) + oldBytes;
}

}  // namespace

// A whole journal is rolled back only onto the archive its write was made on: its
// header must be one a write on this archive makes, and the archive's size one
// that write could have left (from the old size to the end of its record). A
// copy of the archive put back in its place after a save was cut off, longer or
// shorter than that, and a journal of records of another size or of a write
// inside a record, are not rolled back (that would cut records off or mix them):
// both files stay byte for byte, the archive is blocked, whether an open or a
// write finds the journal, and the message names the two files, says what the
// journal holds and that neither was changed. Once the journal is taken away,
// the archive is used as it is.
TEST_F(RecordFileTest, AWholeJournalIsRolledBackOnlyOntoAnArchiveItsWriteCouldHaveLeft) {
    const QString journal = RecordFile::journalPathOf(path());
    const QByteArray two = rec('a') + rec('b');
    const QByteArray three = two + rec('c');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), three));
    const QByteArray overwrite = journalOf(path(), 2, rec('N'));
    ASSERT_EQ(overwrite, wholeJournal(24, 8, rec('b')));
    const QByteArray append = journalOf(path(), 4, rec('N'));
    ASSERT_EQ(append, wholeJournal(24, 24, QByteArray()));
    const QByteArray lastOfThree = journalOf(path(), 3, rec('N'));
    ASSERT_EQ(lastOfThree, wholeJournal(24, 16, rec('c')));
    // Writes on the same file taken as records of 4 bytes: inside a record of 8,
    // and at its start, covering half of it.
    const QByteArray smallInside = journalOf(path(), 2, QByteArray(4, 'N'));
    ASSERT_EQ(smallInside, wholeJournal(24, 4, "aaaa"));
    const QByteArray smallAtAStart = journalOf(path(), 3, QByteArray(4, 'N'));
    ASSERT_EQ(smallAtAStart, wholeJournal(24, 8, "bbbb"));
    // An overwrite of a file of two records and a part.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), rec('x') + rec('y') + "zzz"));
    const QByteArray ofALongerFile = journalOf(path(), 2, rec('N'));
    ASSERT_EQ(ofALongerFile, wholeJournal(19, 8, rec('y')));
    QByteArray ten;
    for (char c = '0'; c <= '9'; ++c) ten += rec(c);
    const struct {
        const char* what;
        QByteArray journal;
        QByteArray archive;
        bool rolledBack;
    } cases[] = {
        {"a copy of ten records put back after an overwrite", overwrite, ten, false},
        {"a copy of ten records put back after an append", append, ten, false},
        {"a copy longer than the append's record could make it", append, three + rec('N') + "x", false},
        {"a copy shorter than the file before an overwrite", overwrite, two, false},
        {"a copy shorter than the file before an append", append, two, false},
        {"a copy that ends where the overwritten record began", lastOfThree, two, false},
        {"a copy shorter than a file with a partial record", ofALongerFile, two, false},
        {"records of another size: a write inside a record", smallInside, three, false},
        {"records of another size: a part of a record", smallAtAStart, three, false},
        {"a write inside a record", wholeJournal(24, 4, rec('b')), three, false},
        {"earlier version: a write inside a record", earlierJournal(4, rec('N')), three, false},
        {"earlier version: a record of another size", earlierJournal(8, QByteArray(4, 'N')), three, false},
        {"earlier version: a write past the end of the file", earlierJournal(24, rec('N')), two, false},
        // What the journal's own write could have left is rolled back, as ever.
        {"an overwrite cut half way", overwrite, rec('a') + "NNNNbbbb" + rec('c'), true},
        {"an overwrite written whole", overwrite, rec('a') + rec('N') + rec('c'), true},
        {"an append cut half way", append, three + "NNN", true},
        {"an append written whole", append, three + rec('N'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.archive));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.journal));
        RecordFile f(path(), 8);
        if (c.rolledBack) {
            ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            f.close();
            EXPECT_EQ(kvtest::readFile(path()), three);
            EXPECT_FALSE(QFileInfo::exists(journal));
            continue;
        }
        const auto expectBlocked = [&] {
            EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
            EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
            EXPECT_EQ(RecordFile::blockingJournalKind(path()), JournalBlock::NotThisArchive);
            const QString text = blockingJournalText(path());
            for (const char* says :
                 {"L'archivio \"Prova.pro\" non corrisponde al file \"Prova.pro.jrn\"",
                  "contiene i dati per riportarlo com'era prima di quel salvataggio",
                  "Il programma non ha modificato n\u00e9 l'archivio n\u00e9 il file \"Prova.pro.jrn\".",
                  "spostare il file \"Prova.pro.jrn\" in un'altra cartella e conservarlo, senza cancellarlo"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << text.toStdString();
            EXPECT_EQ(kvtest::readFile(path()), c.archive);
            EXPECT_EQ(kvtest::readFile(journal), c.journal);
        };
        {
            SCOPED_TRACE("found by an open");
            EXPECT_FALSE(f.open());
            expectBlocked();
        }
        {
            SCOPED_TRACE("found by a write");
            ASSERT_TRUE(QFile::remove(journal));
            ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.journal));
            EXPECT_FALSE(f.write(1, rec('N')));
            EXPECT_EQ(f.append(rec('N')), 0);
            expectBlocked();
            f.close();
        }
        // Taken away (kept elsewhere), it stops nothing.
        ASSERT_TRUE(QFile::remove(journal));
        ASSERT_TRUE(f.open()) << f.errorString().toStdString();
        EXPECT_TRUE(RecordFile::blockingJournal(path()).isEmpty());
        f.close();
        EXPECT_EQ(kvtest::readFile(path()), c.archive);
    }
}

namespace {

// Makes one of the archive's calls fail with `error`: the calls numbered
// `from`..`from + times - 1` (counted from 1; `times` 0: every call from `from`)
// on the handle `on` (a write, a sync and a close are also made on the journal
// made, and a sync and a close on the folder; an open makes the journal, or
// opens a journal found or the folder; a stat, a read and a close are made on a
// journal found once it is open).
// Writes and reads go a few bytes at a time, so that a write that fails leaves a
// part of its record behind, and every read is cut short. A close that fails
// lets its descriptor go, as Linux does.
struct Fault {
    enum Call { Seek, Write, Sync, Truncate, Open, Stat, Read, Close };
    Call call;
    int from;
    int times;
    int error;
    Handle on = Handle::Archive;
};

// What an open by name opens: the journal, the folder or the archive.
Handle handleNamed(const char* path) {
    if (QByteArray(path).endsWith(".jrn")) return Handle::Journal;
    return QFileInfo(QFile::decodeName(path)).isDir() ? Handle::Folder : Handle::Archive;
}

void inject(kvtest::ArchiveCalls& guard, const Fault& fault) {
    auto seen = std::make_shared<int>(0);
    auto fails = [seen, fault] {
        ++*seen;
        if (*seen < fault.from || (fault.times > 0 && *seen >= fault.from + fault.times)) return false;
        errno = fault.error;
        return true;
    };
    RecordFileCalls& calls = guard.calls();
    const RecordFileCalls system = RecordFileCalls::system();
    // Whatever the program did before leaves another reason in errno.
    errno = EBADF;
    calls.write = [system, fails, fault](int fd, const void* data, size_t size) -> ssize_t {
        if (fault.call == Fault::Write && handleOf(fd) == fault.on && fails()) return -1;
        return system.write(fd, data, std::min<size_t>(size, 3));
    };
    calls.pread = [system, fails, fault](int fd, void* buffer, size_t size, off_t offset) -> ssize_t {
        if (fault.call == Fault::Read && handleOf(fd) == fault.on && fails()) return -1;
        return system.pread(fd, buffer, std::min<size_t>(size, 3), offset);
    };
    switch (fault.call) {
    case Fault::Seek:
        calls.lseek = [system, fails](int fd, off_t offset, int whence) -> off_t {
            return fails() ? -1 : system.lseek(fd, offset, whence);
        };
        break;
    case Fault::Sync:
        calls.fsync = [system, fails, fault](int fd) {
            return handleOf(fd) == fault.on && fails() ? -1 : system.fsync(fd);
        };
        break;
    case Fault::Truncate:
        calls.ftruncate = [system, fails](int fd, off_t size) { return fails() ? -1 : system.ftruncate(fd, size); };
        break;
    case Fault::Open:
        calls.open = [system, fails, fault](const char* path, int flags, mode_t mode) {
            return handleNamed(path) == fault.on && fails() ? -1 : system.open(path, flags, mode);
        };
        break;
    case Fault::Stat:
        calls.fstat = [system, fails, fault](int fd, struct ::stat* st) {
            return handleOf(fd) == fault.on && fails() ? -1 : system.fstat(fd, st);
        };
        break;
    case Fault::Close:
        calls.close = [system, fails, fault](int fd) {
            const bool failing = handleOf(fd) == fault.on && fails();
            const int error = errno;
            const int r = system.close(fd);
            if (!failing) return r;
            errno = error;
            return -1;
        };
        break;
    case Fault::Write:
    case Fault::Read:
        break;
    }
}

}  // namespace

// A write whose seek, write or sync fails (the sync of the archive, of its
// journal, or of the folder once the journal is made), whose journal cannot be
// made, or whose folder cannot be opened to sync it, is reported
// with the reason of the call that failed, and the archive is as it was before
// it, in this run and after the next open. When it cannot be put back at once (the failing call fails again), the
// journal stays and the next open puts it back. A journal that a write cut short
// left, and that a write cannot ask what it is, stops that write: the archive,
// still as the cut left it, and the journal stay as they are, and the next open
// puts the archive back from it.
TEST_F(RecordFileTest, AFailedWriteLeavesTheArchiveAsItWas) {
    struct Case {
        const char* what;
        qint64 k;  // 4: an append
        Fault fault;
        bool putBackAtOnce;
        bool leftBehind = false;  // the write finds the journal of a write cut short half way
    };
    const Case cases[] = {
        {"overwrite, the seek fails", 2, {Fault::Seek, 1, 1, EOVERFLOW}, true},
        {"overwrite, the write fails half way", 2, {Fault::Write, 2, 1, ENOSPC}, true},
        {"overwrite, the sync fails", 2, {Fault::Sync, 1, 1, EIO}, true},
        {"append, the seek fails", 4, {Fault::Seek, 1, 1, EOVERFLOW}, true},
        {"append, the write fails half way", 4, {Fault::Write, 2, 1, ENOSPC}, true},
        {"append, the sync fails", 4, {Fault::Sync, 1, 1, EIO}, true},
        {"overwrite, the journal's sync fails", 2, {Fault::Sync, 1, 1, EIO, Handle::Journal}, true},
        {"append, the journal's sync fails", 4, {Fault::Sync, 1, 1, EIO, Handle::Journal}, true},
        {"overwrite, the folder's sync fails once the journal is made",
         2,
         {Fault::Sync, 1, 1, EIO, Handle::Folder},
         true},
        {"overwrite, every folder sync fails", 2, {Fault::Sync, 1, 0, EIO, Handle::Folder}, true},
        {"overwrite, the journal cannot be made", 2, {Fault::Open, 1, 1, ENOSPC, Handle::Journal}, true},
        {"append, the journal cannot be made", 4, {Fault::Open, 1, 1, ENOSPC, Handle::Journal}, true},
        {"overwrite, the folder cannot be opened once the journal is made",
         2,
         {Fault::Open, 1, 1, EIO, Handle::Folder},
         true},
        {"overwrite, the folder can never be opened", 2, {Fault::Open, 1, 0, EIO, Handle::Folder}, true},
        {"overwrite, what the journal left behind is cannot be asked",
         2,
         {Fault::Stat, 1, 1, EIO, Handle::Journal},
         false,
         true},
        {"overwrite, the bytes it covers cannot be read", 2, {Fault::Read, 2, 1, EIO}, true},
        {"overwrite, the journal's write fails half way", 2, {Fault::Write, 2, 1, ENOSPC, Handle::Journal}, true},
        {"append, the journal's write fails half way", 4, {Fault::Write, 2, 1, ENOSPC, Handle::Journal}, true},
        {"overwrite, the journal's close is refused", 2, {Fault::Close, 1, 1, EIO, Handle::Journal}, true},
        {"append, the journal's close is refused", 4, {Fault::Close, 1, 1, EIO, Handle::Journal}, true},
        {"overwrite, the folder's close is refused once the journal is made",
         2,
         {Fault::Close, 1, 1, EIO, Handle::Folder},
         true},
        {"overwrite, what the journal left behind holds cannot be read",
         2,
         {Fault::Read, 2, 1, EIO, Handle::Journal},
         false,
         true},
        {"overwrite, every write fails after the first", 2, {Fault::Write, 2, 0, ENOSPC}, false},
        {"overwrite, every sync fails", 2, {Fault::Sync, 1, 0, EIO}, false},
        {"append, every sync fails", 4, {Fault::Sync, 1, 0, EIO}, false},
    };
    const QByteArray before = rec('a') + rec('b') + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    // The journal of a write of record 2 cut short half way, and the archive it left.
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray pending = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(pending.isEmpty());
    const QByteArray cutOff = rec('a') + QByteArray("NNNNbbbb") + rec('c');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.leftBehind ? cutOff : before));
        {
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open());
            if (c.leftBehind) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, pending));
            kvtest::ArchiveCalls guard;
            inject(guard, c.fault);
            EXPECT_FALSE(c.k == 4 ? f.append(rec('N')) != 0 : f.write(c.k, rec('N')));
            const QString reason = qt_error_string(c.fault.error);
            EXPECT_TRUE(f.errorString().contains(reason))
                << f.errorString().toStdString() << " does not say " << reason.toStdString();
            EXPECT_FALSE(f.errorString().contains(qt_error_string(EBADF))) << f.errorString().toStdString();
            if (c.putBackAtOnce) {
                EXPECT_EQ(kvtest::readFile(path()), before);
                EXPECT_FALSE(QFile::exists(journal));
                QByteArray out;
                ASSERT_TRUE(f.read(2, out));
                EXPECT_EQ(out, rec('b'));
            } else if (c.leftBehind) {
                EXPECT_EQ(kvtest::readFile(path()), cutOff);
                EXPECT_EQ(kvtest::readFile(journal), pending);
            } else {
                EXPECT_TRUE(QFile::exists(journal));
            }
        }
        // After a restart.
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

// A write of the archive that the system answers by taking nothing, with no
// reason, fails at once, never asked again (it could take nothing for ever): the
// save is refused, says so, and the archive is as it was, in this run and after
// the next open. When the write takes nothing once and then works again, the
// failed save is still a failure, and the old bytes go back at once.
TEST_F(RecordFileTest, AWriteThatTakesNothingFailsAtOnceAndLeavesTheArchiveAsItWas) {
    // The record's write, then for an overwrite the write of the old bytes:
    // when every write takes nothing, that one fails the same way, and the
    // journal stays for the next open; otherwise it puts them back. An append
    // is taken back by cutting the file, with no write.
    const struct {
        const char* what;
        qint64 k;          // 4: an append
        int nothingTimes;  // the archive's writes that take nothing, from the first; 0: every one
        int writes;        // the archive's writes asked for
        bool journalStays;
    } cases[] = {
        {"overwrite, every write takes nothing", 2, 0, 2, true},
        {"append, every write takes nothing", 4, 0, 1, false},
        {"overwrite, the first write takes nothing", 2, 1, 2, false},
        {"append, the first write takes nothing", 4, 1, 1, false},
    };
    // Taking nothing again and again, the fake write gives up after this many
    // calls with a reason of its own, so that a loop that asks again fails the
    // test instead of hanging it.
    constexpr int kGivesUpAfter = 100;
    const QByteArray before = rec('a') + rec('b') + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        auto calls = std::make_shared<int>(0);
        {
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open());
            kvtest::ArchiveCalls guard;
            guard.calls().write = [calls, c](int fd, const void* data, size_t size) -> ssize_t {
                // The journal is written as ever.
                if (handleOf(fd) != Handle::Archive) return ::write(fd, data, size);
                ++*calls;
                if (*calls > kGivesUpAfter) {
                    errno = EIO;
                    return -1;
                }
                if (c.nothingTimes == 0 || *calls <= c.nothingTimes) return 0;
                return ::write(fd, data, size);
            };
            EXPECT_FALSE(c.k == 4 ? f.append(rec('N')) != 0 : f.write(c.k, rec('N')));
            EXPECT_TRUE(f.errorString().contains(QStringLiteral("nothing written"))) << f.errorString().toStdString();
            EXPECT_FALSE(f.errorString().contains(qt_error_string(EIO))) << f.errorString().toStdString();
            // No reason from the system: the message gives the usual causes.
            EXPECT_EQ(lastSaveError(path()), 0);
            EXPECT_EQ(*calls, c.writes);
            EXPECT_EQ(kvtest::readFile(path()), before);
            EXPECT_EQ(QFileInfo::exists(journal), c.journalStays);
        }
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// A write whose record is on the disk and whose journal is removed, but whose
// folder the system then does not sync (or does not open to sync it), is done: nothing is written over the
// record again (there is no journal on the disk any more to take such a write
// back), the record stays and the user is told that the save is not confirmed.
TEST_F(RecordFileTest, AWriteWhoseJournalRemovalIsNotConfirmedIsDoneAndTold) {
    const struct {
        const char* what;
        qint64 k;  // 4: an append
        Fault fault;
    } cases[] = {
        {"overwrite, the folder's sync fails once the journal is removed", 2, {Fault::Sync, 2, 1, EIO, Handle::Folder}},
        {"append, the folder's sync fails once the journal is removed", 4, {Fault::Sync, 2, 1, EIO, Handle::Folder}},
        {"overwrite, every folder sync fails once the journal is made", 2, {Fault::Sync, 2, 0, EIO, Handle::Folder}},
        {"overwrite, the folder cannot be opened once the journal is removed",
         2,
         {Fault::Open, 2, 1, EIO, Handle::Folder}},
    };
    const QByteArray before = rec('a') + rec('b') + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray after = c.k == 4 ? before + rec('N') : rec('a') + rec('N') + rec('c');
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        UnconfirmedSaves saves;
        {
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open());
            {
                kvtest::ArchiveCalls guard;
                inject(guard, c.fault);
                auto archiveWrites = std::make_shared<int>(0);
                const auto write = guard.calls().write;
                guard.calls().write = [write, archiveWrites](int fd, const void* data, size_t size) {
                    if (handleOf(fd) == Handle::Archive) ++*archiveWrites;
                    return write(fd, data, size);
                };
                EXPECT_TRUE(c.k == 4 ? f.append(rec('N')) == 4 : f.write(c.k, rec('N')))
                    << f.errorString().toStdString();
                // Three bytes a call: the record and nothing after it.
                EXPECT_EQ(*archiveWrites, (8 + 2) / 3);
                EXPECT_EQ(kvtest::readFile(path()), after);
                EXPECT_FALSE(QFile::exists(journal));
                EXPECT_TRUE(RecordFile::blockingJournal(path()).isEmpty());
                EXPECT_EQ(saves.told, QStringList{path()});
            }
            // The next write goes on as after any other.
            EXPECT_TRUE(f.write(1, rec('A'))) << f.errorString().toStdString();
        }
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), rec('A') + after.mid(8));
    }
}

// A write that could not be put back leaves its journal; the next write in the same
// run puts it back first, so the journal of the one is never lost to the other.
TEST_F(RecordFileTest, AWriteThatCouldNotBePutBackIsPutBackBeforeTheNextWrite) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeArchive(path(), {rec('a'), rec('b'), rec('c')}));
    RecordFile f(path(), 8);
    ASSERT_TRUE(f.open());
    {
        kvtest::ArchiveCalls guard;
        inject(guard, {Fault::Write, 2, 0, ENOSPC});
        EXPECT_FALSE(f.write(2, rec('N')));
    }
    ASSERT_TRUE(QFile::exists(RecordFile::journalPathOf(path())));
    ASSERT_TRUE(f.write(3, rec('C')));
    f.close();
    EXPECT_EQ(kvtest::readFile(path()), rec('a') + rec('b') + rec('C'));
    EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path())));
}

// Every handle a record file opens (the archive, the journal it makes or finds,
// the folder it syncs) is let go once, and a close is never asked again: Linux
// lets the descriptor go whatever close answers, and its number may already be
// another file's. A close that a signal cuts short fails nothing (all it could
// not finish is what the sync before it put on the disk). A close refused after
// a record was written, once the record is on the disk and its journal gone,
// leaves the record in place and tells the user that the save is not confirmed;
// one refused on a handle only read changes nothing. (A close refused on the
// journal made, or on the folder synced for it, fails the write: see the
// failed writes above.)
TEST_F(RecordFileTest, EveryHandleIsLetGoOnceAndARefusedCloseIsToldAsItIs) {
    enum class Act { Overwrite, Read, OpenLeftBehind };
    const struct {
        const char* what;
        Act act;
        Handle on;  // the handle whose first close fails
        int error;
        bool told;  // the user hears that the save is not confirmed
    } cases[] = {
        {"the journal made, cut short by a signal", Act::Overwrite, Handle::Journal, EINTR, false},
        {"the folder synced, cut short by a signal", Act::Overwrite, Handle::Folder, EINTR, false},
        {"the archive written, refused", Act::Overwrite, Handle::Archive, EIO, true},
        {"the archive written, cut short by a signal", Act::Overwrite, Handle::Archive, EINTR, false},
        {"the archive only read, refused", Act::Read, Handle::Archive, EIO, false},
        {"a journal found and read, refused", Act::OpenLeftBehind, Handle::Journal, EIO, false},
        {"a journal found and read, cut short by a signal", Act::OpenLeftBehind, Handle::Journal, EINTR, false},
    };
    const QByteArray before = rec('a') + rec('b') + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray pending = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(pending.isEmpty());
    const QByteArray cutOff = rec('a') + QByteArray("NNNNbbbb") + rec('c');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.act == Act::OpenLeftBehind ? cutOff : before));
        if (c.act == Act::OpenLeftBehind) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, pending));
        UnconfirmedSaves saves;
        auto open = std::make_shared<std::set<int>>();
        auto wrong = std::make_shared<int>(0);
        auto refused = std::make_shared<bool>(false);
        {
            kvtest::ArchiveCalls guard;
            const RecordFileCalls system = RecordFileCalls::system();
            guard.calls().open = [system, open](const char* name, int flags, mode_t mode) {
                const int fd = system.open(name, flags, mode);
                if (fd >= 0) open->insert(fd);
                return fd;
            };
            guard.calls().close = [system, open, wrong, refused, c](int fd) {
                // Let go already, or never opened here.
                if (open->erase(fd) == 0) ++*wrong;
                const bool failing = !*refused && handleOf(fd) == c.on;
                const int r = system.close(fd);
                if (!failing) return r;
                *refused = true;
                errno = c.error;
                return -1;
            };
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            QByteArray out;
            if (c.act == Act::Overwrite) EXPECT_TRUE(f.write(2, rec('N'))) << f.errorString().toStdString();
            if (c.act == Act::Read) {
                ASSERT_TRUE(f.read(2, out)) << f.errorString().toStdString();
                EXPECT_EQ(out, rec('b'));
            }
        }
        EXPECT_TRUE(*refused);
        EXPECT_EQ(*wrong, 0) << "a handle let go twice";
        EXPECT_TRUE(open->empty()) << open->size() << " handles never let go";
        EXPECT_EQ(saves.told, c.told ? QStringList{path()} : QStringList());
        EXPECT_EQ(kvtest::readFile(path()), c.act == Act::Overwrite ? rec('a') + rec('N') + rec('c') : before);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

// A read the system refuses (an I/O error) fails what wanted it: a record read
// by its position, or a list, which stops at the first record of the block it
// could not read and names it by its position, in the program's words. Nothing
// is written. Reads that the system cuts short, or that a signal interrupts, go
// on where they stopped; a signal that interrupts every read, however often it is
// asked again, fails the read as a refusal does, naming the interruption.
TEST_F(RecordFileTest, ARecordTheSystemCannotReadIsReportedByItsPosition) {
    // Records of 51,200 bytes: a list reads them 20 at a time.
    RecordLayout layout;
    layout.columns(QStringLiteral("Dati"), 200, 255);
    const int size = layout.size();
    QByteArray before;
    for (int i = 0; i < 25; ++i) before += rec(char('a' + i), size);
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const struct {
        const char* what;
        int failing;      // the read that fails, from 1; 0: none
        bool cutShort;    // each read takes at most 4096 bytes, and every other is interrupted first
        qint64 failedAt;  // the first record a list does not read; 0: the list is whole
        bool always;      // every read from `failing` on fails
        int error;        // the reason of a read that fails
    } cases[] = {
        {"the first block of a list, or the record", 1, false, 1, false, EIO},
        {"a later block of a list", 2, false, 21, false, EIO},
        {"every read cut short or interrupted", 0, true, 0, false, 0},
        {"every read interrupted", 1, false, 1, true, EINTR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::ArchiveCalls guard;
        auto reads = std::make_shared<int>(0);
        guard.calls().pread = [reads, c](int fd, void* buffer, size_t bytes, off_t at) -> ssize_t {
            ++*reads;
            // Past any bound a read is given: a read asked again for ever is
            // answered with another reason.
            if (c.always && *reads > 100000) {
                errno = EIO;
                return -1;
            }
            if (*reads == c.failing || (c.always && *reads > c.failing) || (c.cutShort && *reads % 2 == 1)) {
                errno = c.cutShort ? EINTR : c.error;
                return -1;
            }
            return ::pread(fd, buffer, c.cutShort ? std::min<size_t>(bytes, 4096) : bytes, at);
        };
        qint64 listed = 0;
        const ScanOutcome scan = scanArchive(path(), layout, [&](qint64 k, const Record& r) {
            if (r.bytes() == rec(char('a' + k - 1), size)) ++listed;
            return true;
        });
        if (c.failedAt == 0) {
            EXPECT_TRUE(scan.complete()) << scan.error.toStdString();
            EXPECT_EQ(listed, 25);
        } else {
            EXPECT_EQ(scan.status, ScanOutcome::Status::Incomplete);
            EXPECT_EQ(scan.failedAt, c.failedAt);
            EXPECT_EQ(listed, c.failedAt - 1);
            EXPECT_TRUE(scan.error.contains(qt_error_string(c.error))) << scan.error.toStdString();
            const QString text = scanStoppedText(scan, QString());
            EXPECT_TRUE(text.startsWith(QString::fromUtf8("Attenzione: la scheda in posizione %1 dell'archivio "
                                                          "\"Prova.pro\" non \u00e8 leggibile")
                                            .arg(c.failedAt)))
                << text.toStdString();
        }
        *reads = 0;
        Record out(layout);
        const bool readFails = c.failing == 1;
        Archive archive(path(), layout);
        EXPECT_EQ(archive.read(22, out), !readFails) << archive.errorString().toStdString();
        EXPECT_EQ(out.bytes(), readFails ? Record(layout).bytes() : rec('v', size));
        if (readFails) EXPECT_TRUE(archive.errorString().contains(qt_error_string(c.error)));
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path())));
    }
}

// A size that cannot be read (a failing network share) is no size at all: nothing
// is counted, read, listed or written, and every way in reports it.
TEST_F(RecordFileTest, ASizeThatCannotBeReadIsAnErrorAndNothingIsWritten) {
    const RecordLayout layout = [] {
        RecordLayout l;
        l.field(QStringLiteral("Codice"), 7);
        return l;
    }();
    const QByteArray before = rec('a') + rec('b');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    kvtest::ArchiveCalls guard;
    guard.failSize();
    const QString reason = qt_error_string(EIO);

    RecordFile f(path(), 8);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.count(), -1);
    EXPECT_TRUE(f.errorString().contains(reason)) << f.errorString().toStdString();
    EXPECT_FALSE(f.damaged());
    QByteArray out;
    EXPECT_FALSE(f.read(1, out));
    EXPECT_FALSE(f.write(1, rec('N')));
    EXPECT_EQ(f.append(rec('N')), 0);
    EXPECT_TRUE(f.errorString().contains(reason)) << f.errorString().toStdString();
    int visited = 0;
    EXPECT_FALSE(f.scan([&](qint64, const char*) { return ++visited > 0; }));
    EXPECT_EQ(visited, 0);
    f.close();

    Archive archive(path(), layout);
    EXPECT_EQ(archive.count(), -1);
    EXPECT_TRUE(archive.errorString().contains(reason)) << archive.errorString().toStdString();
    Record r(layout);
    r.set(QStringLiteral("Codice"), QStringLiteral("N"));
    EXPECT_EQ(archive.save(0, r), 0);
    EXPECT_EQ(archive.save(1, r), 0);
    EXPECT_FALSE(archive.scan([&](qint64, const Record&) { return ++visited > 0; }));
    const ScanOutcome scan = scanArchive(path(), layout, [&](qint64, const Record&) { return ++visited > 0; });
    EXPECT_EQ(scan.status, ScanOutcome::Status::OpenFailed);
    EXPECT_TRUE(scan.error.contains(reason)) << scan.error.toStdString();
    EXPECT_EQ(visited, 0);

    EXPECT_EQ(kvtest::readFile(path()), before);
    EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path())));
}

namespace {

// Makes the archive's calls by name fail with `error` (EIO unless told): `stat`
// or `unlink` on the file whose name ends with `suffix`, the calls numbered
// `from`..`from + times - 1` on that file (counted from 1; `times` 0: every call
// from `from`).
struct NameFault {
    enum Call { Stat, Unlink };
    Call call;
    const char* suffix;
    int from;
    int times;
    int error = EIO;
};

void injectByName(kvtest::ArchiveCalls& guard, const NameFault& fault) {
    auto seen = std::make_shared<int>(0);
    auto fails = [seen, fault](const char* path) {
        if (!QByteArray(path).endsWith(fault.suffix)) return false;
        ++*seen;
        if (*seen < fault.from || (fault.times > 0 && *seen >= fault.from + fault.times)) return false;
        errno = fault.error;
        return true;
    };
    const RecordFileCalls system = RecordFileCalls::system();
    if (fault.call == NameFault::Stat) {
        guard.calls().stat = [system, fails](const char* path, struct ::stat* st) {
            return fails(path) ? -1 : system.stat(path, st);
        };
        guard.calls().lstat = [system, fails](const char* path, struct ::stat* st) {
            return fails(path) ? -1 : system.lstat(path, st);
        };
    } else
        guard.calls().unlink = [system, fails](const char* path) { return fails(path) ? -1 : system.unlink(path); };
}

}  // namespace

// Only "no such file" means that the archive or its journal is not there. An I/O
// error while asking is an archive error: it is reported, and the archive is not
// created, its journal is neither removed nor rolled back, and the archive is as it
// was; once the disk answers again, the journal rolls the cut-off write back. A
// "no such file" said of an archive that is there creates nothing over it and
// leaves its journal too (the archive is created only where no file is).
TEST_F(RecordFileTest, AnErrorAskingForTheArchiveOrItsJournalIsNotAnAbsence) {
    const QByteArray before = rec('a') + rec('b') + rec('c');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray pending = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(pending.isEmpty());
    const QByteArray cutOff = rec('a') + QByteArray("NNNNbbbb") + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    struct Case {
        const char* what;
        NameFault fault;
        int reason;  // what the report says
    };
    const Case cases[] = {
        {"the archive cannot be asked for", {NameFault::Stat, ".pro", 1, 1}, EIO},
        {"the archive is said not to be there", {NameFault::Stat, ".pro", 1, 1, ENOENT}, EEXIST},
        {"the journal cannot be asked for", {NameFault::Stat, ".jrn", 1, 1}, EIO},
        {"the journal cannot be removed", {NameFault::Unlink, ".jrn", 1, 0}, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), cutOff));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, pending));
        {
            kvtest::ArchiveCalls guard;
            injectByName(guard, c.fault);
            RecordFile f(path(), 8);
            EXPECT_FALSE(f.open());
            const QString reason = qt_error_string(c.reason);
            EXPECT_TRUE(f.errorString().contains(reason)) << f.errorString().toStdString();
            EXPECT_EQ(kvtest::readFile(journal), pending);
            if (c.fault.call == NameFault::Stat) EXPECT_EQ(kvtest::readFile(path()), cutOff);
        }
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFile::exists(journal));
    }

    // A journal left without its archive that cannot be removed: no archive is
    // created for it to be taken for.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, pending));
    {
        kvtest::ArchiveCalls guard;
        injectByName(guard, {NameFault::Unlink, ".jrn", 1, 0});
        RecordFile f(path(), 8);
        EXPECT_FALSE(f.open());
        EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(kvtest::readFile(journal), pending);
}

// A write whose journal cannot be removed is no save: the archive gets its old
// record back at once, and the next open, even when asking for the journal fails
// once, neither reports the write as done nor loses the old record.
TEST_F(RecordFileTest, AWriteWhoseJournalCannotBeRemovedIsTakenBack) {
    const QByteArray before = rec('a') + rec('b') + rec('c');
    const QString journal = RecordFile::journalPathOf(path());
    const QString reason = qt_error_string(EIO);
    for (const int times : {1, 0}) {
        SCOPED_TRACE(times == 1 ? "the removal fails once" : "every removal fails");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open());
        {
            kvtest::ArchiveCalls guard;
            injectByName(guard, {NameFault::Unlink, ".jrn", 1, times});
            EXPECT_FALSE(f.write(2, rec('N')));
            EXPECT_TRUE(f.errorString().contains(reason)) << f.errorString().toStdString();
            EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
            EXPECT_EQ(kvtest::readFile(path()), before);
            // A journal the roll back then removed keeps the archive from nothing.
            EXPECT_EQ(RecordFile::blockingJournal(path()), times == 0 ? journal : QString());
            // It may still hold what a roll back needs: the message says to leave it.
            if (times == 0)
                EXPECT_TRUE(
                    blockingJournalText(path()).contains(QString::fromUtf8("Non spostare n\u00e9 cancellare il file")))
                    << blockingJournalText(path()).toStdString();
            injectByName(guard, {NameFault::Stat, ".jrn", 1, 1});
            EXPECT_FALSE(f.write(3, rec('C')));
        }
        f.close();
        EXPECT_EQ(QFile::exists(journal), times == 0);
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

namespace {

// Something put in the place of an archive's journal that is no journal of the
// program's: how to put it there, whether it is still there as it was, what the
// archive is then said to be blocked by.
struct JournalPlace {
    const char* what;
    std::function<bool()> make;
    std::function<bool()> kept;
    JournalBlock kind;
    const char* says;
};

// The reading end of a pipe, open while it lives: a program that opened the pipe
// for writing would not wait for a reader, so a test that plants a pipe fails
// at once, and never hangs, should the program open it.
struct PipeReader {
    int fd = -1;
    void open(const QString& pipe) {
        close();
        fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~PipeReader() { close(); }
};

// A link that leads out of the program folder, to nothing; a folder; a pipe (with
// a reader on its other end); a link to a file that no one may open for reading
// (root included); a link to a file whose read fails. With `withFile`, also a
// file of someone else's, which the program must not write over.
std::vector<JournalPlace> journalPlaces(const QString& journal, const QString& elsewhere, bool withFile) {
    const QString nowhere = elsewhere + QStringLiteral("/fuori.jrn");
    const auto reader = std::make_shared<PipeReader>();
    const QString unreadable = QStringLiteral("/proc/sys/vm/drop_caches");
    const QString failingRead = QStringLiteral("/proc/self/mem");
    const QByteArray theirs("non del programma");
    const auto isLinkTo = [journal](const QString& target) { return QFileInfo(journal).symLinkTarget() == target; };
    const char* link = "\u00e8 un collegamento, che il programma non segue.";
    std::vector<JournalPlace> places = {
        {"a link leading nowhere", [=] { return QFile::link(nowhere, journal); },
         [=] { return isLinkTo(nowhere) && !QFileInfo::exists(nowhere); }, JournalBlock::Link, link},
        {"a folder", [=] { return QDir().mkdir(journal); }, [=] { return QFileInfo(journal).isDir(); },
         JournalBlock::Folder, "\u00e8 una cartella."},
        {"a pipe",
         [=] {
             if (::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return false;
             reader->open(journal);
             return reader->fd >= 0;
         },
         [=] {
             struct ::stat st {};
             return ::lstat(QFile::encodeName(journal).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         },
         JournalBlock::NotAFile, "non \u00e8 un file ma un elemento speciale"},
        {"a link to a file no one may read", [=] { return QFile::link(unreadable, journal); },
         [=] { return isLinkTo(unreadable); }, JournalBlock::Link, link},
        {"a link to a file whose read fails", [=] { return QFile::link(failingRead, journal); },
         [=] { return isLinkTo(failingRead); }, JournalBlock::Link, link},
    };
    if (withFile)
        places.push_back({"a file of someone else's",
                          [=] {
                              QFile f(journal);
                              return f.open(QIODevice::WriteOnly) && f.write(theirs) == theirs.size();
                          },
                          [=] { return QFileInfo(journal).isFile() && kvtest::readFile(journal) == theirs; },
                          JournalBlock::Appeared, "\u00e8 un file comparso mentre il programma salvava"});
    return places;
}

bool removePlace(const QString& journal) {
    return QFileInfo(journal).isDir() && !QFileInfo(journal).isSymLink() ? QDir().rmdir(journal)
                                                                         : QFile::remove(journal);
}

}  // namespace

// A journal that cannot be read is named in the report and left where it is, with
// the archive as it was. It is known as what stops the archive until an open gets
// past it, and the archive's message says what stands there.
TEST_F(RecordFileTest, AJournalThatIsNoFileOrCannotBeReadIsNamedAndKept) {
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc/sys/vm/drop_caches")).isFile());
    const QByteArray before = rec('a') + rec('b');
    const QString journal = RecordFile::journalPathOf(path());
    QTemporaryDir elsewhere;
    for (const JournalPlace& c : journalPlaces(journal, elsewhere.path(), false)) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        ASSERT_TRUE(c.make());
        RecordFile f(path(), 8);
        EXPECT_FALSE(f.open());
        EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
        EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), c.kind);
        EXPECT_TRUE(blockingJournalText(path()).contains(QString::fromUtf8(c.says)))
            << blockingJournalText(path()).toStdString();
        EXPECT_FALSE(blockingJournalText(path()).contains(QStringLiteral("letto o rimosso")));
        EXPECT_TRUE(c.kept());
        EXPECT_EQ(kvtest::readFile(path()), before);
        // Gone, the journal stops nothing.
        ASSERT_TRUE(removePlace(journal));
        ASSERT_TRUE(f.open()) << f.errorString().toStdString();
        EXPECT_TRUE(RecordFile::blockingJournal(path()).isEmpty());
        EXPECT_TRUE(blockingJournalText(path()).isEmpty());
        // Put there while the archive is open, it stops the write before the
        // archive is touched, and nothing is written where it leads.
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(f.write(1, rec('N')));
        EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
        EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), c.kind);
        EXPECT_TRUE(c.kept());
        f.close();
        EXPECT_EQ(kvtest::readFile(path()), before);
        ASSERT_TRUE(removePlace(journal));
    }
}

// Something put in the journal's place after the write has looked for a journal
// left behind and before it makes its own: the journal is made only where nothing
// is, so the write fails before the archive is touched, nothing is written where
// a link leads or over a file that is there, and what stands there blocks the
// archive, named as what it is.
TEST_F(RecordFileTest, AJournalPlaceTakenBeforeTheJournalIsMadeStopsTheWrite) {
    const QByteArray before = rec('a') + rec('b');
    const QString journal = RecordFile::journalPathOf(path());
    const QByteArray journalName = QFile::encodeName(journal);
    QTemporaryDir elsewhere;
    for (const JournalPlace& c : journalPlaces(journal, elsewhere.path(), true)) {
        for (const qint64 k : {qint64(1), qint64(3)}) {
            SCOPED_TRACE(::testing::Message() << c.what << (k == 3 ? ", an append" : ", an overwrite"));
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open());
            {
                kvtest::ArchiveCalls guard;
                auto planted = std::make_shared<bool>(false);
                auto looked = std::make_shared<int>(0);
                // An append looks for a journal left behind before it counts the
                // records, and again as it writes: the last look is the one before
                // the journal is made.
                const int lastLook = k == 3 ? 2 : 1;
                const std::function<bool()> make = c.make;
                guard.calls().lstat = [=](const char* name, struct ::stat* st) {
                    const int r = ::lstat(name, st);
                    const int error = errno;
                    if (journalName == name && r != 0 && ++*looked == lastLook) *planted = make();
                    errno = error;
                    return r;
                };
                EXPECT_FALSE(k == 3 ? f.append(rec('N')) != 0 : f.write(k, rec('N')));
                ASSERT_TRUE(*planted) << "the write never looked for a journal";
            }
            EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
            EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
            EXPECT_EQ(RecordFile::blockingJournalKind(path()), c.kind);
            EXPECT_TRUE(blockingJournalText(path()).contains(QString::fromUtf8(c.says)))
                << blockingJournalText(path()).toStdString();
            EXPECT_TRUE(c.kept());
            EXPECT_EQ(kvtest::readFile(path()), before);
            // The next save, which finds it where the journal goes, leaves it too.
            EXPECT_FALSE(f.write(1, rec('N')));
            EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
            EXPECT_TRUE(c.kept());
            EXPECT_EQ(kvtest::readFile(path()), before);
            f.close();
            ASSERT_TRUE(removePlace(journal));
        }
    }
}

namespace {

// Makes the journal's place of `archive` look owned by another user while it
// lives, as a file that another account or an administrator put there would.
struct JournalOfAnotherOwner {
    kvtest::ArchiveCalls guard;
    explicit JournalOfAnotherOwner(const QString& archive) {
        const QByteArray name = QFile::encodeName(RecordFile::journalPathOf(archive));
        guard.calls().lstat = [name](const char* path, struct ::stat* st) {
            const int r = ::lstat(path, st);
            if (r == 0 && name == path) st->st_uid = ::geteuid() + 1;
            return r;
        };
    }
};

}  // namespace

// A file at the journal's place that is no journal of the program's (whatever a
// file of another owner holds, or what the program never writes) is left byte
// for byte where it is, whether an open finds it beside the archive, a write
// finds it there once the archive is open, or an open finds it where the archive
// does not exist yet (no archive is made then). It blocks the archive, named as
// a file the program did not create; the archive keeps its bytes.
TEST_F(RecordFileTest, AFileAtTheJournalsPlaceThatIsNotTheProgramsIsKeptAndBlocksTheArchive) {
    const QByteArray before = rec('a') + rec('b');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray whole = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(whole.isEmpty());
    const QString journal = RecordFile::journalPathOf(path());
    const struct {
        const char* what;
        QByteArray bytes;
        bool anotherOwner;
    } cases[] = {
        {"a text of another owner", "Clienti di prova", true},
        {"an empty file of another owner", QByteArray(), true},
        {"a text", "Clienti di prova", false},
        {"a text holding the journal's mark after its start", "x" + whole, false},
        {"zeros, more than a journal of this archive holds", QByteArray(32 + 8 + 1, '\0'), false},
        // Longer than a journal of this archive (its header and one record) ever is,
        // whatever it begins with.
        {"a whole journal, then one byte more", whole + "x", false},
        {"the mark, then more than a journal of this archive holds", "KVJRNL02" + QByteArray(33, 'x'), false},
        {"the first byte of the mark, then more than a journal holds", "K" + QByteArray(40, '\0'), false},
        // The mark, then what no write of this archive puts in a journal's header.
        {"a header for bytes that start inside a record", journalHeader(16, 3, 8), false},
        {"a header for more bytes than a record", journalHeader(24, 0, 16), false},
        {"a header for fewer bytes than the write covers", journalHeader(24, 8, 4), false},
        {"a header for bytes past the old end", journalHeader(16, 24, 0), false},
        {"a header, then more bytes than it says", journalHeader(16, 16, 0) + QByteArray(4, 'c') + QByteArray(8, 'x'),
         false},
        {"a header of the earlier version for less than a record",
         QByteArray("KVJRNL01") + littleEndian(8, 8) + littleEndian(5, 4), false},
    };
    const QString says = QString::fromUtf8("\u00e8 un file che il programma non ha creato.");
    const auto expectBlocked = [&](const QByteArray& bytes) {
        EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), JournalBlock::Foreign);
        EXPECT_TRUE(blockingJournalText(path()).contains(says)) << blockingJournalText(path()).toStdString();
        EXPECT_TRUE(QFileInfo(journal).isFile());
        EXPECT_EQ(kvtest::readFile(journal), bytes);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<JournalOfAnotherOwner> owner;
        if (c.anotherOwner) owner = std::make_unique<JournalOfAnotherOwner>(path());
        {
            SCOPED_TRACE("found by an open");
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.bytes));
            RecordFile f(path(), 8);
            EXPECT_FALSE(f.open());
            EXPECT_TRUE(f.errorString().contains(journal)) << f.errorString().toStdString();
            expectBlocked(c.bytes);
            EXPECT_EQ(RecordFile::blockedArchiveState(path()), BlockedArchive::AsItWas);
            EXPECT_EQ(kvtest::readFile(path()), before);
            ASSERT_TRUE(QFile::remove(journal));
        }
        {
            SCOPED_TRACE("found by a write");
            RecordFile f(path(), 8);
            ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.bytes));
            EXPECT_FALSE(f.write(1, rec('N')));
            EXPECT_EQ(f.append(rec('N')), 0);
            expectBlocked(c.bytes);
            f.close();
            EXPECT_EQ(kvtest::readFile(path()), before);
            ASSERT_TRUE(QFile::remove(journal));
        }
        {
            SCOPED_TRACE("beside an archive that does not exist yet");
            ASSERT_TRUE(QFile::remove(path()));
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.bytes));
            RecordFile f(path(), 8);
            EXPECT_FALSE(f.open());
            expectBlocked(c.bytes);
            EXPECT_FALSE(QFileInfo::exists(path()));
            EXPECT_EQ(RecordFile::blockedArchiveState(path()), BlockedArchive::NotCreated);
            ASSERT_TRUE(QFile::remove(journal));
        }
    }
}

namespace {

// The bytes this process has read so far (read and pread calls), or -1 when the
// system does not say.
qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

// A file at the journal's place that is longer than a journal of the archive can
// be (its header and one record) is no journal of the program's, whatever it
// begins with: it is kept, it blocks the archive as a file the program did not
// create, and no more of it is read than a journal holds (a file of 1000 MB read
// whole would take as much memory).
TEST_F(RecordFileTest, AFileAtTheJournalsPlaceLongerThanAnyJournalIsNeitherReadNorRemoved) {
    const QByteArray before = rec('a') + rec('b');
    const QString journal = RecordFile::journalPathOf(path());
    bool readCounted = true;
    for (const qint64 size : {qint64(1000) << 20, qint64(1200) << 20}) {
        SCOPED_TRACE(::testing::Message() << (size >> 20) << " MB beginning with the journal's mark");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        {
            // Sparse: it takes no room on the disk.
            QFile f(journal);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write("KVJRNL02"), 8);
            ASSERT_TRUE(f.flush());
            ASSERT_EQ(::ftruncate(f.handle(), size), 0);
        }
        const qint64 readBefore = bytesReadSoFar();
        RecordFile f(path(), 8);
        EXPECT_FALSE(f.open());
        const qint64 readAfter = bytesReadSoFar();
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), JournalBlock::Foreign);
        EXPECT_TRUE(blockingJournalText(path()).contains(QString::fromUtf8("che il programma non ha creato")))
            << blockingJournalText(path()).toStdString();
        EXPECT_EQ(QFileInfo(journal).size(), size);
        EXPECT_EQ(kvtest::readFile(path()), before);
        if (readBefore < 0 || readAfter < 0)
            readCounted = false;
        else
            EXPECT_LT(readAfter - readBefore, 1 << 20) << "bytes read by the open";
        ASSERT_TRUE(QFile::remove(journal));
    }
    if (!readCounted) GTEST_SKIP() << "the system does not count the bytes read (/proc/self/io): not checked";
}

// A whole journal of the program's, written by another user (the program run
// under sudo and cut off in a save), holds the old bytes of the record that save
// left half written. It is kept and blocks the archive; the message says what it
// is, whose, how to give it back to this user or to use it as that user, and
// never to move or delete it. So does a file of another user that cannot be read,
// which may be such a journal. Given back, it takes the record back whole.
TEST_F(RecordFileTest, AJournalOfAnotherUserBlocksTheArchiveAndSaysHowToGiveItBack) {
    EXPECT_EQ(accountName(0), QStringLiteral("root"));
    const QByteArray before = rec('a') + rec('b');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray whole = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(whole.isEmpty());
    const QString journal = RecordFile::journalPathOf(path());
    const QByteArray journalName = QFile::encodeName(journal);
    const QString me = accountName(::geteuid());
    const QString them = accountName(::geteuid() + 1);
    const struct {
        const char* what;
        QByteArray bytes;
        bool unreadable;
        JournalBlock kind;
        QByteArray givenBack;  // the archive once the journal is given back
    } cases[] = {
        {"a whole journal", whole, false, JournalBlock::OtherUsersJournal, before},
        {"a whole journal of the earlier version", earlierJournal(8, rec('N')), false, JournalBlock::OtherUsersJournal,
         rec('a') + rec('N')},
        {"a file that cannot be read", whole, true, JournalBlock::OtherUsersUnreadable, before},
    };
    const QByteArray cutOff = rec('a') + "NNNNbbbb";
    // An administrator gives it back: the command is printed as root, whose
    // "sudo" adds nothing; to another user, whose own folder the archive's is
    // (it could put a link at the journal's name first), or one in a folder
    // every user writes, it is not, and the words say why.
    const QString giveBack = ::geteuid() == 0 ? QStringLiteral("sudo chown %1 '%2'").arg(me, journal)
                                              : QString::fromUtf8("il comando non \u00e8 scritto qui: ");
    const auto expectBlocked = [&](const auto& c) {
        EXPECT_EQ(RecordFile::blockingJournal(path()), journal);
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), c.kind);
        EXPECT_EQ(RecordFile::blockingJournalOwner(path()), them);
        const QString text = blockingJournalText(path());
        for (const QString& part : {QStringLiteral("\"Prova.pro.jrn\""), QStringLiteral("\"%1\"").arg(them), giveBack,
                                    QString::fromUtf8("Non spostare n\u00e9 cancellare il file")})
            EXPECT_TRUE(text.contains(part)) << text.toStdString() << "\ndoes not say: " << part.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("non ha creato"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("spostarlo in un'altra cartella"))) << text.toStdString();
        EXPECT_EQ(kvtest::readFile(journal), c.bytes);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), cutOff));
        {
            JournalOfAnotherOwner owner(path());
            if (c.unreadable)
                owner.guard.calls().open = [journalName](const char* name, int flags, mode_t mode) {
                    if (journalName != name) return ::open(name, flags, mode);
                    errno = EACCES;
                    return -1;
                };
            {
                SCOPED_TRACE("found by a write");
                RecordFile f(path(), 8);
                ASSERT_TRUE(f.open()) << f.errorString().toStdString();
                ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, c.bytes));
                EXPECT_FALSE(f.write(1, rec('x')));
                expectBlocked(c);
                EXPECT_EQ(kvtest::readFile(path()), cutOff);
            }
            SCOPED_TRACE("found by an open");
            RecordFile f(path(), 8);
            EXPECT_FALSE(f.open());
            expectBlocked(c);
            EXPECT_EQ(kvtest::readFile(path()), cutOff);
        }
        // Given back to this user, as the message says.
        RecordFile g(path(), 8);
        ASSERT_TRUE(g.open()) << g.errorString().toStdString();
        g.close();
        EXPECT_EQ(kvtest::readFile(path()), c.givenBack);
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// The administrator's command that gives a journal of root's back to the user
// is printed only where every folder of the journal's path is root's and
// written by root alone: in a folder of root's it is; in the user's own
// folder, where the user could put a link at the journal's name before an
// administrator's chown, it is not, and the words say why. The user is nobody
// (the tests run as root).
TEST_F(RecordFileTest, AJournalOfRootIsGivenBackByACommandOnlyWhereTheUserCannotChangeItsFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: no journal of another user can be made";
    constexpr uid_t nobody = 65534;
    // Made in /run, whose folders from "/" are root's and written by root
    // alone; /tmp, which every user writes, would keep every command back.
    for (const char* folder : {"/", "/run"}) {
        struct ::stat st {};
        if (::lstat(folder, &st) != 0 || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)))
            GTEST_SKIP() << folder << " is not root's alone";
    }
    QTemporaryDir base(QStringLiteral("/run/kavelto-giornale-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString mine = base.path() + QStringLiteral("/mine");
    const QString roots = base.path() + QStringLiteral("/radice");
    // A name with a line break: the command stays on its line, quoted as
    // every command's paths are.
    const QString broken = base.path() + QStringLiteral("/radice\nseconda riga");
    for (const QString& folder : {mine, roots, broken}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString archive = folder + QStringLiteral("/Prova.pro");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive, rec('a') + rec('b')));
        const QByteArray whole = journalOf(archive, 2, rec('N'));
        ASSERT_FALSE(whole.isEmpty());
        const QString journal = RecordFile::journalPathOf(archive);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, whole));  // root's
        ASSERT_EQ(::chown(QFile::encodeName(archive).constData(), nobody, nobody), 0);
        if (folder == mine) ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        const QString said = QString::fromUtf8(kvtest::madeAs(nobody, [&] {
            RecordFile f(archive, 8);
            return f.open() ? QByteArray("opened") : blockingJournalText(archive).toUtf8();
        }));
        const QString command =
            QStringLiteral("\n  sudo chown nobody %1\n")
                .arg(QString::fromStdString(install::shellQuoted(QFile::encodeName(journal).toStdString())));
        const QString kept =
            QString::fromUtf8("il comando non \u00e8 scritto qui: l'utente nobody pu\u00f2 cambiare la cartella %1,")
                .arg(mine);
        EXPECT_EQ(said.contains(command), folder != mine) << said.toStdString();
        EXPECT_EQ(said.contains(kept), folder == mine) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8("Non spostare n\u00e9 cancellare il file"))) << said.toStdString();
    }
}

// Root's readable journal in a folder of the user's own, which no
// administrator's command may give back (the user could put a link at its
// name first): the message gives the user's own commands, which take the
// journal out into a new folder beside the archive's and put a copy of the
// user's in its place. Typed as printed, with /bin/sh, as the user, the next
// open takes the record back from that copy, and root's file stays, set aside.
// Typed again, they stop at the first and change nothing.
TEST_F(RecordFileTest, AJournalOfRootInTheUsersOwnFolderIsTakenBackByTheUsersOwnCommands) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: no journal of another user can be made";
    constexpr uid_t nobody = 65534;
    QTemporaryDir base(QStringLiteral("/tmp/kavelto-giornale-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString home = base.path() + QStringLiteral("/casa");
    const QString folder = home + QStringLiteral("/officina");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archive = folder + QStringLiteral("/Prova.pro");
    const QByteArray before = rec('a') + rec('b');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive, before));
    const QByteArray whole = journalOf(archive, 2, rec('N'));
    ASSERT_FALSE(whole.isEmpty());
    const QString journal = RecordFile::journalPathOf(archive);
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, whole));  // root's, readable by all
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);
    const QByteArray cutOff = rec('a') + "NNNNbbbb";
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive, cutOff));
    for (const QString& path : {home, folder, archive})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    const auto opened = [&] {
        return QString::fromUtf8(kvtest::madeAs(nobody, [&] {
            RecordFile f(archive, 8);
            return f.open() ? QByteArray("opened") : blockingJournalText(archive).toUtf8();
        }));
    };
    const QString said = opened();
    EXPECT_FALSE(said.contains(QStringLiteral("  sudo "))) << said.toStdString();
    const QString aside = home + QStringLiteral("/officina.da-controllare");
    const QString kept = aside + QStringLiteral("/Prova.pro.jrn");
    const QStringList commands = {
        QStringLiteral("mkdir -- '%1'").arg(aside),
        QStringLiteral("mv -n -T -- '%1' '%2'").arg(journal, kept),
        QStringLiteral("cp --preserve=mode,timestamps -n -- '%1' '%2'").arg(kept, journal),
        QStringLiteral("cmp -- '%1' '%2'").arg(kept, journal),
    };
    QStringList own;
    for (const QString& line : said.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("  sudo "))) own << line.mid(2);
    ASSERT_EQ(own, commands) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("chiudere il programma"))) << said.toStdString();

    for (const QString& line : commands) ASSERT_TRUE(kvtest::typedAs(nobody, line)) << line.toStdString();
    EXPECT_EQ(opened(), QStringLiteral("opened"));
    EXPECT_EQ(kvtest::readFile(archive), before);
    EXPECT_FALSE(QFileInfo::exists(journal));
    struct ::stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(kvtest::readFile(kept), whole);

    EXPECT_FALSE(kvtest::typedAs(nobody, commands[0]));
    EXPECT_FALSE(kvtest::typedAs(nobody, commands[1]));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(kvtest::readFile(archive), before);
}

namespace {

// How a child process ran under a limit on the size of the files it writes.
struct LimitedRun {
    bool exited = false;  // it ended by itself (not by a signal)
    int status = 0;
    QString error;  // what the step said: empty when it succeeded
};

// Runs `step` in a child process that may make no file longer than `limit`
// bytes, as under "ulimit -f", once the program's start-up setting for it is
// made; the step returns its error text, which the child sends back.
LimitedRun runUnderFileSizeLimit(rlim_t limit, const std::function<QString()>& step) {
    LimitedRun out;
    int ends[2];
    if (::pipe(ends) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return out;
    }
    if (pid == 0) {
        ::close(ends[0]);
        failWritesPastTheFileSizeLimit();
        const struct rlimit rl = {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(2);
        const QByteArray said = "said:" + step().toUtf8();
        if (::write(ends[1], said.constData(), size_t(said.size())) != said.size()) ::_exit(3);
        ::_exit(0);
    }
    ::close(ends[1]);
    const QByteArray said = kvtest::readChildPipe(ends[0], pid);
    ::close(ends[0]);
    ::waitpid(pid, &out.status, 0);
    out.exited = WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0 && said.startsWith("said:");
    out.error = QString::fromUtf8(said.mid(5));
    return out;
}

}  // namespace

// A write past the system's limit on file sizes (ulimit -f) fails as on a full
// disk, with the system's reason, and leaves every file as it was: the append of
// a record, the journal of an overwrite, a whole-file save. The program goes on.
// The message of the failed save names that limit, as it is now, and how to
// lift it, in place of the usual causes: the reason's number (EFBIG) comes with
// the failure, whatever language the system speaks.
TEST_F(RecordFileTest, AWritePastTheFileSizeLimitFailsWithTheSystemsReason) {
    constexpr int kSize = 1536;
    const QByteArray before = rec('a', kSize) + rec('b', kSize);
    const QString settings = dir.filePath(QStringLiteral("Prova.ini"));
    const QByteArray oldSettings("[Prova]\nValore=1\n");
    // The step's error, then, after a line feed, the message of its failure.
    const auto told = [](const QString& error, const QString& file) {
        return error.isEmpty() ? QString()
                               : error + QLatin1Char('\n') + saveFailedText(QStringLiteral("Non salvato."), file);
    };
    const auto recordStep = [this, told](qint64 k) {
        return [this, k, told]() -> QString {
            RecordFile f(path(), kSize);
            if (!f.open()) return QStringLiteral("open: ") + f.errorString();
            const bool done = k == 0 ? f.append(rec('N', kSize)) != 0 : f.write(k, rec('N', kSize));
            if (!done && lastSaveError(path()) != EFBIG) return QStringLiteral("no EFBIG: ") + f.errorString();
            return done ? QString() : told(f.errorString(), path());
        };
    };
    const auto wholeFileStep = [&settings, told] {
        QString why;
        return saveWholeFile(settings, QByteArray(4000, 'x'), &why) ? QString() : told(why, settings);
    };
    const struct {
        const char* what;
        rlim_t limit;
        std::function<QString()> step;
        const char* now;  // the limit as the message gives it
    } cases[] = {
        // The journal of an append (its header) fits; the record does not.
        {"an append", 4096, recordStep(0), "ora di 4 blocchi da 1024 byte"},
        // The journal of an overwrite holds a record and does not fit.
        {"the journal of an overwrite", 1024, recordStep(1), "ora di 1 blocco da 1024 byte"},
        {"a whole-file save", 3072, wholeFileStep, "ora di 3 blocchi da 1024 byte"},
        // A limit that "ulimit -f" cannot set, in bytes.
        {"a whole-file save, a limit in bytes", 100, wholeFileStep, "ora di 100 byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(settings, oldSettings));
        const LimitedRun run = runUnderFileSizeLimit(c.limit, c.step);
        ASSERT_TRUE(run.exited) << (WIFSIGNALED(run.status) ? "ended by signal " : "ended with status ")
                                << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : WEXITSTATUS(run.status));
        const QString error = run.error.section(QLatin1Char('\n'), 0, 0);
        const QString message = run.error.section(QLatin1Char('\n'), 1);
        EXPECT_TRUE(error.contains(qt_error_string(EFBIG)))
            << "\"" << error.toStdString() << "\" does not say " << qt_error_string(EFBIG).toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Non salvato.\n\r\n\rIl file \""))) << message.toStdString();
        for (const char* says :
             {"non \u00e8 stato scritto perch\u00e9 un file ha superato la dimensione massima che questo utente "
              "pu\u00f2 scrivere (il limite impostato con ulimit -f, ",
              c.now,
              "). Aprire un nuovo terminale e avviare di nuovo il programma da l\u00ec: il limite impostato con "
              "ulimit -f vale solo per il terminale in cui \u00e8 stato dato, dove un utente spesso non lo pu\u00f2 "
              "pi\u00f9 togliere. Se il limite c'\u00e8 anche nel nuovo terminale, lo fissa l'amministratore (in "
              "/etc/security/limits.conf): chiedergli di toglierlo."})
            EXPECT_TRUE(message.contains(QString::fromUtf8(says)))
                << message.toStdString() << "\ndoes not say " << says;
        EXPECT_FALSE(message.contains(QStringLiteral("Possibili cause"))) << message.toStdString();
        EXPECT_EQ(kvtest::readFile(path()), before);
        EXPECT_FALSE(QFileInfo::exists(RecordFile::journalPathOf(path())));
        EXPECT_EQ(kvtest::readFile(settings), oldSettings);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    }
}

// The first record of an archive that did not exist, refused by the file-size
// limit (the record, or its journal), by a full disk, or by a file that is not
// the program's at the journal's place, leaves no archive: the file the save
// created for it goes again, so that what the message says (the file was not
// written, or not created) is true. A file that was there before the save, one
// that took the new file's name meanwhile, and an archive that holds a record
// already all stay as they are.
TEST_F(RecordFileTest, AFirstRecordNotWrittenLeavesNoArchiveTheSaveCreated) {
    constexpr int kSize = 1536;
    const QString journal = RecordFile::journalPathOf(path());
    const QString other = dir.filePath(QStringLiteral("Altro.pro"));
    const QByteArray foreign("Clienti di prova");
    enum class After { NoFile, Empty, TheOtherFile, FirstRecord };
    const auto failWrites = [](int error) {
        return [error](kvtest::ArchiveCalls& guard) {
            guard.calls().write = [error](int, const void*, size_t) -> ssize_t {
                errno = error;
                return -1;
            };
        };
    };
    const struct {
        const char* what;
        bool fileBefore;  // an empty file of the archive's name was there before the save
        int records;      // the records saved, the last of which fails
        rlim_t limit;     // the file-size limit of the child the save runs in; none: the test's own process
        // What happens just before the save that fails.
        std::function<void(kvtest::ArchiveCalls&)> before;
        int error;  // the reason the save gives (errno), 0 for none
        After after;
        bool journalStays = false;  // the file at the journal's place
    } cases[] = {
        {"the file-size limit refuses the record", false, 1, 1024, nullptr, EFBIG, After::NoFile},
        {"the file-size limit refuses the journal", false, 1, 16, nullptr, EFBIG, After::NoFile},
        {"the disk is full", false, 1, RLIM_INFINITY, failWrites(ENOSPC), ENOSPC, After::NoFile},
        {"a file not the program's at the journal's place", false, 1, RLIM_INFINITY,
         [&](kvtest::ArchiveCalls&) { kvtest::writeFile(journal, foreign); }, 0, After::NoFile, true},
        {"an empty file there before the save", true, 1, 1024, nullptr, EFBIG, After::Empty},
        {"a file takes the new archive's name before the write", false, 1, RLIM_INFINITY,
         [&, failWrites](kvtest::ArchiveCalls& guard) {
             kvtest::writeFile(other, "altro");
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path()).constData()), 0);
             failWrites(ENOSPC)(guard);
         },
         ENOSPC, After::TheOtherFile},
        {"the second record", false, 2, RLIM_INFINITY, failWrites(ENOSPC), ENOSPC, After::FirstRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : {path(), journal, other}) QFile::remove(name);
        if (c.fileBefore) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), QByteArray()));
        // The save's reason and what became of the archive, as "<errno> <state>".
        const auto save = [&]() -> QString {
            RecordFile f(path(), kSize);
            if (!f.open()) return QStringLiteral("open: ") + f.errorString();
            for (int k = 1; k < c.records; ++k)
                if (f.append(rec('a', kSize)) != k) return QStringLiteral("record %1: ").arg(k) + f.errorString();
            kvtest::ArchiveCalls guard;
            if (c.before) c.before(guard);
            if (f.append(rec('N', kSize)) != 0) return QStringLiteral("saved");
            return QStringLiteral("%1 %2").arg(lastSaveError(path())).arg(int(RecordFile::blockedArchiveState(path())));
        };
        QString said;
        if (c.limit == RLIM_INFINITY) {
            said = save();
        } else {
            const LimitedRun run = runUnderFileSizeLimit(c.limit, save);
            ASSERT_TRUE(run.exited) << (WIFSIGNALED(run.status) ? "ended by signal " : "ended with status ")
                                    << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : WEXITSTATUS(run.status));
            said = run.error;
        }
        const BlockedArchive state = c.journalStays ? BlockedArchive::NotCreated : BlockedArchive::AsItWas;
        EXPECT_EQ(said, QStringLiteral("%1 %2").arg(c.error).arg(int(state)));
        const QFileInfo archive(path());
        switch (c.after) {
        case After::NoFile:
            EXPECT_FALSE(archive.exists() || archive.isSymLink());
            break;
        case After::Empty:
            EXPECT_TRUE(archive.isFile());
            EXPECT_EQ(archive.size(), 0);
            break;
        case After::TheOtherFile:
            EXPECT_EQ(kvtest::readFile(path()), QByteArray("altro"));
            break;
        case After::FirstRecord:
            EXPECT_EQ(kvtest::readFile(path()), rec('a', kSize));
            break;
        }
        if (c.journalStays)
            EXPECT_EQ(kvtest::readFile(journal), foreign);
        else
            EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_FALSE(QFileInfo::exists(other));
    }
}

// Where the archive does not exist yet, a folder at its journal's place is named
// as a folder and kept, and no archive is made; a link or a pipe there is
// removed, as nothing was ever written through it, and the archive is made empty
// with nothing written where a link leads.
TEST_F(RecordFileTest, AJournalPlaceBesideAnArchiveNotMadeYetIsNamedOrRemovedAsWhatItIs) {
    const QString journal = RecordFile::journalPathOf(path());
    QTemporaryDir elsewhere;
    for (const JournalPlace& c : journalPlaces(journal, elsewhere.path(), false)) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        ASSERT_TRUE(c.make());
        RecordFile f(path(), 8);
        if (c.kind == JournalBlock::Folder) {
            EXPECT_FALSE(f.open());
            EXPECT_EQ(RecordFile::blockingJournalKind(path()), JournalBlock::Folder);
            EXPECT_TRUE(blockingJournalText(path()).contains(QString::fromUtf8(c.says)))
                << blockingJournalText(path()).toStdString();
            EXPECT_FALSE(blockingJournalText(path()).contains(QStringLiteral("rimosso")));
            EXPECT_TRUE(c.kept());
            EXPECT_FALSE(QFileInfo::exists(path()));
            ASSERT_TRUE(removePlace(journal));
        } else {
            ASSERT_TRUE(f.open()) << f.errorString().toStdString();
            EXPECT_EQ(f.count(), 0);
            EXPECT_FALSE(QFileInfo(journal).exists() || QFileInfo(journal).isSymLink());
            EXPECT_TRUE(RecordFile::blockingJournal(path()).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("fuori.jrn"))));
        }
    }
}

// A journal of the program's user that cannot be read may hold the old record of
// a save cut off: it is kept, the archive is blocked, and the message says to give
// its read permission back and not to delete it.
TEST_F(RecordFileTest, AJournalOfTheProgramThatCannotBeReadIsKeptAndSaysWhatToDo) {
    const QByteArray before = rec('a') + rec('b');
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
    const QByteArray pending = journalOf(path(), 2, rec('N'));
    ASSERT_FALSE(pending.isEmpty());
    const QString journal = RecordFile::journalPathOf(path());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, pending));
    {
        kvtest::ArchiveCalls guard;
        const QByteArray name = QFile::encodeName(journal);
        guard.calls().open = [name](const char* path, int flags, mode_t mode) {
            if (name != path) return ::open(path, flags, mode);
            errno = EACCES;
            return -1;
        };
        RecordFile f(path(), 8);
        EXPECT_FALSE(f.open());
        EXPECT_TRUE(f.errorString().contains(qt_error_string(EACCES))) << f.errorString().toStdString();
        EXPECT_EQ(RecordFile::blockingJournalKind(path()), JournalBlock::Unreadable);
        const QString text = blockingJournalText(path());
        EXPECT_TRUE(text.contains(QStringLiteral("permesso di lettura"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("non cancellarlo n\u00e9 spostarlo"))) << text.toStdString();
        EXPECT_EQ(kvtest::readFile(journal), pending);
        EXPECT_EQ(kvtest::readFile(path()), before);
    }
    // Readable again, it takes its write back as any journal left behind.
    RecordFile g(path(), 8);
    ASSERT_TRUE(g.open()) << g.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(kvtest::readFile(path()), before);
}

// An append whose size cannot be read once writes nothing, and certainly not over
// record 1; once the size reads again, the next append goes after the last record.
TEST_F(RecordFileTest, AnAppendWhoseSizeReadFailsOnceWritesNothing) {
    const QByteArray before = rec('a') + rec('b');
    for (const int failing : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "size read " << failing << " fails");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), before));
        RecordFile f(path(), 8);
        ASSERT_TRUE(f.open());
        {
            kvtest::ArchiveCalls guard;
            auto seen = std::make_shared<int>(0);
            guard.calls().fstat = [seen, failing](int fd, struct ::stat* st) {
                if (++*seen == failing) {
                    errno = EIO;
                    return -1;
                }
                return ::fstat(fd, st);
            };
            EXPECT_EQ(f.append(rec('N')), 0);
            EXPECT_TRUE(f.errorString().contains(qt_error_string(EIO))) << f.errorString().toStdString();
            EXPECT_EQ(kvtest::readFile(path()), before);
            EXPECT_EQ(f.append(rec('c')), 3);
        }
        f.close();
        EXPECT_EQ(kvtest::readFile(path()), before + rec('c'));
        EXPECT_FALSE(QFile::exists(RecordFile::journalPathOf(path())));
    }
}

// A file whose size is not a whole number of records is refused by every list from
// its size alone: nothing of it is read or visited, however large it is (a sparse
// file of 2 GB here), and the partial record is the one named.
TEST_F(RecordFileTest, AFileEndingWithAPartialRecordIsRefusedBeforeAnyRecordIsRead) {
    const RecordLayout layout = sampleLayout();
    const qint64 records = (qint64(2) << 30) / layout.size();
    for (const qint64 size : {qint64(5), records * layout.size() + 7}) {
        SCOPED_TRACE(::testing::Message() << size << " bytes");
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(::ftruncate(f.handle(), size), 0);
        }
        const qint64 whole = size / layout.size();
        int visited = 0;
        const ScanOutcome scan = scanArchive(path(), layout, [&](qint64, const Record&) { return ++visited > 0; });
        EXPECT_EQ(scan.status, ScanOutcome::Status::Incomplete);
        EXPECT_EQ(scan.failedAt, whole + 1);
        EXPECT_EQ(scan.read, 0);
        int judged = 0;
        const RecordList list = listRecords(
            path(), layout, [&](const Record&) { return ListVerdict::listed(++judged > 0); },
            [](const Record&) { return QString(); });
        EXPECT_FALSE(list.complete());
        EXPECT_EQ(list.scan.failedAt, whole + 1);
        EXPECT_TRUE(list.entries.empty());
        EXPECT_EQ(visited + judged, 0);
        bool damaged = false;
        EXPECT_EQ(Archive(path(), layout).count(&damaged), whole);
        EXPECT_TRUE(damaged);
        EXPECT_EQ(QFileInfo(path()).size(), size);
    }
}
