// The check before the build (--controlla: checkDisk for an existing folder,
// checkFresh for a new one): it refuses what the install would refuse before
// it copies anything, for the same cause, and tries the disk where an update
// would bring files into the folder; it changes nothing, whichever call fails
// or cuts it off.
#include <gtest/gtest.h>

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
        {"an attachments folder that holds files, in a folder without archives", &all[3], [] {},
         "/Documenti_Allegati contiene già dei file"},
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
        EXPECT_NE(checked.failed.find(update.failed.substr(cause)), std::string::npos)
            << checked.failed << "\n" << update.failed;
        ASSERT_EQ(adviceWays(checked.failed), adviceWays(update.failed)) << checked.failed << "\n" << update.failed;
        for (size_t way = 0; way < adviceWays(update.failed); ++way)
            EXPECT_EQ(adviceCommands(checked.failed, way), adviceCommands(update.failed, way)) << "way " << way;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }
    removeAll(stage);
}

// The check before the build (--controlla) of an existing folder tries the
// disk when an update would bring files into it: on a disk that can take
// none, it refuses at once, as the update would after the build; elsewhere,
// and where nothing is to come in, it takes the folder. It leaves the folder
// as it was, whichever call fails or cuts it off.
TEST_F(InstallFaultsTest, TheCheckBeforeTheBuildTriesTheDisk) {
    const std::vector<Kind> all = kinds();
    const kv::install::InstallRequest check = w.request(dst, true);
    const std::string cause = kv::install::causeOf(kv::install::kNoMoveWithoutReplace);
    for (const Disk disk : kDisks)
        for (const Kind* kind : {&all[1], &all[2]}) {
            SCOPED_TRACE(std::string(kind->what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            const std::string before = contents(tmp / "srv");
            const InstallRun checked = installHere(check, 0, 0, disk);
            const InstallRun update = installHere(w.request(dst), 0, 0, disk);
            EXPECT_EQ(checked.rc, update.rc) << checked.failed << update.failed;
            EXPECT_EQ(checked.failed.find(cause) != std::string::npos, disk == Disk::WithoutRenameFlagsOrLinks)
                << checked.failed;
            if (checked.rc != 0) EXPECT_NE(checked.failed.find("cp -a"), std::string::npos) << checked.failed;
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

}  // namespace
}  // namespace kvinstall
