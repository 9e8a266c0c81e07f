#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "common/ini_file.h"
#include "common/record_file.h"
#include "common/save_file.h"
#include "support/test_files.h"

using namespace kv;

namespace {

// A real full disk: a 64 KiB memory file system mounted on a temporary folder.
// Mounting needs root (as in CI); elsewhere the tests are skipped with a message.
class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno)
                         << "): the full-disk tests need root";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Fills the file system to its last byte with a file "riempitivo".
    void fill() {
        const int fd = ::open(QFile::encodeName(file(QStringLiteral("riempitivo"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {}
        while (::write(fd, "x", 1) > 0) {}
        const int err = errno;
        ::close(fd);
        ASSERT_EQ(err, ENOSPC);
    }
    // Gives back `bytes` at the end of the filler.
    void release(qint64 bytes) {
        QFile f(file(QStringLiteral("riempitivo")));
        ASSERT_TRUE(f.resize(f.size() - bytes));
    }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    bool mounted = false;
};

}  // namespace

TEST_F(FullDiskTest, AFailedWriteKeepsTheOldFileAndIsReported) {
    const QString path = file(QStringLiteral("unins000.dll"));
    const QByteArray old = "[Accesso]\r\nValore=vecchia\r\n";
    ASSERT_TRUE(saveWholeFile(path, old));
    ASSERT_NO_FATAL_FAILURE(fill());
    // Small files fit Qt's write buffer and would only fail when it is flushed.
    for (const int size : {1, 120, 4096, 16383, 16384, 16385, 40000}) {
        QString error;
        EXPECT_FALSE(saveWholeFile(path, QByteArray(size, 'n'), &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(kvtest::readFile(path), old) << size;
        EXPECT_EQ(names(), (QStringList{"riempitivo", "unins000.dll"})) << size;  // no temporary left
    }
    // A settings file written by key goes through the same save.
    IniFile ini(path);
    EXPECT_FALSE(ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("nuova")));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(kvtest::readFile(path), old);
}

TEST_F(FullDiskTest, ADiskWithSomeRoomTakesWhatFitsOnly) {
    const QString path = file(QStringLiteral("Kavelto.ini"));
    ASSERT_TRUE(saveWholeFile(path, "vecchio"));
    ASSERT_NO_FATAL_FAILURE(fill());
    ASSERT_NO_FATAL_FAILURE(release(8192));
    EXPECT_FALSE(saveWholeFile(path, QByteArray(12000, 'n')));
    EXPECT_EQ(kvtest::readFile(path), QByteArray("vecchio"));
    EXPECT_TRUE(saveWholeFile(path, QByteArray(4000, 'n')));
    EXPECT_EQ(kvtest::readFile(path), QByteArray(4000, 'n'));
}

TEST_F(FullDiskTest, RecordWritesOnAFullDiskChangeNothing) {
    const QString path = file(QStringLiteral("Clienti.pro"));
    const QByteArray before = QByteArray(3000, 'a') + QByteArray(3000, 'b');
    {
        RecordFile f(path, 3000);
        ASSERT_TRUE(f.open());
        ASSERT_EQ(f.append(QByteArray(3000, 'a')), 1);
        ASSERT_EQ(f.append(QByteArray(3000, 'b')), 2);
    }
    ASSERT_NO_FATAL_FAILURE(fill());
    RecordFile f(path, 3000);
    ASSERT_TRUE(f.open());
    EXPECT_FALSE(f.write(1, QByteArray(3000, 'N')));
    EXPECT_FALSE(f.errorString().isEmpty());
    EXPECT_EQ(f.append(QByteArray(3000, 'N')), 0);
    f.close();
    EXPECT_EQ(kvtest::readFile(path), before);
    EXPECT_EQ(names(), (QStringList{"Clienti.pro", "riempitivo"}));

    // Room for the journal but not for the record: the append is taken back whole.
    ASSERT_NO_FATAL_FAILURE(release(4096));
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.append(QByteArray(3000, 'N')), 0);
    f.close();
    EXPECT_EQ(kvtest::readFile(path), before);
    EXPECT_EQ(names(), (QStringList{"Clienti.pro", "riempitivo"}));
}

// A journal or a record that the disk has room for only in part: the system
// writes what fits, then refuses the rest, and the failure gives the system's
// reason, a full disk (never an unknown error); the archive keeps its bytes and
// no journal is left.
TEST_F(FullDiskTest, AWriteCutShortByAFullDiskSaysTheDiskIsFull) {
    constexpr int kSize = 3 * 4096 + 5;  // a journal of it needs four pages
    const QString path = file(QStringLiteral("Clienti.pro"));
    const QByteArray before(kSize, 'a');
    {
        RecordFile f(path, kSize);
        ASSERT_TRUE(f.open());
        ASSERT_EQ(f.append(before), 1);
    }
    ASSERT_NO_FATAL_FAILURE(fill());
    ASSERT_NO_FATAL_FAILURE(release(4096));
    const QByteArray record(kSize, 'N');
    const struct {
        const char* what;
        std::function<bool(RecordFile&)> write;
        bool namesTheJournal;
    } cases[] = {
        {"an overwrite, whose journal does not fit", [&](RecordFile& f) { return f.write(1, record); }, true},
        {"an append, whose journal fits but its record does not", [&](RecordFile& f) { return f.append(record) != 0; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordFile f(path, kSize);
        ASSERT_TRUE(f.open());
        EXPECT_FALSE(c.write(f));
        const QString error = f.errorString();
        EXPECT_TRUE(error.contains(qt_error_string(ENOSPC))) << error.toStdString();
        EXPECT_EQ(error.contains(RecordFile::journalPathOf(path)), c.namesTheJournal) << error.toStdString();
        f.close();
        EXPECT_EQ(kvtest::readFile(path), before);
        EXPECT_EQ(names(), (QStringList{"Clienti.pro", "riempitivo"}));
    }
}

TEST(SaveFailedTextTest, NamesWhatWasNotSavedTheFileAndTheLikelyCauses) {
    EXPECT_EQ(saveFailedText(QStringLiteral("Attenzione: il sistema non permette di esportare i dati."),
                             QStringLiteral("/programma/DDT.xls")),
              QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                "Il file \"/programma/DDT.xls\" non \u00e8 stato scritto. Possibili cause: il file "
                                "\u00e8 aperto in un altro programma, la cartella \"/programma\" non consente la "
                                "scrittura oppure il disco \u00e8 pieno."));
    EXPECT_EQ(notSavedText(QStringLiteral("le aliquote IVA"), QStringLiteral("/programma/Dorvessa.ini")),
              saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare le aliquote IVA nel "
                                               "file \"Dorvessa.ini\"."),
                             QStringLiteral("/programma/Dorvessa.ini")));
}

// The seam the tests make saves fail with: as in a folder that does not allow
// writing or on a full disk, the write fails, says why and leaves the file.
TEST(SaveFileFaultTest, AFailingFolderOrDiskLeavesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kavelto.ini"));
    ASSERT_TRUE(saveWholeFile(path, "vecchio"));
    for (const SaveFault fault : {SaveFault::ReadOnlyFolder, SaveFault::DiskFull}) {
        setSaveFileFault([fault](const QString&) { return fault; });
        QString error;
        EXPECT_FALSE(saveWholeFile(path, "nuovo", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(kvtest::readFile(path), QByteArray("vecchio"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kavelto.ini")});
    }
    setSaveFileFault([](const QString&) { return SaveFault::None; });
    EXPECT_TRUE(saveWholeFile(path, "nuovo"));
    setSaveFileFault(nullptr);
    EXPECT_EQ(kvtest::readFile(path), QByteArray("nuovo"));
}

// The new file goes on the disk before it takes the old one's place: a sync that
// the system refuses fails the save, keeps the old file and leaves no temporary
// file behind; a file system that cannot sync at all is no failure, while one
// turned read-only since it took the new file is a refusal. Once the new file
// is in place, its folder goes on the disk too: a refusal there cannot undo the
// save, which is done (the file holds the new content), and the listener is
// told that the system did not confirm it.
TEST(SaveFileFaultTest, ASyncRefusedIsAFailedSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Dorvessa.ini"));
    const struct {
        const char* what;
        SaveFault fault;
        bool saved;
        const char* after;  // the file after the save
        int reason;         // the reason a failed save gives
        bool told;          // the listener hears that the save is not confirmed
    } cases[] = {
        {"sync refused", SaveFault::SyncFails, false, "vecchio", EIO, false},
        {"sync on a disk turned read-only", SaveFault::SyncReadOnly, false, "vecchio", EROFS, false},
        {"sync not supported", SaveFault::SyncUnsupported, true, "nuovo", 0, false},
        {"folder sync refused", SaveFault::FolderSyncFails, true, "nuovo", 0, true},
        {"folder sync on a disk turned read-only", SaveFault::FolderSyncReadOnly, true, "nuovo", 0, true},
        {"folder sync not supported", SaveFault::FolderSyncUnsupported, true, "nuovo", 0, false},
    };
    QStringList told;
    setUnconfirmedSaveListener([&told](const QString& p) { told << p; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSaveFileFault(nullptr);
        ASSERT_TRUE(saveWholeFile(path, "vecchio"));
        told.clear();
        setSaveFileFault([&c](const QString&) { return c.fault; });
        QString error;
        EXPECT_EQ(saveWholeFile(path, "nuovo", &error), c.saved);
        EXPECT_EQ(kvtest::readFile(path), QByteArray(c.after));
        EXPECT_EQ(error.isEmpty(), c.saved) << error.toStdString();
        if (!c.saved) EXPECT_TRUE(error.contains(qt_error_string(c.reason))) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Dorvessa.ini")});
        // A settings file written by key goes through the same save.
        IniFile ini(path);
        EXPECT_EQ(ini.writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("1")), c.saved);
        EXPECT_EQ(kvtest::readFile(path).contains("Valore=1"), QByteArray(c.after) == "nuovo");
        // Only a folder the system did not put on the disk is told, once a save.
        const QStringList expected = c.told ? QStringList{path, path} : QStringList();
        EXPECT_EQ(told, expected);
    }
    setSaveFileFault(nullptr);
    setUnconfirmedSaveListener(nullptr);
}

// A write of the new file that the system answers by taking nothing, with no
// reason, fails the save at once, never asked again (it could take nothing for
// ever), whether it would do so every time or once only: the old file stays, no
// new file is left, and the failure gives no system reason, so that the message
// gives the usual causes.
TEST(SaveFileFaultTest, AWriteThatTakesNothingFailsAtOnceAndKeepsTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kavelto.ini"));
    // Taking nothing again and again, the fake write gives up after this many
    // calls with a reason of its own, so that a loop that asks again fails the
    // test instead of hanging it.
    constexpr int kGivesUpAfter = 100;
    for (const int nothingTimes : {0, 1}) {  // 0: every write takes nothing
        SCOPED_TRACE(nothingTimes == 0 ? "every write" : "the first write");
        ASSERT_TRUE(saveWholeFile(path, "vecchio"));
        auto calls = std::make_shared<int>(0);
        setSaveFileWrite([calls, nothingTimes](int fd, const void* data, size_t size) -> ssize_t {
            ++*calls;
            if (*calls > kGivesUpAfter) {
                errno = EIO;
                return -1;
            }
            if (nothingTimes == 0 || *calls <= nothingTimes) return 0;
            return ::write(fd, data, size);
        });
        QString error;
        EXPECT_FALSE(saveWholeFile(path, "nuovo", &error));
        setSaveFileWrite(nullptr);
        EXPECT_EQ(*calls, 1);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(qt_error_string(EIO))) << error.toStdString();
        EXPECT_EQ(lastSaveError(path), 0);
        EXPECT_TRUE(notSavedText(QStringLiteral("le impostazioni"), path).contains(QStringLiteral("Possibili cause")));
        EXPECT_EQ(kvtest::readFile(path), QByteArray("vecchio"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kavelto.ini")});
    }
}

// A save refused because the new file would grow past the limit on file sizes
// (EFBIG) is told with that cause alone, by the reason's number, whatever the
// system's words; the next save of the file that succeeds, or fails otherwise,
// is told as ever.
TEST(SaveFileFaultTest, AFileSizeLimitIsToldAsTheCause) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Dorvessa.ini"));
    const QString lead = QStringLiteral("Attenzione: non salvato.");
    const QString usual = saveFailedText(lead, path);
    ASSERT_TRUE(usual.contains(QStringLiteral("Possibili cause")));
    ASSERT_TRUE(saveWholeFile(path, "vecchio"));
    setSaveFileFault([](const QString&) { return SaveFault::FileSizeLimit; });
    QString error;
    EXPECT_FALSE(saveWholeFile(path, "nuovo", &error));
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
    EXPECT_EQ(lastSaveError(path), EFBIG);
    EXPECT_EQ(kvtest::readFile(path), QByteArray("vecchio"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Dorvessa.ini")});
    EXPECT_EQ(saveFailedText(lead, path),
              lead +
                  QString::fromUtf8("\n\r\n\rIl file \"%1\" non \u00e8 stato scritto perch\u00e9 ")
                      .arg(QDir::toNativeSeparators(path)) +
                  fileSizeLimitText());
    EXPECT_TRUE(fileSizeLimitText().startsWith(QStringLiteral("un file ha superato la dimensione massima che ")));
    // Another file's message is not changed by it.
    EXPECT_TRUE(
        saveFailedText(lead, dir.filePath(QStringLiteral("Altro.ini"))).contains(QStringLiteral("Possibili cause")));
    setSaveFileFault([](const QString&) { return SaveFault::DiskFull; });
    EXPECT_FALSE(saveWholeFile(path, "nuovo"));
    EXPECT_EQ(saveFailedText(lead, path), usual);
    setSaveFileFault([](const QString&) { return SaveFault::FileSizeLimit; });
    EXPECT_FALSE(saveWholeFile(path, "nuovo"));
    setSaveFileFault(nullptr);
    EXPECT_TRUE(saveWholeFile(path, "nuovo"));
    EXPECT_EQ(lastSaveError(path), 0);
    EXPECT_EQ(saveFailedText(lead, path), usual);
}
