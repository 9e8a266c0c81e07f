// How an install ends: done only once the system confirmed what it wrote (a
// failed last sync leaves it not confirmed, and the run that repeats it
// confirms it), and only where the program folder is still at its path.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "install/installer.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// A first install whose last sync failed (that of the folder that holds the
// new program folder, which confirms the folder's name) ends not confirmed;
// the run that repeats it finds the folder there, and updates it: it confirms
// that name too, and ends done only once the system confirmed it.
TEST_F(InstallFaultsTest, ARepeatedInstallConfirmsWhatTheFailedSyncLeft) {
    const std::vector<Kind> all = kinds();
    const std::string holder = tmp / "srv";
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        CallLog log;
        log.start();
        ASSERT_EQ(installHere(w.request(dst), 0, 0, disk).rc, 0);
        CallLog::stop();
        const std::string done = contents(holder);
        size_t lastSync = log.calls.size();
        for (size_t i = 0; i < log.calls.size(); ++i)
            if (log.calls[i].call == "fsync") lastSync = i;
        ASSERT_LT(lastSync, log.calls.size());
        ASSERT_EQ(log.calls[lastSync].name, holder);
        const std::string lastSyncIs = log.calls[lastSync].what;

        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        const InstallRun unconfirmed = installFailing(w.request(dst), lastSyncIs, EIO, disk);
        ASSERT_EQ(unconfirmed.rc, kv::install::kNotConfirmed) << unconfirmed.failed;
        log.start();
        const InstallRun repeat = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        EXPECT_EQ(repeat.rc, 0) << repeat.failed << repeat.warned;
        EXPECT_EQ(contents(holder), done);
        const size_t synced =
            log.find(0, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == holder; });
        ASSERT_LT(synced, log.calls.size()) << "the folder that holds the program folder is never synced";

        // Its failure is the repeat's: not confirmed.
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        ASSERT_EQ(installFailing(w.request(dst), lastSyncIs, EIO, disk).rc, kv::install::kNotConfirmed);
        const InstallRun again = installFailing(w.request(dst), log.calls[synced].what, EIO, disk);
        EXPECT_EQ(again.rc, kv::install::kNotConfirmed) << again.failed;
        EXPECT_NE(again.warned.find(kv::install::causeOf(EIO)), std::string::npos) << again.warned;
    }
}

// A program folder renamed or moved while the install works in it (or another
// folder put at its name) holds the new program, but the folder its path names
// does not: the install says so, and does not end done, so that no program is
// started from the path.
TEST_F(InstallFaultsTest, AProgramFolderRenamedDuringTheInstallIsNotTakenForInPlace) {
    const std::vector<Kind> all = kinds();
    const std::string away = tmp / "srv/Kavelto-rinominata";
    const struct {
        const char* what;
        const Kind* kind;
        const char* at;  // the step after which the folder is renamed
        bool another;    // another folder put at its name
    } cases[] = {
        {"an update, renamed", &all[1], "replaced Guida.pdf", false},
        {"an update, renamed and another folder made at its name", &all[1], "replaced Guida.pdf", true},
        {"a new folder, renamed", &all[0], "renamed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*c.kind));
        removeAll(away);
        bool renamed = false;
        kv::install::installStep = [&](const std::string& step) {
            if (step != c.at || renamed) return;
            renamed = ::rename(dst.c_str(), away.c_str()) == 0;
            if (c.another) ASSERT_NO_FATAL_FAILURE(makeFolder(dst));
        };
        const InstallRun run = installHere(w.request(dst), 0, 0);
        kv::install::installStep = nullptr;
        ASSERT_TRUE(renamed);
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.done, "");
        EXPECT_NE(run.failed.find("la cartella " + dst + " è stata rinominata o spostata: ora a quel nome " +
                                  (c.another ? "c'è un'altra cartella" : "non c'è nulla")),
                  std::string::npos)
            << run.failed;
        EXPECT_EQ(readText(away + "/kavelto"), readText(w.build + "/kavelto"));
    }
    removeAll(away);
}

}  // namespace
}  // namespace kvinstall
