// The program folder's lock's messages that print a command typed with an
// administrator's rights (the folder given to the user, a lock file removed,
// another user's process ended): each printed only where every folder of the
// paths it names is root's and writable by root alone, and, where one is not
// (the user's own, one where every user may write, the sticky bit or not),
// named with why in place of the command. The user is nobody (the tests run as
// root); the folders are root's, or nobody's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/program_lock.h"
#include "common/program_lock_texts.h"
#include "install/folder_check.h"
#include "support/test_files.h"

using namespace kv;

namespace {

constexpr uid_t kNobody = 65534;

// What `make` says, made by the user nobody in a child of its own.
QString saidByNobody(const std::function<QString()>& make) {
    return QString::fromUtf8(kvtest::madeAs(kNobody, [&] { return make().toUtf8(); }));
}

struct ::stat statOf(const QString& path) {
    struct ::stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

TEST(LockCommandsTest, AnAdministratorsCommandIsPrintedOnlyThroughFoldersOfRootsAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: no folder of root's can be made for the user to meet";
    // Made in /run, whose folders from "/" are root's and written by root
    // alone; /tmp, which every user writes, would keep every command back.
    for (const char* folder : {"/", "/run"}) {
        const struct ::stat st = statOf(QString::fromLatin1(folder));
        if (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))) GTEST_SKIP() << folder << " is not root's alone";
    }
    QTemporaryDir base(QStringLiteral("/run/kavelto-comandi-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    const QString root = base.path();
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    // The user's own folder, and in each of the two a folder of root's and a
    // folder where each user removes only their own files.
    const QString mine = root + QStringLiteral("/mine");
    for (const QString& in : {root, mine}) {
        ASSERT_TRUE(QDir().mkpath(in + QStringLiteral("/closed")));
        ASSERT_TRUE(QDir().mkpath(in + QStringLiteral("/sticky")));
        ASSERT_EQ(::chmod(QFile::encodeName(in + QStringLiteral("/sticky")).constData(), 01777), 0);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(in + QStringLiteral("/sticky/Kavelto.lock"), "1\n"));
    }
    ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNobody, kNobody), 0);

    install::LockHolder holder;
    holder.pid = 1;
    holder.uid = 0;
    holder.command = "init";
    struct Row {
        const char* what;
        std::function<QString(const QString& in)> text;  // the message, for a folder in `in`
        QString command;      // as printed in root's folder ("@" that folder); none: it names no path
        bool sticky = false;  // in the folder where each user removes only their own files: kept back
    };
    const std::vector<Row> rows = {
        {"a lock left in root's folder, which the user cannot write",
         [](const QString& in) {
             const struct ::stat st = statOf(in + QStringLiteral("/closed"));
             return leftLockText(in + QStringLiteral("/closed/Kavelto.lock"), 0, true, EACCES, &st);
         },
         QStringLiteral("sudo chown nobody '@/closed'")},
        {"no lock can be made in root's folder",
         [](const QString& in) {
             const struct ::stat st = statOf(in + QStringLiteral("/closed"));
             return lockNotMadeText(in + QStringLiteral("/closed/Kavelto.lock"), EACCES, &st);
         },
         QStringLiteral("sudo chown nobody '@/closed'")},
        {"root's lock in a folder where each removes only their own files",
         [](const QString& in) {
             const struct ::stat st = statOf(in + QStringLiteral("/sticky"));
             return leftLockText(in + QStringLiteral("/sticky/Kavelto.lock"), 0, true, EPERM, &st);
         },
         QStringLiteral("sudo rm '@/sticky/Kavelto.lock'"), true},
        {"root's lock the user cannot read",
         [](const QString& in) { return unreadableLockText(in + QStringLiteral("/sticky/Kavelto.lock"), 0); },
         QStringLiteral("sudo rm '@/sticky/Kavelto.lock'"), true},
        {"a lock held by root's process",
         [&holder](const QString& in) { return heldByOthersText(in + QStringLiteral("/Kavelto.lock"), {holder}); },
         QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const QString& in : {root, mine}) {
            const QString said = saidByNobody([&] { return row.text(in); });
            const QString expected = row.command.isEmpty()
                                         ? QStringLiteral("\n  sudo kill 1\n")
                                         : QStringLiteral("\n  %1\n").arg(row.command).replace(QLatin1Char('@'), in);
            // The process names no path: its command is printed wherever the lock is.
            if ((in == root && !row.sticky) || row.command.isEmpty()) {
                EXPECT_TRUE(said.contains(expected)) << said.toStdString();
                continue;
            }
            EXPECT_FALSE(said.contains(QStringLiteral("  sudo "))) << said.toStdString();
            const QString kept =
                in == mine ? QString::fromUtf8(
                                 "il comando non \u00e8 scritto qui: l'utente nobody pu\u00f2 cambiare la cartella %1,")
                                 .arg(mine)
                           : QString::fromUtf8(
                                 "il comando non \u00e8 scritto qui: la cartella %1/sticky, nel percorso di "
                                 "%1/sticky/Kavelto.lock, \u00e8 dell'amministratore (root), ma vi possono scrivere "
                                 "tutti gli utenti:")
                                 .arg(root);
            EXPECT_TRUE(said.contains(kept)) << said.toStdString();
        }
    }
}

