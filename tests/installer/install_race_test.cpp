// An install cut off at any of its steps (a power cut, a kill) leaves what the
// next one removes or completes; another user who plants links and folders at
// the program folder's name, at its temporary name and on its path while
// installs run never gets a file of the install, and every install ends whole
// or refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "install_support.h"

namespace kvinstall {
namespace {

class InstallRaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    std::string earlierBuild() {
        const std::string b = tmp / "old/build";
        writeFiles(b, {{"kavelto", "new program"},
                       {"kavelto_sound.so", "new player"},
                       {"Guida.pdf", "new manual"},
                       {"Clienti.pro", "customers of years"},
                       {"Kavelto.ini", "settings"},
                       {"Documenti_Allegati/a.pdf", "an attachment"},
                       {"CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + w.clone + "\n"}});
        return b;
    }

    TempFolder tmp;
    Workshop w{tmp / "work"};
};

// Each step of an install, cut there: the next install ends the work whole, and
// leaves nothing temporary beside or inside the folder. Both kinds of folder:
// a new one, and an existing empty one, which get the earlier archives.
TEST_F(InstallRaceTest, AnInstallCutOffAtAnyStepIsCompletedByTheNext) {
    const std::string build = earlierBuild();
    for (bool existing : {false, true}) {
        const std::string dst = tmp / "srv/Officina";
        removeAll(tmp / "srv");
        makeFolder(tmp / "srv");
        if (existing) makeFolder(dst);
        kv::install::InstallRequest request = w.request(dst);
        request.build = build;
        const Outcome whole = runInstall(request);
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        const std::string done = listing(tmp / "srv");
        ASSERT_GT(whole.steps.size(), 5u);
        for (const std::string& step : whole.steps) {
            SCOPED_TRACE(std::string(existing ? "existing folder, " : "new folder, ") + "cut at " + step);
            removeAll(tmp / "srv");
            makeFolder(tmp / "srv");
            if (existing) makeFolder(dst);
            Child cut;
            cut.killAt = step;
            const Outcome killed = runInstall(request, cut);
            EXPECT_EQ(killed.signal, SIGKILL);
            const Outcome next = runInstall(request);
            ASSERT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(listing(tmp / "srv"), done);
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
        }
    }
}

// Another user (nobody) plants, in a loop, a link to a folder of its own or a
// folder of its own at the program folder's name, at its temporary name and at
// a folder of its path, in a sticky shared folder (/tmp's kind), and takes it
// away again, while installs run. No file of an install ever lands in that
// user's folders (a folder it plants is removed empty, or the planter says
// so), and every install ends whole, its folder this user's, or refused.
TEST_F(InstallRaceTest, APlantedLinkOrFolderNeverGetsTheInstallsFiles) {
    if (!root()) GTEST_SKIP() << "Not root: no other user can plant links and folders.";
    makeFolder(tmp / "shared", 01777);
    makeFolder(tmp / "theirs");
    giveTo(tmp / "theirs", kNobody, kNobodyGroup);
    // Two program folders: one in a folder of its path that the planter may
    // put in first (area), one right in the shared folder, whose name and
    // temporary name the planter may take.
    const std::string area = tmp / "shared/area";
    const std::string deep = area + "/KavTest";
    const std::string flatDst = tmp / "shared/KavTest";

    // The planter: a child that becomes nobody and plants and removes, without
    // pause, until it is told to stop; it reports a planted folder it could not
    // remove because something was put into it, or a file in its own folder.
    int report[2];
    int stop[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t planter = ::fork();
    ASSERT_GE(planter, 0);
    if (planter == 0) {
        ::close(report[0]);
        ::close(stop[1]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(97);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        const std::string places[] = {area, flatDst, tmp / "shared/.KavTest.nuova", area};
        std::mt19937 random(12345);
        for (;;) {
            char b;
            if (::read(stop[0], &b, 1) == 0) break;
            const std::string& place = places[random() % 4];
            if (random() % 2) {
                if (::symlink((tmp / "theirs").c_str(), place.c_str()) == 0) {
                    for (int i = int(random() % 64); i > 0; --i) ::sched_yield();
                    ::unlink(place.c_str());
                }
            } else if (::mkdir(place.c_str(), 0777) == 0) {
                for (int i = int(random() % 64); i > 0; --i) ::sched_yield();
                if (::rmdir(place.c_str()) != 0 && errno == ENOTEMPTY) {
                    const std::string said = "written into a planted folder: " + place + "\n";
                    ::write(report[1], said.data(), said.size());
                    ::_exit(1);
                }
            }
            if (listing(tmp / "theirs") != "") {
                const std::string said = "written into the planter's own folder\n";
                ::write(report[1], said.data(), said.size());
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(stop[0]);

    int whole = 0;
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string dst = round % 2 ? deep : flatDst;
        if (round % 4 < 2) {  // a new folder again, now and then
            struct stat st {};
            for (const std::string& mine : {area, flatDst})
                if (::lstat(mine.c_str(), &st) == 0 && st.st_uid == 0) removeAll(mine);
        }
        const Outcome out = runInstall(w.request(dst));
        if (out.rc == 0) {
            ++whole;
            // Whole, and where it was asked for: this user's folders, no link.
            struct stat st {};
            if (dst == deep) {
                ASSERT_EQ(::lstat(area.c_str(), &st), 0);
                EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == 0);
            }
            ASSERT_EQ(::lstat(dst.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == 0);
            EXPECT_EQ(readText(dst + "/kavelto"), "new program");
            EXPECT_EQ(readText(dst + "/unins000.dll"), "shipped password file");
        } else {
            ++refused;
            EXPECT_EQ(out.rc, 1) << "signal " << out.signal;
            EXPECT_NE(out.failed, "");
            // Refused: nothing half made at the folder's place.
            struct stat st {};
            if (::lstat(dst.c_str(), &st) == 0 && st.st_uid == 0 && S_ISDIR(st.st_mode))
                EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        }
    }
    ::close(stop[1]);
    int status = 0;
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    ::close(report[0]);
    ASSERT_EQ(::waitpid(planter, &status, 0), planter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(listing(tmp / "theirs"), "");
    EXPECT_GT(whole, 0);
    std::cout << "Installs whole: " << whole << ", refused: " << refused << std::endl;
}

// The same, at the very moments that matter, each made to happen: another
// user's folder or link put at a folder of the path just after the check, at
// the temporary name just after the lock, at the program folder's name while
// the new folder is filled. Each is named and left as it was, and nothing of
// the install goes into it or through it.
TEST_F(InstallRaceTest, WhatIsPlantedAtTheMomentsThatMatterIsNeverUsed) {
    if (!root()) GTEST_SKIP() << "Not root: no other user can plant links and folders.";
    makeFolder(tmp / "shared", 01777);
    makeFolder(tmp / "theirs");
    giveTo(tmp / "theirs", kNobody, kNobodyGroup);
    struct Row {
        const char* what;
        std::string target;
        std::string step;
        std::string place;
        bool link;
        std::string said;
    };
    const std::vector<Row> rows = {
        {"a folder of the path, after the check", tmp / "shared/area/Kav", "checked", tmp / "shared/area", false,
         "comparso"},
        {"a link at a folder of the path, after the check", tmp / "shared/area/Kav", "checked", tmp / "shared/area",
         true, "comparso"},
        {"a folder at the temporary name, after the lock", tmp / "shared/Kav", "locked", tmp / "shared/.Kav.nuova",
         false, "che appartiene all'utente nobody"},
        {"a link at the temporary name, after the lock", tmp / "shared/Kav", "locked", tmp / "shared/.Kav.nuova", true,
         "il collegamento " + tmp / "shared/.Kav.nuova" + ", che appartiene all'utente nobody"},
        {"a folder at its name while it is filled", tmp / "shared/Kav", "staged", tmp / "shared/Kav", false,
         "comparso"},
        {"a link at its name while it is filled", tmp / "shared/Kav", "staged", tmp / "shared/Kav", true, "comparso"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string place = row.place;
        const bool link = row.link;
        const std::string theirs = tmp / "theirs";
        Child child;
        child.atStep = [&, place, link, theirs](const std::string& step) {
            if (step != row.step) return;
            asNobody([&] {
                if (link)
                    ::symlink(theirs.c_str(), place.c_str());
                else
                    ::mkdir(place.c_str(), 0777);
            });
        };
        const Outcome out = runInstall(w.request(row.target), child);
        EXPECT_EQ(out.rc, 1) << out.said;
        EXPECT_NE(out.failed.find(row.said), std::string::npos) << out.failed;
        EXPECT_EQ(listing(tmp / "theirs"), "");
        struct stat st {};
        ASSERT_EQ(::lstat(place.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        if (!link) EXPECT_EQ(listing(place), "");
        const std::string left = "\n" + listing(tmp / "shared");
        EXPECT_EQ(left.find("\nf "), std::string::npos) << left;
        asNobody([&] {
            if (link)
                ::unlink(place.c_str());
            else
                ::rmdir(place.c_str());
        });
        removeAll(tmp / "shared/area");
        removeAll(tmp / "shared/Kav");
    }
}

// What the install checked is what it works in, found again by no name: a
// program folder moved away, and another put at its name, once it was checked
// under the lock; a folder of its path that the install made, swapped for a
// link to another folder before it was opened. Nothing of the install goes
// into what stands there instead. (Any user: the swaps are the user's own.)
TEST_F(InstallRaceTest, AFolderSwappedAfterItWasCheckedIsNeverUsed) {
    const std::string elsewhere = tmp / "altrove";
    makeFolder(elsewhere);
    struct Row {
        const char* what;
        std::string target;
        std::string step;
        std::function<void()> swap;
        std::string untouched;  // must stay empty
    };
    const std::vector<Row> rows = {
        {"the program folder, checked again under the lock", tmp / "sw/Kavelto", "rechecked",
         [this] {
             if (::rename((tmp / "sw/Kavelto").c_str(), (tmp / "sw/Kavelto.spostata").c_str()) != 0 ||
                 ::mkdir((tmp / "sw/Kavelto").c_str(), 0755) != 0)
                 ::_exit(94);
         },
         tmp / "sw/Kavelto"},
        {"a folder of its path, made by the install", tmp / "sw2/nuova/Kavelto", "made nuova",
         [this, elsewhere] {
             if (::rmdir((tmp / "sw2/nuova").c_str()) != 0 ||
                 ::symlink(elsewhere.c_str(), (tmp / "sw2/nuova").c_str()) != 0)
                 ::_exit(94);
         },
         elsewhere},
    };
    writeText(tmp / "sw/Kavelto/Clienti.pro", "the workshop's customers");
    makeFolder(tmp / "sw2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Child child;
        const std::string at = row.step;
        const auto swap = row.swap;
        child.atStep = [at, swap](const std::string& step) {
            if (step == at) swap();
        };
        const Outcome out = runInstall(w.request(row.target), child);
        ASSERT_NE(std::find(out.steps.begin(), out.steps.end(), row.step), out.steps.end()) << out.failed;
        EXPECT_TRUE(out.rc == 0 || out.rc == 1) << "signal " << out.signal;
        EXPECT_EQ(listing(row.untouched), "") << out.failed;
    }
    // The folder moved away got the install: it is the one that was checked.
    EXPECT_EQ(readText(tmp / "sw/Kavelto.spostata/Clienti.pro"), "the workshop's customers");
}

}  // namespace
}  // namespace kvinstall
