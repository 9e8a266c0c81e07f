// A copy in the program folder, and a new folder prepared beside its place,
// are whole by their list, which the next run trusts: the list reaches the
// disk after everything it names, and before anything moves; a copy is
// removed list first; the program file's permissions are on the disk before
// its copy is trusted. Told by the order of the calls an install makes, on the
// disks that take its moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "install/install_names.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// A call that gives a name: a rename, or a link.
bool isMove(const CallLog::Call& c) { return c.call == "renameat2" || c.call == "renameat" || c.call == "linkat"; }

// Where, in the calls of `log`, a list is written into the folder `folder`:
// made under its writing name once each of `listed` (the paths of what it
// names) is synced, synced itself, then given its name. The call that makes
// it, in `made`; the last of its naming, in `named`. (An update that brings
// the earlier version's files writes the record of its series under the
// same name first, before it copies anything: the list is the last made
// there.)
void followListWriting(const CallLog& log, const std::string& folder, const std::vector<std::string>& listed,
                       size_t* made, size_t* named) {
    const std::string writing = ".copia-completa.nuova";
    size_t listMade = log.calls.size();
    for (size_t at = 0;
         (at = log.find(at, [&](const CallLog::Call& c) { return c.call == "openat" && c.name == writing; })) <
         log.calls.size();
         ++at)
        listMade = at;
    ASSERT_LT(listMade, log.calls.size());
    for (const std::string& path : listed)
        EXPECT_LT(log.find(0, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == path; }), listMade)
            << path << " is not synced before the list is made";
    const size_t listSynced = log.find(
        listMade, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == folder + "/" + writing; });
    ASSERT_LT(listSynced, log.calls.size());
    // Its naming: a rename, or on a disk without rename flags a link and
    // the unlink of its writing name.
    size_t listNamed = log.find(listSynced, [&](const CallLog::Call& c) { return isMove(c) && c.name == writing; });
    ASSERT_LT(listNamed, log.calls.size());
    for (size_t i = listNamed + 1; i < log.calls.size() && (log.calls[i].name == writing || !isMove(log.calls[i])); ++i)
        if (log.calls[i].name == writing) listNamed = i;
    *made = listMade;
    *named = listNamed;
}

// A copy is whole by its list, so the list must never be on the disk before
// what it names: every file and folder of the copy is synced before the list
// is made, and the list and then the copy's folder are synced before anything
// moves in. A copy is removed list first: the list's removal is synced before
// anything else of the copy goes, so no removal cut half way leaves a list over
// a part of a copy.
TEST_F(InstallFaultsTest, TheListOfACopyIsOnTheDiskAfterWhatItNamesAndGoesFirst) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    const std::string copy = dst + "/.archivi.copia";
    const std::vector<std::string> copied = {"2026.lav",
                                             "Clienti.pro",
                                             "Clienti.pro.jrn",
                                             "Documenti_Allegati",
                                             "Documenti_Allegati/2026",
                                             "Documenti_Allegati/2026/b.pdf",
                                             "Documenti_Allegati/a.pdf",
                                             "Kavelto.ini",
                                             "Logo.bmp",
                                             "unins000.dll"};
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        CallLog log;
        log.start();
        const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        // The list is written under a name of its own, and takes its name once
        // it is on the disk.
        std::vector<std::string> listed;
        for (const std::string& name : copied) listed.push_back(copy + "/" + name);
        size_t listMade = 0, listNamed = 0;
        ASSERT_NO_FATAL_FAILURE(followListWriting(log, copy, listed, &listMade, &listNamed));
        // Nothing is opened at the list's own name before the list takes it
        // (the removal of the emptied copy looks at the list it removes).
        const std::string writing = ".copia-completa.nuova";
        const size_t listRenamed =
            log.find(listMade, [&](const CallLog::Call& c) { return isMove(c) && c.name == writing; });
        EXPECT_GE(log.find(0, [](const CallLog::Call& c) { return c.call == "openat" && c.name == ".copia-completa"; }),
                  listRenamed)
            << "the list is made at its own name";
        // The first move of the copy's files, after the list's naming.
        const size_t firstMove = log.find(listNamed + 1, isMove);
        ASSERT_LT(firstMove, log.calls.size());
        const size_t copySynced =
            log.find(listNamed, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; });
        EXPECT_LT(copySynced, firstMove) << "something moves in before the list's name and its folder are synced";
        // Moved in, the emptied copy goes list first too (its emptied folders,
        // merged into the folder's own, would be missing from a list left).
        const size_t wholeGone = log.find(
            firstMove, [](const CallLog::Call& c) { return c.call == "unlinkat" && c.name == ".copia-completa"; });
        const size_t foldersGone = log.find(firstMove, [](const CallLog::Call& c) {
            return c.call == "unlinkat" && (c.name == "Documenti_Allegati" || c.name == "2026");
        });
        EXPECT_LT(wholeGone, foldersGone);
        EXPECT_LT(log.find(wholeGone, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; }),
                  foldersGone);

        // The first move fails: what was prepared is removed, the list first.
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        const std::string firstMoveIs = log.calls[firstMove].what;
        log.start();
        const InstallRun refused = installFailing(w.request(dst), firstMoveIs, EIO, disk);
        CallLog::stop();
        ASSERT_EQ(refused.rc, 1);
        EXPECT_EQ(readText(copy + "/.copia-completa"), "<missing>");
        const size_t failedMove = log.find(0, [&](const CallLog::Call& c) { return c.what == firstMoveIs; });
        ASSERT_LT(failedMove, log.calls.size());
        const size_t listGone = log.find(
            failedMove, [](const CallLog::Call& c) { return c.call == "unlinkat" && c.name == ".copia-completa"; });
        ASSERT_LT(listGone, log.calls.size());
        for (size_t i = failedMove + 1; i < listGone; ++i)
            if (log.calls[i].call == "unlinkat")
                EXPECT_EQ(std::find(copied.begin(), copied.end(), log.calls[i].name), copied.end())
                    << log.calls[i].name << " of the copy removed before its list";
        const size_t goneSynced =
            log.find(listGone, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; });
        const size_t nextRemoved = log.find(listGone + 1, [](const CallLog::Call& c) { return c.call == "unlinkat"; });
        EXPECT_LT(goneSynced, nextRemoved) << "the copy's files go before the list's removal is synced";
    }
}

