// What an install or a check cut off left at the install's other names
// (left_places.cpp): the folder a new folder is prepared in beside its place,
// and its list, which comes in with the folder; the folder the check before
// the build tries the disk in; the program files' temporary names and the
// copies' names. A prepared folder that its list proves whole is finished;
// what an install of this user's left there goes; anything else is named and
// left, by the check before the build as by the install. A look there that
// fails is told as such, never as a removal that failed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// A whole prepared folder whose file was written over in place, at its size
// and with its time of last write put back, is not the folder its list
// proves: its bytes are compared with the build folder's original, which it
// no longer holds. Not finished, by the check and the install alike; the
// advice, run as printed, brings the original in, and the next run finishes
// the folder with it, the changed file kept aside.
TEST_F(InstallFaultsTest, APreparedFileWrittenOverAtItsSizeIsNotTakenForWhole) {
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    removeAll(dst);
    Child cut;
    cut.killAt = "stage whole";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    const std::string file = stage + "/Clienti.pro";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string original = readText(file);
    std::string other = original;
    other[0] = other[0] == 'X' ? 'Y' : 'X';
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), ssize_t(other.size()));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }
    const InstallRun checked = installHere(w.request(dst, true), 0, 0);
    const InstallRun run = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(checked.rc, 1);
    ASSERT_EQ(run.rc, 1) << run.done;
    EXPECT_EQ(checked.failed, run.failed);
    EXPECT_EQ(checked.said.find("è completa: l'installazione la metterà"), std::string::npos) << checked.said;
    EXPECT_NE(run.failed.find(file + " e " + w.build + "/Clienti.pro"), std::string::npos) << run.failed;
    EXPECT_EQ(readText(dst), "<missing>");
    ASSERT_TRUE(followCommands(run));
    const InstallRun next = installHere(w.request(dst), 0, 0);
    ASSERT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(readText(dst + "/Clienti.pro"), original);
    EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/Kavelto.nuova/Clienti.pro"), other);
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// A new folder prepared beside its place is finished as whole only where it
// holds what its list names, all of it this user's, and nothing more. A first
// install cut once its folder was whole, then one change: a file of its list
// taken out or cut short, a file added, a file given to another user, its list made
// something that cannot be read as whole. The folder is not finished as whole,
// nor said whole by the check before the build; the install ends done, or
// refused, and its advice followed as printed, the next run ends done with
// every earlier file of the build folder in the program folder, and nothing of
// another user's in it.
TEST_F(InstallFaultsTest, APreparedFolderChangedOnceWholeIsNotFinishedAsWhole) {
    const std::vector<Kind> all = kinds();
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const std::string list = stage + "/.copia-completa";
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string whole = "è completa";
    struct Row {
        const char* what;
        std::function<void()> change;
        bool finished = false;       // still whole: finished
        const char* kept = nullptr;  // bytes of a file of the user's, kept in the program folder or set aside
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"nothing changed", [] {}, true},
        {"a file of its list taken out", [&] { removeAll(stage + "/Clienti.pro"); }},
        {"a file of a folder of its list taken out", [&] { removeAll(stage + "/Documenti_Allegati/2026/b.pdf"); }},
        {"a file of its list cut short, its first bytes the earlier one's",
         [&] { writeText(stage + "/Clienti.pro", "customers"); }},
        {"a file added", [&] { writeText(stage + "/appunti.txt", "a user's notes"); }, false, "a user's notes"},
        {"a file of its list given to another user", [&] { giveTo(stage + "/Kavelto.ini", kNobody, kNobodyGroup); },
         false, nullptr, true},
        {"its list replaced by a folder",
         [&] {
             removeAll(list);
             makeFolder(list);
         }},
        {"its list cut short",
         [&] {
             const std::string text = readText(list);
             writeText(list, text.substr(0, text.size() / 2));
         }},
    };
    RowsNeedingRoot notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(aside);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        Child cut;
        cut.killAt = "stage whole";
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NE(readText(list), "<missing>");
        ASSERT_NO_FATAL_FAILURE(row.change());
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.said.find(whole) != std::string::npos, row.finished) << checked.said << checked.failed;
        InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.said.find(whole) != std::string::npos, row.finished) << next.said << next.failed;
        for (int round = 0; next.rc == 1 && round < 3; ++round) {
            ASSERT_TRUE(followCommands(next));
            next = installHere(w.request(dst), 0, 0);
        }
        EXPECT_EQ(next.rc, 0) << next.failed;
        for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        std::string foreign;
        std::istringstream files(listing(dst));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = dst + "/" + line.substr(2);
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) foreign += path + "\n";
        }
        EXPECT_EQ(foreign, "");
        EXPECT_EQ(readText(stage), "<missing>");
        if (row.kept)
            EXPECT_NE((contents(dst) + contents(aside)).find("[" + std::string(row.kept) + "]"), std::string::npos)
                << contents(dst) << contents(aside);
    }
    removeAll(aside);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands where a new folder's install looks before it copies anything:
