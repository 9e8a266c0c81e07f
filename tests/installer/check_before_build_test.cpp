// The check before the build (--controlla: checkDisk for an existing folder,
// checkFresh for a new one): it refuses what the install would refuse before
// it copies anything, for the same cause, and tries the disk where an update
// would bring files into the folder; it changes nothing, whichever call fails
// or cuts it off.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The check before the build refuses whatever the install refuses when it
// looks at the program folder, before it copies anything, for the same cause
// and with the same commands, and neither changes anything.
TEST_F(InstallFaultsTest, TheCheckBeforeTheBuildRefusesWhatTheInstallRefusesBeforeItCopies) {
    const std::vector<Kind> all = kinds();
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const struct {
        const char* what;
        const Kind* kind;
        std::function<void()> make;
        std::string said;
    } rows[] = {
        {"a file where an earlier version left its copy", &all[1],
         [&] { writeText(dst + "/.archivi.pronti", "a user's notes"); },
         "/.archivi.pronti, dove una versione precedente lasciava la cartella degli archivi copiati, c'è un file"},
        {"a folder in the place of a program file", &all[1], [&] { makeFolder(dst + "/kavelto_sound.so"); },
         "/kavelto_sound.so c'è una cartella"},
        {"a file of the earlier version's in a folder without archives", &all[2],
         [&] { writeText(dst + "/Logo.bmp", "another logo"); },
         "/Logo.bmp e " + w.build + "/Logo.bmp hanno lo stesso nome e un contenuto diverso"},
        {"a FIFO at an earlier file's name, in a folder without archives", &all[2],
         [&] { ASSERT_EQ(::mkfifo((dst + "/Logo.bmp").c_str(), 0600), 0); },
         "al posto del file " + dst + "/Logo.bmp c'è un canale di comunicazione (FIFO)"},
        // The commands bring a new folder the program and the shipped files
        // too: the check prints them as the install does.
        {"a folder prepared for a new folder, holding a file seen nowhere else", &all[0],
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             writeText(stage + "/appunti.txt", "a user's notes");
         },
         "/.Kavelto.nuova/appunti.txt non è uguale a nessun originale"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        ASSERT_NO_FATAL_FAILURE(row.make());
        const std::string before = contents(tmp / "srv");
        const InstallRun update = installHere(w.request(dst), 0, 0);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(update.rc, 1);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_NE(update.failed.find(row.said), std::string::npos) << update.failed;
        const size_t cause = update.failed.find("Causa:");
        ASSERT_NE(cause, std::string::npos) << update.failed;
        EXPECT_NE(checked.failed.find(update.failed.substr(cause)), std::string::npos) << checked.failed << "\n"
                                                                                       << update.failed;
        ASSERT_EQ(adviceWays(checked), adviceWays(update)) << checked.failed << "\n" << update.failed;
        for (size_t way = 0; way < adviceWays(update); ++way)
            EXPECT_EQ(adviceCommands(checked, way), adviceCommands(update, way)) << "way " << way;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }
    removeAll(stage);
}

