// The plan for the earlier version's files (earlier_plan.h) as the install,
// the check before the build and the by-hand advice read it, where an
// interrupted install left its work: what the earlier program added to the
// build folder after the cut still comes in, the check says what the install
// will say, a list left behind by a run that ended done never turns against
// the workshop's later saves, and a link left where an earlier file was
// brings the file it leads to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "install/sys.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The number of the first call of an install of `request` (as `fresh` makes
// the folder, with `make`) that is `call` about `name`; 0 where it makes none.
long callNumber(const std::function<void()>& make, const kv::install::InstallRequest& request, const char* call,
                const std::string& name) {
    make();
    CallLog log;
    log.start();
    const InstallRun run = installHere(request, 0, 0);
    CallLog::stop();
    EXPECT_EQ(run.rc, 0) << run.failed;
    const size_t at = log.find(0, [&](const CallLog::Call& c) { return c.call == call && c.name == name; });
    return at == log.calls.size() ? 0 : long(at + 1);
}

// A file the workshop saved in the program folder later: its time set after
// everything the install wrote (as a save made once the program runs).
void savedLater(const std::string& path, const std::string& bytes) {
    writeText(path, bytes);
    const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
}

// An install cut off at each step after which its work is whole (a new
// folder prepared with its list, that folder put in place with its list, an
// update's copy with its list, that copy moved in with the next run cut off
// just after), then the earlier program adds a new year's work cards and a
// first invoice archive to the build folder: the series of runs ends with them
// in the program folder, and the check before each run says what it will do.
TEST_F(InstallFaultsTest, WhatTheEarlierProgramAddsAfterACutComesInWithTheSeriesOfRuns) {
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        const Kind* kind;
        std::vector<const char*> cuts;  // each run cut at this step, in turn
    } rows[] = {
        {"a new folder prepared whole", &all[0], {"stage whole"}},
        {"a new folder put in place with its list", &all[0], {"renamed"}},
        {"an update's copy whole", &all[2], {"copy whole"}},
        {"an update's copy whole, then moved in by a run cut off", &all[2], {"copy whole", "completed"}},
    };
    const Files added = {{"2027.lav", "work cards of 2027"}, {"Fatture.sdi", "the first invoices"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        for (const char* step : row.cuts) {
            Child cut;
            cut.killAt = step;
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL) << step;
        }
        ASSERT_NO_FATAL_FAILURE(writeFiles(w.build, added));
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.rc, 0) << checked.failed;
        const InstallRun next = installHere(w.request(dst), 0, 0);
        ASSERT_EQ(next.rc, 0) << next.failed;
        for (const auto& [path, bytes] : added) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        for (const auto& [path, bytes] : earlierIn(w.build)) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
        for (const auto& [path, bytes] : added) removeAll(w.build + "/" + path);
    }
}

// An earlier version's whole copy (".archivi.pronti") in a folder that never
// held the program, whose archive the earlier program saved anew in the
// build folder since: the check before the build refuses it as the install
// does, with the same words, before anything is moved.
TEST_F(InstallFaultsTest, TheCheckRefusesAnEarlierVersionsCopyAsTheInstallDoes) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
    ASSERT_NO_FATAL_FAILURE(makeFolder(dst));
    const std::string ready = dst + "/.archivi.pronti";
    ASSERT_NO_FATAL_FAILURE(writeFiles(ready, {{"Clienti.pro", readText(w.build + "/Clienti.pro")}}));
    ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Clienti.pro", "customers saved again by the earlier program"));
    const std::string before = contents(tmp / "srv");
    const InstallRun checked = installHere(w.request(dst, true), 0, 0);
    const InstallRun run = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(checked.rc, 1);
    EXPECT_EQ(run.rc, 1);
    EXPECT_EQ(checked.failed, run.failed);
    EXPECT_NE(run.failed.find(ready + "/Clienti.pro"), std::string::npos) << run.failed;
    EXPECT_EQ(contents(tmp / "srv"), before);
    ASSERT_TRUE(followCommands(run));
    const InstallRun next = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers saved again by the earlier program");
}