// among the earlier version's files in the build folder, and at the name the
// new folder is prepared under (".Kavelto.nuova", beside its place). The
// check before the build refuses it as the install does, for the same cause,
// and neither changes anything; only a folder of this user's that holds
// nothing but copies of the originals (one cut short included) is what an
// install cut off left, and goes.
TEST_F(InstallFaultsTest, WhatANewFolderIsPreparedBesideIsLookedAtByTheCheckAsByTheInstall) {
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;  // null: what is there goes, and the install ends done
        bool needsRoot = false;
    } rows[] = {
        {"a link among the earlier version's files",
         [&] {
             removeAll(w.build + "/Logo.bmp");
             makeLink("Kavelto.ini", w.build + "/Logo.bmp");
         },
         "/build/Logo.bmp è un collegamento, non un file né una cartella"},
        {"a FIFO among the earlier version's files",
         [&] {
             removeAll(w.build + "/Logo.bmp");
             ASSERT_EQ(::mkfifo((w.build + "/Logo.bmp").c_str(), 0600), 0);
         },
         "/build/Logo.bmp è un canale di comunicazione (FIFO), non un file né una cartella"},
        {"a user's file at the name", [&] { writeText(stage, "a user's notes"); },
         "c'è un file, @, che nessuna installazione vi ha messo"},
        {"a link at the name", [&] { makeLink(w.build, stage); }, "c'è un collegamento, @, che nessuna installazione"},
        {"a FIFO at the name", [&] { ASSERT_EQ(::mkfifo(stage.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO), @, che nessuna installazione"},
        {"a socket at the name", [&] { makeSocket(stage); },
         "c'è un canale di comunicazione (socket), @, che nessuna installazione"},
        {"a user's folder holding a file seen nowhere else", [&] { writeText(stage + "/appunti.txt", "notes"); },
         "@/appunti.txt non è uguale a nessun originale"},
        {"a copy cut short of an archive, with a file seen nowhere else",
         [&] {
             writeText(stage + "/Clienti.pro", "customers");
             writeText(stage + "/Documenti_Allegati/appunti.txt", "notes");
         },
         "@/Documenti_Allegati/appunti.txt non è uguale a nessun originale"},
        {"a copy an install cut off left, its last file cut short",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             writeText(stage + "/Avviso.mp3", "shipped sound");
             writeText(stage + "/kavelto", "an older program");
             writeText(stage + "/Documenti_Allegati/a.pdf", "an att");
         },
         nullptr},
        {"another user's folder at the name",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             giveAllToNobody(stage);
         },
         "c'è la cartella @, che appartiene all'utente ", true},
        {"another user's file at the name",
         [&] {
             writeText(stage, "nobody's notes");
             giveAllToNobody(stage);
         },
         "c'è il file @, che appartiene all'utente ", true},
        {"a user's folder holding another user's file",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             giveAllToNobody(stage + "/Clienti.pro");
         },
         "@/Clienti.pro appartiene all'utente ", true},
    };
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    RowsNeedingRoot notRun;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(dst);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(row.make());
        std::string said = row.said ? row.said : "";
        for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, stage);
        const std::string before = contents(tmp / "srv") + contents(w.build);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before) << "the check changed something";
        const InstallRun run = installHere(w.request(dst), 0, 0);
        if (!row.said) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(dst + "/Documenti_Allegati/a.pdf"), "an attachment");
            EXPECT_EQ(readText(stage), "<missing>");
            continue;
        }
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find(said), std::string::npos) << run.failed;
        EXPECT_NE(checked.failed.find(said), std::string::npos) << checked.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before);
        removeAll(stage);
        removeAll(w.build + "/Logo.bmp");  // a FIFO, a link
        writeFiles(w.build, {earlier.begin(), earlier.end()});
    }
    // Beside a folder that exists, what an install cut off left there goes as
    // well, where it holds nothing but copies; one that holds a file seen
    // nowhere else stops the update, by the check as by the install, until it
    // is moved aside as told.
    const std::vector<Kind> all = kinds();
    for (const bool seenElsewhere : {true, false}) {
        SCOPED_TRACE(seenElsewhere ? "an update, beside it a copy cut off"
                                   : "an update, beside it a file of someone's");
        ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
        writeText(stage + "/Clienti.pro", "customers");
        if (!seenElsewhere) writeText(stage + "/appunti.txt", "notes");
        const std::string before = contents(tmp / "srv");
        for (const bool checkOnly : {true, false}) {
            const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
            EXPECT_EQ(run.rc, seenElsewhere ? 0 : 1) << run.failed;
            if (seenElsewhere) continue;
            EXPECT_NE(run.failed.find(stage + "/appunti.txt non è uguale a nessun originale"), std::string::npos)
                << run.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
            if (!checkOnly) ASSERT_TRUE(followCommands(run));
        }
        EXPECT_EQ(readText(stage), "<missing>");
        EXPECT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "the workshop's customers");
        removeAll(tmp / "srv/Kavelto-da-controllare");
    }

    // A program folder whose own folder is not there yet: the earlier
    // version's files are looked at all the same, and nothing is made.
    removeAll(w.build + "/Logo.bmp");
    makeLink("Kavelto.ini", w.build + "/Logo.bmp");
    const InstallRun deep = installHere(w.request(tmp / "srv/nuova/Kavelto", true), 0, 0);
    EXPECT_EQ(deep.rc, 1);
    EXPECT_NE(deep.failed.find("/build/Logo.bmp è un collegamento"), std::string::npos) << deep.failed;
    EXPECT_EQ(readText(tmp / "srv/nuova"), "<missing>");
    removeAll(w.build + "/Logo.bmp");
    writeText(w.build + "/Logo.bmp", earlier.at("Logo.bmp"));
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// A first install cut just after the new folder took its name leaves in it
// the list it came with, which says what it brought of the build folder's
// earlier files. Where the build folder's file was saved anew since (the
// earlier program still works there), of another size or of the same, the
// check and the install refuse alike, and the list stays, with both files as
// they were: the advice, run as printed, leads to a run that ends done with
// the build folder's newer bytes in the program folder. Where nothing was
// saved anew, the list goes, and the run ends done.
TEST_F(InstallFaultsTest, APlacedFoldersListStaysWhileAFileItBroughtDiffersFromTheBuildFolders) {
    const std::vector<Kind> all = kinds();
    const std::string list = dst + "/.copia-completa";
    const std::string state = tmp / "state";
    ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
    Child cut;
    cut.killAt = "renamed";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    const std::string whole = readText(list);
    ASSERT_NE(whole, "<missing>");
    removeAll(state);
    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "srv", state));
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const struct {
        const char* what;
        const char* file;   // saved anew in the build folder; null: nothing
        const char* bytes;  // what it holds then
    } rows[] = {
        {"nothing saved anew", nullptr, nullptr},
        {"an archive saved anew, grown", "Clienti.pro", "customers of years and of today"},
        {"an archive saved anew at its size", "Clienti.pro", "customers of YEARS"},
        {"an attachment in a folder of a folder saved anew", "Documenti_Allegati/2026/b.pdf", "another attachment!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(tmp / "srv");
        ASSERT_NO_FATAL_FAILURE(copyAsItIs(state, tmp / "srv"));
        writeFiles(w.build, {earlier.begin(), earlier.end()});
        if (row.file) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + row.file, row.bytes));
        const std::string before = contents(tmp / "srv") + contents(w.build);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        InstallRun run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(checked.rc, run.rc) << checked.failed;
        EXPECT_EQ(checked.failed, run.failed);
        if (!row.file) {
            EXPECT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(list), "<missing>");
            for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
            continue;
        }
        ASSERT_EQ(run.rc, 1) << run.done;
        EXPECT_NE(run.failed.find(dst + "/" + row.file), std::string::npos) << run.failed;
        EXPECT_NE(run.failed.find(w.build + "/" + row.file), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before);
        ASSERT_TRUE(followCommands(run));
        run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(run.rc, 0) << run.failed;
        for (const auto& [path, bytes] : earlier)
            EXPECT_EQ(readText(dst + "/" + path), path == row.file ? row.bytes : bytes) << path;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_EQ(readText(list), "<missing>");
        EXPECT_NE(contents(tmp / "srv/Kavelto-da-controllare").find("[" + earlier.at(row.file) + "]"),
                  std::string::npos)
            << contents(tmp / "srv/Kavelto-da-controllare");
    }
    removeAll(state);
    writeFiles(w.build, {earlier.begin(), earlier.end()});
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// What stands at the top of a program folder at the name of a new folder's
// list (".copia-completa", which comes in with the folder when an install is
// cut off just after giving it its name) and is not that list, this user's
// file that reads as a whole list, is no record of an install's: a file that
// is no whole list, a link (to a whole list), a folder, another user's file
// (that reads as a whole list). Each is named and left, by the install and by
// the check before the build alike, and nothing is removed; set aside as the
// advice says, the next run ends done, what was set aside kept. The list
// itself goes with the install; the check leaves it.
TEST_F(InstallFaultsTest, WhatStandsAtANewFoldersListNameAndIsNotItsListIsNamedAndLeft) {
    const std::vector<Kind> all = kinds();
    const std::string list = dst + "/.copia-completa";
    const std::string elsewhere = tmp / "altrove";
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    const std::string state = tmp / "state";
    // A first install cut once the new folder has its name: its list is in it.
    ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
    Child cut;
    cut.killAt = "renamed";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    const std::string whole = readText(list);
    ASSERT_NE(whole, "<missing>");
    removeAll(state);
    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "srv", state));
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    struct Row {
        const char* what;
        std::function<void()> make;  // what stands at the list's name, made from the list
        const char* said;            // what it is, as the refusal says; null: the list, which goes
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"the list the folder came with", [] {}, nullptr},
        {"a user's file that is no list",
         [&] {
             removeAll(list);
             writeText(list, "a user's notes");
         },
         "un file"},
        {"the list cut short", [&] { writeText(list, whole.substr(0, whole.size() / 2)); }, "un file"},
        {"a link to a whole list",
         [&] {
             writeText(elsewhere + "/elenco", whole);
             removeAll(list);
             makeLink(elsewhere + "/elenco", list);
         },
         "un collegamento"},
        {"a folder",
         [&] {
             removeAll(list);
             writeText(list + "/appunti.txt", "a user's notes");
         },
         "una cartella"},
        {"another user's file that reads as a whole list", [&] { giveTo(list, kNobody, kNobodyGroup); },
         "un file dell'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(tmp / "srv");
        removeAll(elsewhere);
        ASSERT_NO_FATAL_FAILURE(copyAsItIs(state, tmp / "srv"));
        ASSERT_NO_FATAL_FAILURE(row.make());
        struct stat there {};
        ASSERT_EQ(::lstat(list.c_str(), &there), 0);
        const std::string held = S_ISREG(there.st_mode) ? readText(list) : listing(list);
        const std::string before = contents(tmp / "srv") + contents(elsewhere);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before) << "the check changed something";
        const InstallRun run = installHere(w.request(dst), 0, 0);
        if (!row.said) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(list), "<missing>");
            continue;
        }
        const std::string cause = "Causa: al nome " + list +
                                  ", dove l'installazione tiene l'elenco di ciò che ha preparato per una nuova "
                                  "cartella del programma, c'è " +
                                  row.said;
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(checked.failed.find(cause), std::string::npos) << checked.failed;
        EXPECT_NE(run.failed.find(cause), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before) << run.failed;
        // Set aside as told, it is kept, the same kind and owner, holding
        // the same; the next run ends done.
        ASSERT_TRUE(followCommands(run));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(list), "<missing>");
        // Another user's is given another name by this user where it
        // stands, staying its owner's; this user's goes out of the folder.
        const std::string setAside =
            there.st_uid == ::geteuid() ? aside + "/copia-completa" : dst + "/copia-completa.da-controllare";
        struct stat kept {};
        ASSERT_EQ(::lstat(setAside.c_str(), &kept), 0) << listing(aside);
        EXPECT_EQ(kept.st_mode, there.st_mode);
        EXPECT_EQ(kept.st_uid, there.st_uid);
        EXPECT_EQ(S_ISREG(kept.st_mode) ? readText(setAside) : listing(setAside), held);
        for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        removeAll(aside);
        removeAll(setAside);
    }
    removeAll(state);
    removeAll(elsewhere);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands where the check before the build tries the disk