// Another user's lock file in the user's own program folder, which the user
// cannot read: an administrator's "sudo rm" would run through the user's own
// folder, so the message gives the user's own command instead, which sets the
// file aside under a name beside it that nothing stands at. Typed as printed,
// with /bin/sh, as the user, it lets the next start take the lock, and the
// folder check passes over the lock files set aside. A lock left that the
// user could not remove from its own folder is set aside the same way.
TEST(LockCommandsTest, AnotherUsersLockInTheUsersOwnFolderGoesAsideByTheUsersOwnCommand) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: no lock file of another user can be made";
    QTemporaryDir base(QStringLiteral("/tmp/kavelto-comandi-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString mine = base.path() + QStringLiteral("/mine");
    ASSERT_TRUE(QDir().mkpath(mine));
    const QString lock = mine + QStringLiteral("/Kavelto.lock");
    const QString earlier = mine + QStringLiteral("/Kavelto.lock.da-controllare");
    // One set aside under the name earlier versions' advice gave it.
    const QString older = mine + QStringLiteral("/Kavelto.lock-da-controllare");
    for (const QString& file : {lock, earlier, older}) {
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(file, "1\n"));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 1, 1), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNobody, kNobody), 0);
    const auto start = [&] {
        return saidByNobody([&] {
            const std::string folder = install::checkProgramFolder(QFile::encodeName(mine).toStdString()).refusal;
            ProgramLock held(mine);
            QString why;
            return QString::fromStdString(folder) + QStringLiteral("|") +
                   (takeProgramLock(held, &why) ? QStringLiteral("taken") : why);
        });
    };
    const QString refused = start();
    ASSERT_TRUE(refused.startsWith(QStringLiteral("|"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("  sudo "))) << refused.toStdString();
    const QString command = QStringLiteral("mv -n -T -- '%1' '%2-2'").arg(lock, earlier);
    ASSERT_TRUE(refused.contains(QStringLiteral("\n  %1\n").arg(command))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QString::fromUtf8("(resta dell'utente \"daemon\")"))) << refused.toStdString();

    ASSERT_TRUE(kvtest::typedAs(kNobody, command)) << command.toStdString();
    EXPECT_EQ(start(), QStringLiteral("|taken"));
    EXPECT_TRUE(QFileInfo::exists(earlier + QStringLiteral("-2")));
    EXPECT_TRUE(QFileInfo::exists(earlier));
    EXPECT_TRUE(QFileInfo::exists(older));

    // A lock left in the user's own folder that the system would not let the
    // user remove: set aside the same way, never by an administrator's command.
    const struct ::stat st = statOf(mine);
    const QString left =
        saidByNobody([&] { return leftLockText(lock, 1, true, EBUSY, &st, earlier + QStringLiteral("-3")); });
    EXPECT_FALSE(left.contains(QStringLiteral("  sudo "))) << left.toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("\n  mv -n -T -- '%1' '%2-3'\n").arg(lock, earlier)))
        << left.toStdString();
}

}  // namespace
