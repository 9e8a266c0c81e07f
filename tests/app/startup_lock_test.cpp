#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "app/startup.h"
#include "support/test_files.h"

using namespace kv;

namespace {

class ProgramLockTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Kavelto.lock")); }
    // The lock file as a copy of this program, running now in this process, writes it.
    QByteArray runningCopysLock() {
        QLockFile other(path());
        if (!other.tryLock(0)) return {};
        const QByteArray content = kvtest::readFile(path());
        other.unlock();
        return content;
    }
    qint64 ownerPid() const {
        qint64 pid = 0;
        QLockFile(path()).getLockInfo(&pid, nullptr, nullptr);
        return pid;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ProgramLockTest, ALockNoRunningCopyHoldsIsTaken) {
    const QByteArray ourId = QSysInfo::machineUniqueId();
    QByteArray otherId = ourId.isEmpty() ? QByteArray("0123456789abcdef") : ourId;
    otherId[0] = otherId[0] == '0' ? '1' : '0';
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"blank lines", "\n\n\n"},
        {"not a number", "abc\nkavelto\n" + here + "\n"},
        {"binary", QByteArray("\xff\xfe\x00\x01", 4)},
        {"no such process", "2147483600\nkavelto\n" + here + "\n" + ourId + "\n"},
        {"another machine", "4242\nkavelto\nofficina-pc\n" + otherId + "\nboot\n"},
        {"another machine, names only", "4242\nkavelto\nofficina-pc\n"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), c.content));
        QLockFile lock(path());
        EXPECT_TRUE(takeProgramLock(lock)) << c.what;
        EXPECT_TRUE(lock.isLocked()) << c.what;
        EXPECT_EQ(ownerPid(), QCoreApplication::applicationPid()) << c.what;
        lock.unlock();
        EXPECT_FALSE(QFile::exists(path())) << c.what;
    }
}

TEST_F(ProgramLockTest, ARunningCopysLockIsKept) {
    // A copy holding the lock now.
    {
        QLockFile running(path());
        ASSERT_TRUE(running.tryLock(0));
        QLockFile lock(path());
        EXPECT_FALSE(takeProgramLock(lock));
        EXPECT_FALSE(lock.isLocked());
        EXPECT_TRUE(running.isLocked());
        EXPECT_TRUE(QFile::exists(path()));
    }
    // The file of a copy of this machine that runs, read from the disk alone.
    const QByteArray content = runningCopysLock();
    ASSERT_FALSE(content.isEmpty());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path(), content));
    QLockFile lock(path());
    EXPECT_FALSE(takeProgramLock(lock));
    EXPECT_EQ(kvtest::readFile(path()), content);

    // A copy starting this very moment, its file still empty.
    QFile::remove(path());
    QLockFile starting(path());
    ASSERT_TRUE(starting.tryLock(0));
    ASSERT_TRUE(QFile::resize(path(), 0));
    QLockFile second(path());
    EXPECT_FALSE(takeProgramLock(second));
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(ProgramLockTest, AFreeFolderIsLockedAtOnce) {
    QLockFile lock(path());
    EXPECT_TRUE(takeProgramLock(lock));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(ownerPid(), QCoreApplication::applicationPid());
}