// (".prova-disco", in the program folder) and that no trial left there is
// named and left, by the check and by the install alike; what a trial cut
// off left (this user's folder, holding at most its empty file) goes, by
// both. A folder that has no program yet is one to install into, and is
// told so.
TEST_F(InstallFaultsTest, WhatStandsWhereTheDiskIsTriedIsNamedAndLeftByTheCheckAndTheInstall) {
    const std::vector<Kind> all = kinds();
    const std::string trial = dst + "/.prova-disco";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;  // null: a trial's own, which goes
        bool needsRoot = false;
    } rows[] = {
        {"a file", [&] { writeText(trial, "a user's notes"); }, "c'è un file, che nessun controllo vi ha messo"},
        {"a link", [&] { makeLink(w.build, trial); }, "c'è un collegamento, che nessun controllo"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(trial.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO), che nessun controllo"},
        {"a socket", [&] { makeSocket(trial); }, "c'è un canale di comunicazione (socket), che nessun controllo"},
        {"a user's folder holding a file", [&] { writeText(trial + "/appunti.txt", "notes"); },
         "c'è una cartella, e @/appunti.txt non è uguale a nessun originale"},
        {"a trial cut off", [&] { writeText(trial + "/.prova", ""); }, nullptr},
        {"another user's folder",
         [&] {
             makeFolder(trial);
             giveAllToNobody(trial);
         },
         "c'è una cartella dell'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const Kind* kind : {&all[1], &all[2]})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", in " + kind->what);
            if (notRun.leftOut(row.needsRoot, row.what)) continue;
            for (const bool checkOnly : {true, false}) {
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                ASSERT_NO_FATAL_FAILURE(row.make());
                const std::string before = contents(tmp / "srv");
                const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
                if (!row.said) {
                    EXPECT_EQ(run.rc, 0) << run.failed;
                    EXPECT_EQ(readText(trial + "/.prova"), "<missing>");
                    continue;
                }
                std::string said = row.said;
                for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, trial);
                EXPECT_EQ(run.rc, 1);
                EXPECT_NE(run.failed.find("Causa: al nome " + trial +
                                          ", dove il controllo del disco prova a "
                                          "spostare un file, " +
                                          said),
                          std::string::npos)
                    << run.failed;
                EXPECT_EQ(contents(tmp / "srv"), before);
            }
        }

    // No program in the folder yet: the refusal is of an install (the
    // build folder holding no earlier version's files, which would come
    // first).
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const auto& [path, bytes] : earlier) removeAll(w.build + "/" + path.substr(0, path.find('/')));
    ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
    removeAll(dst + "/kavelto");
    makeFolder(dst + "/kavelto_sound.so");
    for (const bool checkOnly : {true, false}) {
        const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.failed.find("Impossibile installare il programma nella cartella del programma " + dst + ":"), 0u)
            << run.failed;
    }
    for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// The check before the build tries the disk of a new folder (whether it takes