// A run that ended done but could not remove the list of what it brought
// (the new folder's, at its top; an update's copy, which then holds its list
// alone) warns that the next run removes it. The workshop then works, and
// saves its customers: the next run keeps them and removes the list, with no
// word of choosing between them and the build folder's older ones. Where the
// build folder's file was saved anew instead, the run refuses, and says which
// file not to touch: never that the copy holds files of the workshop's that
// are not yet in the folder.
TEST_F(InstallFaultsTest, AListLeftByARunThatEndedDoneNeverTurnsAgainstTheWorkshop) {
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        const Kind* kind;
        std::string list;  // the list whose removal fails once
    } rows[] = {
        {"a new folder", &all[0], dst + "/.copia-completa"},
        {"an update of a folder without archives", &all[2], dst + "/.archivi.copia/.copia-completa"},
    };
    for (const auto& row : rows)
        for (const bool savedInFolder : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (savedInFolder ? ", the workshop's customers saved"
                                                                : ", the build folder's customers saved anew"));
            const long unlink = callNumber([&] { fresh(*row.kind); }, w.request(dst), "unlinkat", ".copia-completa");
            ASSERT_GT(unlink, 0);
            ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
            const InstallRun first = installHere(w.request(dst), unlink, EIO);
            ASSERT_EQ(first.rc, 0) << first.failed;
            EXPECT_NE((first.warned + first.failed).find("lo elimina il prossimo avvio"), std::string::npos)
                << first.warned << first.failed;
            ASSERT_NE(readText(row.list), "<missing>");
            const std::string customers = readText(w.build + "/Clienti.pro");
            if (savedInFolder) {
                ASSERT_NO_FATAL_FAILURE(savedLater(dst + "/Clienti.pro", "customers the workshop saved"));
                const InstallRun checked = installHere(w.request(dst, true), 0, 0);
                EXPECT_EQ(checked.rc, 0) << checked.failed;
                const InstallRun next = installHere(w.request(dst), 0, 0);
                EXPECT_EQ(next.rc, 0) << next.failed;
                EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers the workshop saved");
                EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
                EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare"), "<missing>");
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(
                writeText(w.build + "/Clienti.pro", "customers saved again by the earlier program"));
            const InstallRun next = installHere(w.request(dst), 0, 0);
            EXPECT_EQ(next.rc, 1) << next.done;
            EXPECT_EQ(next.failed.find("contiene file dell'officina che non sono ancora nella cartella"),
                      std::string::npos)
                << next.failed;
            ASSERT_TRUE(followCommands(next));
            const InstallRun after = installHere(w.request(dst), 0, 0);
            EXPECT_EQ(after.rc, 0) << after.failed;
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers saved again by the earlier program");
            EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
            removeAll(tmp / "srv/Kavelto-da-controllare");
            ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Clienti.pro", customers));
        }
}

// An update cut off before its copy got its list; the user then moves the
// build folder's logo elsewhere and leaves a link to it in its place. The
// copy is kept, and the advice puts the logo's bytes into the program folder
// by a command (the copy's file, which holds them), and sets the link aside
// out of the build folder: the next run ends done with the logo in place.
TEST_F(InstallFaultsTest, ALinkLeftWhereAnEarlierFileWasBringsTheFileItLeadsTo) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    Child cut;
    cut.killAt = "verified";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    ASSERT_NE(readText(dst + "/.archivi.copia/Logo.bmp"), "<missing>");
    const std::string logo = readText(w.build + "/Logo.bmp");
    const std::string moved = tmp / "altrove/Logo.bmp";
    ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "altrove"));
    ASSERT_EQ(::rename((w.build + "/Logo.bmp").c_str(), moved.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(makeLink(moved, w.build + "/Logo.bmp"));
    const InstallRun checked = installHere(w.request(dst, true), 0, 0);
    const InstallRun run = installHere(w.request(dst), 0, 0);
    ASSERT_EQ(run.rc, 1) << run.done;
    EXPECT_EQ(checked.failed, run.failed);
    ASSERT_TRUE(followCommands(run));
    const InstallRun next = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(readText(dst + "/Logo.bmp"), logo);
    EXPECT_EQ(readText(moved), logo);
    struct stat st {};
    EXPECT_NE(::lstat((w.build + "/Logo.bmp").c_str(), &st), 0) << "the link is still in the build folder";
    removeAll(tmp / "srv/Kavelto-da-controllare");
    removeAll(w.build + "/Logo.bmp");
    ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Logo.bmp", logo));
}

// As an ordinary user, root's file in a folder this user's interrupted install
// prepared beside the program folder's place (which this user can write): the
// advice has this user give it another name beside that folder, by one rename
// of its own, never an administrator's command nor a move into this user's
// aside folder; followed, the next run ends done, root's file kept as it was,
// root's.
TEST_F(InstallFaultsTest, AnotherUsersFileInThisUsersPreparedFolderGoesAsideOutOfThisUsersReach) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made.";
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[0], 0755));
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    for (const auto& [path, bytes] : earlierIn(w.build))
        giveAllToNobody(w.build + "/" + path.substr(0, path.find('/')));
    ASSERT_NO_FATAL_FAILURE(writeText(stage + "/Clienti.pro", readText(w.build + "/Clienti.pro")));
    giveAllToNobody(tmp / "srv");
    ASSERT_NO_FATAL_FAILURE(writeText(stage + "/Appunti.txt", "root's notes"));  // root's, as it was made
    Child nobody;
    nobody.asNobody = true;
    const Outcome checked = runInstall(w.request(dst, true), nobody);
    const Outcome out = runInstall(w.request(dst), nobody);
    ASSERT_EQ(out.rc, 1) << out.said;
    EXPECT_EQ(checked.failed, out.failed);
    const std::string notes = stage + "/Appunti.txt";
    EXPECT_NE(out.failed.find("  mv -n -T -- '" + notes + "' '" + tmp / "srv/Appunti.txt.da-controllare'"),
              std::string::npos)
        << out.failed;
    EXPECT_EQ(out.failed.find("sudo"), std::string::npos) << out.failed;
    EXPECT_GT(typeAsNobody(out, 0), 0);
    const Outcome again = runInstall(w.request(dst), nobody);
    EXPECT_EQ(again.rc, 0) << again.failed;
    EXPECT_EQ(readText(tmp / "srv/Appunti.txt.da-controllare"), "root's notes");
    struct stat st {};
    ASSERT_EQ(::lstat((tmp / "srv/Appunti.txt.da-controllare").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
}

}  // namespace
}  // namespace kvinstall