// The check before the build (--controlla) of an existing folder tries the
// disk when an update would bring files into it, and takes the folder on
// every disk, as the update does (on a disk without links the update moves
// files by copies). It leaves the folder as it was, whichever call fails or
// cuts it off.
TEST_F(InstallFaultsTest, TheCheckBeforeTheBuildTriesTheDisk) {
    const std::vector<Kind> all = kinds();
    const kv::install::InstallRequest check = w.request(dst, true);
    for (const Disk disk : kDisks)
        for (const Kind* kind : {&all[1], &all[2]}) {
            SCOPED_TRACE(std::string(kind->what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            const std::string before = contents(tmp / "srv");
            const InstallRun checked = installHere(check, 0, 0, disk);
            const InstallRun update = installHere(w.request(dst), 0, 0, disk);
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(update.rc, 0) << update.failed;
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            EXPECT_EQ(installHere(check, 0, 0, disk).rc, checked.rc);
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    // A folder that has all it needs takes an update of its program files on
    // any disk, and its check says so.
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    EXPECT_EQ(installHere(check, 0, 0, Disk::WithoutRenameFlagsOrLinks).rc, 0);
    EXPECT_EQ(installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks).rc, 0);

    // Every call failing in turn, and a cut before each: the folder is left as
    // it was (a trial folder left by a cut goes with the next check).
    Cutter cutter(check);
    for (const Disk disk : kDisks) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        const std::string before = contents(tmp / "srv");
        const InstallRun whole = installHere(check, 0, 0, disk);
        for (long n = 1;; ++n) {
            const InstallRun run = installHere(check, n, EIO, disk);
            SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
            if (run.failedCall.empty()) break;
            // Named with its cause, or refused as without it, and what it
            // could not remove said.
            if (run.rc != 0 && run.failed != whole.failed)
                EXPECT_NE(run.failed.find(kv::install::causeOf(EIO)), std::string::npos) << run.failed;
            if (contents(tmp / "srv") != before)
                EXPECT_NE(run.failed.find("che questa installazione aveva preparato e non è riuscita a eliminare"),
                          std::string::npos)
                    << run.failed;
            const InstallRun next = installHere(check, 0, 0, disk);
            EXPECT_EQ(next.rc, whole.rc) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
        for (long cut = 1;; ++cut) {
            SCOPED_TRACE("cut before call " + std::to_string(cut));
            if (!cutter.cut(cut, disk)) break;
            const InstallRun next = installHere(check, 0, 0, disk);
            EXPECT_EQ(next.rc, whole.rc) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    }
}

// A disk that refuses to give files their permissions (every chmod answered
// EPERM, as some disks prepared for other systems answer it) is named as such
// by the check before the build and by the install alike, never as a user
// who may not write: a new folder, an update that brings files, one that
// brings only the program files, on each kind of disk. Both refuse before
// anything is changed, with the same cause and what to do.
TEST_F(InstallFaultsTest, ADiskThatRefusesPermissionsIsNamedByTheCheckAndTheInstall) {
    const std::vector<Kind> all = kinds();
    const std::string cause = "\nCausa: " + kv::install::causeOf(kv::install::kPermissionsRefused) + ".";
    const auto run = [&](bool checkOnly, Disk disk, std::string* failed) {
        kv::install::sys::Faults faults = planOn(disk);
        faults.disk.push_back({"fchmod", EPERM});
        return installWith(w.request(dst, checkOnly), &faults, failed);
    };
    const struct {
        const char* what;
        const Kind* kind;
        std::function<void()> more;
    } rows[] = {
        {all[0].what, &all[0], [] {}},
        {all[1].what, &all[1], [] {}},
        {all[2].what, &all[2], [] {}},
        {"an update that brings nothing but the program files", &all[2],
         [&] {
             writeFiles(dst, {{"Clienti.pro", "the workshop's customers"}, {"unins000.dll", "a password"}});
         }},
    };
    for (const Disk disk : kDisks)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
            ASSERT_NO_FATAL_FAILURE(row.more());
            const std::string before = contents(tmp / "srv");
            std::string checked, installed;
            EXPECT_EQ(run(true, disk, &checked), 1);
            EXPECT_EQ(contents(tmp / "srv"), before);
            EXPECT_EQ(run(false, disk, &installed), 1);
            EXPECT_EQ(contents(tmp / "srv"), before);
            const size_t at = installed.find("\nCausa:");
            ASSERT_NE(at, std::string::npos) << installed;
            EXPECT_NE(checked.find(installed.substr(at)), std::string::npos) << checked << "\n" << installed;
            EXPECT_NE(installed.find(cause), std::string::npos) << installed;
            EXPECT_EQ(installed.find(kv::install::causeOf(EPERM)), std::string::npos) << installed;
            // An existing folder goes whole to a disk that keeps permissions.
            EXPECT_EQ(installed.find("cp -a -T -- ") != std::string::npos, row.kind != &all[0]) << installed;
        }
}

}  // namespace
}  // namespace kvinstall