// the permissions the install gives its files) where the install prepares the
// folder (".Kavelto.nuova", beside its place): in a folder it makes for the
// trial and removes, or in the one an install cut off left. What a check cut
// off or failed there leaves (that folder, or the trial's empty file in the
// one an install left) is taken by the next check and goes with the install,
// which ends done; a file of someone's at the trial's name is named and left
// by both. Every call of the check fails in turn, and it is cut before each.
TEST_F(InstallFaultsTest, WhatACheckLeftWhereANewFolderIsPreparedGoesWithTheInstall) {
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const std::string trial = stage + "/.prova";
    const auto installed = [&] {
        const InstallRun run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(run.rc, 0) << run.failed;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
        EXPECT_EQ(listing(tmp / "srv").find("/."), std::string::npos) << listing(tmp / "srv");
    };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;  // null: a trial's own, which goes
    } rows[] = {
        {"the folder a check made for its trial", [&] { writeText(trial, ""); }, nullptr},
        {"a copy an install cut off left, with a check's trial file",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             writeText(trial, "");
         },
         nullptr},
        {"a user's file at the trial's name", [&] { writeText(trial, "notes"); },
         "/.Kavelto.nuova/.prova non è uguale a nessun originale"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(dst);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(row.make());
        const std::string before = contents(tmp / "srv");
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        if (!row.said) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(readText(trial), "<missing>");
            installed();
            continue;
        }
        const InstallRun run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(checked.failed.find(row.said), std::string::npos) << checked.failed;
        EXPECT_NE(run.failed.find(row.said), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }

    removeAll(dst);
    removeAll(stage);
    const kv::install::InstallRequest check = w.request(dst, true);
    Cutter cutter(check);
    for (long n = 1;; ++n) {
        const InstallRun run = installHere(check, n, EIO);
        SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
        if (run.failedCall.empty()) break;
        if (run.rc != 0) EXPECT_NE(run.failed.find(kv::install::causeOf(EIO)), std::string::npos) << run.failed;
        EXPECT_EQ(installHere(check, 0, 0).rc, 0);
        EXPECT_EQ(readText(trial), "<missing>");
        installed();
        removeAll(dst);
    }
    for (long cut = 1;; ++cut) {
        SCOPED_TRACE("cut before call " + std::to_string(cut));
        if (!cutter.cut(cut, Disk::WithRenameFlags)) break;
        EXPECT_EQ(installHere(check, 0, 0).rc, 0);
        EXPECT_EQ(readText(trial), "<missing>");
        installed();
        removeAll(dst);
    }
}