// A new folder prepared beside its place is whole by its list, and the next
// run finishes it: so the list must never be on the disk before what it names.
// Every file and folder of the prepared folder, and the folder itself, is
// synced before the list is made; the list is synced before it takes its name,
// and the folder after that, before it takes the program folder's name.
TEST_F(InstallFaultsTest, TheListOfANewFolderIsOnTheDiskAfterWhatItNames) {
    const std::vector<Kind> all = kinds();
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        CallLog log;
        log.start();
        const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        // What the prepared folder held: what the program folder holds now.
        std::vector<std::string> held = {stage};
        std::istringstream lines(listing(dst));
        for (std::string line; std::getline(lines, line);) held.push_back(stage + "/" + line.substr(2));
        ASSERT_GT(held.size(), 10u);
        size_t listMade = 0, listNamed = 0;
        ASSERT_NO_FATAL_FAILURE(followListWriting(log, stage, held, &listMade, &listNamed));
        const size_t folderNamed =
            log.find(listNamed + 1, [&](const CallLog::Call& c) { return isMove(c) && c.name == ".Kavelto.nuova"; });
        ASSERT_LT(folderNamed, log.calls.size());
        EXPECT_LT(log.find(listNamed, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == stage; }),
                  folderNamed)
            << "the folder takes its name before the list's name in it is synced";
    }
}

// The program file's permissions are given after its copy was synced: they
// reach the disk too before anything trusts the copy (a new folder's list, an
// update's swap), or a folder finished after a power cut would hold a program
// that cannot be started.
TEST_F(InstallFaultsTest, TheProgramIsRunnableOnTheDiskBeforeItIsTrusted) {
    const std::vector<Kind> all = kinds();
    const std::string part = kv::install::programPart("kavelto");
    const struct {
        const char* install;
        const Kind& kind;
        std::string program;  // where the program file is copied
        std::string trust;    // what is done once it is whole
    } rows[] = {
        {"a new folder", all[0], tmp / "srv/.Kavelto.nuova/kavelto", ".copia-completa.nuova"},
        {"an update", all[1], dst + "/" + part, part},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.install);
        ASSERT_NO_FATAL_FAILURE(fresh(row.kind));
        CallLog log;
        log.start();
        const InstallRun run = installHere(w.request(dst), 0, 0, Disk::WithRenameFlags);
        CallLog::stop();
        ASSERT_EQ(run.rc, 0) << run.failed;
        size_t chmod = log.calls.size();
        for (size_t i = 0; i < log.calls.size(); ++i)
            if (log.calls[i].call == "fchmod" && log.calls[i].name == row.program) chmod = i;
        ASSERT_LT(chmod, log.calls.size()) << "no permissions given to " << row.program;
        const size_t trusted = log.find(chmod, [&](const CallLog::Call& c) {
            return (c.call == "openat" || c.call == "renameat2") && c.name == row.trust;
        });
        ASSERT_LT(trusted, log.calls.size());
        EXPECT_LT(log.find(chmod, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == row.program; }),
                  trusted)
            << row.program << "'s permissions are not synced before " << row.trust;
    }
}

}  // namespace
}  // namespace kvinstall