// What stands at a name under which the install prepares its copy or a
// program file, or where an earlier version left its whole copy, and that no
// install of this user's put there: a user's file, a link (what it leads to is
// not the install's either), a FIFO, another user's folder with that user's
// files, another user's file, a folder of this user's that holds another
// user's file. It is named and left, by the install and by the check before
// the build: nothing of it is moved into the program folder or removed.
TEST_F(InstallFaultsTest, WhatStandsAtANameTheInstallUsesAndNoInstallOfThisUserMadeIsNamedAndLeft) {
    const std::vector<Kind> all = kinds();
    const std::string elsewhere = tmp / "altrove";
    const struct {
        const char* name;
        const char* where;
        bool folder;         // the install makes a folder there (else a file)
        bool never = false;  // no install of this user's makes anything there
    } places[] = {
        {".archivi.copia", "dove l'installazione prepara la copia dei file che porta nella cartella del programma",
         true},
        {".archivi.pronti", "dove una versione precedente lasciava la cartella degli archivi copiati", true},
        {".kavelto.nuovo", "dove l'installazione prepara la nuova versione di kavelto", false},
        {".Guida.pdf.vecchio", "dove l'installazione tiene la versione precedente di Guida.pdf mentre la sostituisce",
         false},
        // Nothing an install makes stands there but a second name of the
        // list beside it.
        {".copia-completa.nuova",
         "dove l'installazione tiene l'elenco di ciò che ha preparato per una nuova cartella del programma", false,
         true},
    };
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* said;
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"a user's file", [&](const std::string& at) { writeText(at, "a user's notes"); }, "c'è un file,"},
        {"a user's folder", [&](const std::string& at) { writeText(at + "/note.txt", "a user's notes"); },
         "c'è una cartella,"},
        {"a link to a folder with files",
         [&](const std::string& at) {
             writeText(elsewhere + "/Clienti.pro", "someone else's customers");
             makeLink(elsewhere, at);
         },
         "c'è un collegamento,"},
        {"a FIFO", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO),"},
        {"another user's folder with that user's files",
         [&](const std::string& at) {
             writeText(at + "/Clienti.pro", "nobody's customers");
             giveAllToNobody(at);
         },
         "c'è una cartella dell'utente ", true},
        {"another user's file",
         [&](const std::string& at) {
             writeText(at, "nobody's notes");
             giveAllToNobody(at);
         },
         "c'è un file dell'utente ", true},
        // (Whose it is is its owner, never its group.)
        {"another user's file of this user's group",
         [&](const std::string& at) {
             writeText(at, "nobody's notes");
             giveTo(at, kNobody, ::getegid());
         },
         "c'è un file dell'utente ", true},
        // (Told by what it holds where a folder is what the install makes.)
        {"a user's folder that holds another user's file and folder",
         [&](const std::string& at) {
             writeText(at + "/Kavelto.ini", "a user's settings");
             writeText(at + "/Clienti.pro", "nobody's customers");
             writeText(at + "/Documenti_Allegati/n.pdf", "nobody's attachment");
             giveAllToNobody(at + "/Clienti.pro");
             giveAllToNobody(at + "/Documenti_Allegati");
         },
         "c'è una cartella,", true},
    };
    RowsNeedingRoot notRun;
    for (const auto& place : places)
        for (const Kind* kind : {&all[1], &all[2]})
            for (const Row& row : rows) {
                const std::string at = dst + "/" + place.name;
                SCOPED_TRACE(std::string(row.what) + " at " + place.name + ", in " + kind->what);
                // Only root can make another user's files; a folder of this
                // user's is what the install makes at the copy's name, a
                // file of this user's what it makes at a program file's.
                if (notRun.leftOut(row.needsRoot, row.what) ||
                    (!place.never && std::string(row.what) == (place.folder ? "a user's folder" : "a user's file")))
                    continue;
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                removeAll(elsewhere);
                ASSERT_NO_FATAL_FAILURE(row.make(at));
                const std::string before = contents(tmp / "srv") + contents(elsewhere);
                for (const bool checkOnly : {true, false}) {
                    const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
                    EXPECT_EQ(run.rc, 1) << run.done;
                    if (place.folder && std::string(row.what).find("holds another user's") != std::string::npos) {
                        EXPECT_NE(run.failed.find("Causa: " + at + "/Clienti.pro appartiene all'utente "),
                                  std::string::npos)
                            << run.failed;
                        EXPECT_NE(run.failed.find("non lo sposta nella cartella del programma né lo elimina"),
                                  std::string::npos)
                            << run.failed;
                    } else {
                        EXPECT_NE(run.failed.find("Causa: al nome " + at + ", " + place.where + ", " + row.said),
                                  std::string::npos)
                            << run.failed;
                        EXPECT_NE(run.failed.find("non usa né elimina ciò che vi si trova"), std::string::npos)
                            << run.failed;
                    }
                    EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before);
                }
            }
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What the install finds in the program folder, or cannot look at, is told as
// it is: a look that fails is no removal that failed; a file where an earlier
// version left its copy's folder is named with what to do.
TEST_F(InstallFaultsTest, WhatIsFoundOrCannotBeLookedAtIsToldAsItIs) {
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* failing;  // the call ("fstatat .Guida.pdf.vecchio") that fails with EIO; null: none
        std::vector<std::string> said;
    } cases[] = {
        {"a look for what an install cut off left that fails",
         [] {},
         ".Guida.pdf.vecchio",
         {"Impossibile controllare se nella cartella del programma " + dst +
              " è rimasto .Guida.pdf.vecchio da un'installazione interrotta. La cartella del programma è rimasta "
              "come era",
          kv::install::causeOf(EIO)}},
        {"a file where an earlier version left its copy",
         [&] { writeText(dst + "/.archivi.pronti", "someone's notes"); },
         nullptr,
         {"al nome " + dst + "/.archivi.pronti", "c'è un file, che nessuna installazione di questo utente vi ha messo",
          "Metterlo da parte, fuori dalla cartella del programma, senza eliminarlo, eseguendo uno dopo l'altro, "
          "fermandosi al primo che dà errore, i comandi\n  mkdir -- "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const std::string before = contents(tmp / "srv");
        kv::install::sys::Faults faults;
        faults.error = EIO;
        const std::string failing = c.failing ? c.failing : "";
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!failing.empty() && std::string(call) == "fstatat" && name == failing) faults.failAt = faults.calls + 1;
        };
        std::string failed;
        EXPECT_EQ(installWith(w.request(dst), &faults, &failed), 1);
        EXPECT_EQ(failed.find("Impossibile eliminare"), std::string::npos) << failed;
        for (const std::string& text : c.said) EXPECT_NE(failed.find(text), std::string::npos) << failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }
}

}  // namespace
}  // namespace kvinstall
