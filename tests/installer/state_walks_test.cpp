// Every state an install cut off leaves: the install cut just before each
// call that changes the disk, each state kept once; then what a user may do
// before the next run (nothing, the copy's list deleted, the build folder's
// earlier files removed or saved anew, a file added to a prepared folder).
// The next run, and the check before the build, end done with every file of
// the workshop in the program folder, or refuse with each of them still on the
// disk, and the advice, run as printed, leads to a run that ends so. An update
// and a first install, on the disks that take their moves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "install/sys.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The calls before which a cut leaves a state of its own: each file made
// empty (its write) or whole (its sync), each folder made, each name given or
// taken. (A cut before the other calls that change the disk leaves one of
// these states, but for a file's permissions or dates.)
bool cutsMatter(const std::string& call) {
    for (const char* c : {"write", "fsync", "mkdirat", "renameat2", "renameat", "linkat", "unlinkat"})
        if (call == c) return true;
    return false;
}

// What a user may do between an install cut off and the next run.
struct UserAction {
    const char* what;
    bool dropList = false;     // deletes the copy's list
    bool listWriting = false;  // leaves the copy's list only under its writing name
    int dropEarlier = 0;       // removes the build folder's earlier files: 1 some (settings, an attachment), 2 all
    bool saveAnew = false;     // the earlier program saves the build folder's Clienti.pro anew
    bool addToStage = false;   // adds a file of the user's to a folder prepared beside the program folder's place
};

// Walks every state an install cut off leaves: the install of `request` cut
// just before each call that changes the disk, on `disk`, from the program
// folder as `before` makes it, each state once; then each of `actions`. The
// next run ends done with every file of the workshop that is still on the
// disk (in the build folder, the program folder, or what the cut left) in the
// program folder, or it refuses with each of them still on the disk, as the
// check before the build does; its advice, run as printed, leads to a run
// that ends so. The password file is the workshop's own wherever one stood,
// never the shipped one over it. A folder prepared whole, with its list, is
// finished, never refused. Counts the refusals in `refused`.
//
// Every part of a walk finds the states in full, in the same order; part
// `part` then tries every kWalkParts-th of them, from its own on, so that the
// parts of one walk, each an entry of its own, run side by side and together
// try every state.
constexpr int kWalkParts = 2;

class StateWalk {
public:
    StateWalk(const TempFolder& tmp, const Workshop& w, const std::string& dst)
        : tmp_(tmp), w_(w), dst_(dst), cutter_(w.request(dst)) {}

    void walk(Disk disk, const std::function<void()>& before, const std::map<std::string, std::string>& earlier,
              const std::vector<UserAction>& actions, int part, long* refused) {
        const auto setEarlier = [&](const std::map<std::string, std::string>& files) {
            for (const auto& [path, bytes] : earlierIn(w_.build))
                removeAll(w_.build + "/" + path.substr(0, path.find('/')));
            for (const auto& [path, bytes] : files) writeText(w_.build + "/" + path, bytes);
        };
        setEarlier(earlier);
        ASSERT_NO_FATAL_FAILURE(before());
        // The calls of the install's own course, which the cuts count.
        CallLog log;
        log.start();
        const InstallRun whole = installHere(w_.request(dst_), 0, 0, disk);
        CallLog::stop();
        const std::vector<CallLog::Call>& calls = log.calls;
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        std::vector<std::pair<std::string, long>> states;
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp_ / "states"));
        for (long cut = 1; cut <= long(calls.size()); ++cut) {
            if (!cutsMatter(calls[size_t(cut - 1)].call)) continue;
            ASSERT_NO_FATAL_FAILURE(before());
            ASSERT_TRUE(cutter_.cut(cut, disk)) << "call " << cut;
            const std::string left = contents(tmp_ / "srv");
            if (std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.first == left; })) continue;
            ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp_ / "srv", tmp_ / ("states/" + std::to_string(states.size()))));
            states.emplace_back(left, cut);
        }
        EXPECT_GT(states.size(), 10u);
        const std::string copy = dst_ + "/.archivi.copia";
        const std::string stage = tmp_ / "srv/.Kavelto.nuova";
        const std::string own = earlier.count("unins000.dll") ? earlier.at("unins000.dll") : "";
        const std::string shipped = readText(w_.data + "/unins000.dll");
        for (size_t k = size_t(part); k < states.size(); k += kWalkParts)
            for (const UserAction& action : actions) {
                SCOPED_TRACE("cut before call " + std::to_string(states[k].second) + " (" +
                             calls[size_t(states[k].second - 1)].what + "), then " + action.what +
                             "; the state the cut left:\n" + states[k].first);
                removeAll(tmp_ / "srv");
                ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp_ / ("states/" + std::to_string(k)), tmp_ / "srv"));
                setEarlier(earlier);
                const std::string list = copy + "/.copia-completa";
                if (action.dropList) removeAll(list);
                if (action.listWriting && readText(list) != "<missing>")
                    ASSERT_EQ(::rename(list.c_str(), (copy + "/.copia-completa.nuova").c_str()), 0);
                if (action.dropEarlier == 1) {
                    removeAll(w_.build + "/Kavelto.ini");
                    removeAll(w_.build + "/Documenti_Allegati/a.pdf");
                }
                if (action.dropEarlier == 2) setEarlier({});
                std::map<std::string, std::string> added;
                if (action.addToStage && readText(stage + "/kavelto") != "<missing>") {
                    writeText(stage + "/Appunti.txt", "the user's notes");
                    added["Appunti.txt"] = "the user's notes";
                }
                // Saved anew in the build folder while a copy or a prepared
                // folder still holds the older one: the newer bytes are the
                // workshop's, and must come in. Where the older one was moved
                // into the program folder already, the install cannot tell it
                // from one saved there since (its number, which does, is not
                // kept by the copy of the state this walk starts from): either
                // may end in the folder, the other kept.
                std::map<std::string, std::string> files = earlier;
                const bool done = readText(dst_ + "/Clienti.pro") != "<missing>";
                if (action.saveAnew && files.count("Clienti.pro")) {
                    writeText(w_.build + "/Clienti.pro", "customers saved again by the earlier program");
                    if (!done) files["Clienti.pro"] = "customers saved again by the earlier program";
                }
                // The workshop: each of its files still somewhere on the disk.
                const auto onDisk = [&](const std::string& path, const std::string& bytes) {
                    for (const std::string& at : {w_.build, dst_, copy, stage, tmp_ / "srv/Kavelto-da-controllare"})
                        if (readText(at + "/" + path) == bytes) return true;
                    return false;
                };
                std::map<std::string, std::string> workshop;
                for (const auto& [path, bytes] : files)
                    if (onDisk(path, bytes)) workshop[path] = bytes;
                for (const auto& [path, bytes] : added) workshop[path] = bytes;
                const bool prepared =
                    readText(stage + "/.copia-completa") != "<missing>" && !action.saveAnew && added.empty();
                const InstallRun checked = installHere(w_.request(dst_, true), 0, 0, disk);
                InstallRun next = installHere(w_.request(dst_), 0, 0, disk);
                ASSERT_TRUE(next.rc == 0 || next.rc == 1) << next.failed << next.warned;
                EXPECT_EQ(checked.rc, next.rc) << "checked: " << checked.failed << "\ninstalled: " << next.failed;
                // Refused by both: the same commands, whole.
                if (checked.rc == 1 && next.rc == 1)
                    EXPECT_EQ(adviceCommands(checked), adviceCommands(next))
                        << "checked: " << checked.failed << "\ninstalled: " << next.failed;
                if (prepared) EXPECT_EQ(next.rc, 0) << "a whole prepared folder refused:\n" << next.failed;
                for (int round = 0; next.rc == 1 && round < 3; ++round) {
                    ++*refused;
                    for (const auto& [path, bytes] : workshop)
                        EXPECT_TRUE(onDisk(path, bytes)) << path << " is gone, after:\n" << next.failed;
                    // On a disk that takes no links, no advice asks for one.
                    if (disk == Disk::WithoutRenameFlagsOrLinks)
                        for (const std::string& c : adviceCommands(next))
                            EXPECT_NE(c.rfind("ln ", 0), 0u) << next.failed;
                    ASSERT_TRUE(followCommands(next));
                    next = installHere(w_.request(dst_), 0, 0, disk);
                }
                EXPECT_EQ(next.rc, 0) << next.failed;
                for (const auto& [path, bytes] : workshop) {
                    // Where nothing on the disk still said that the install's
                    // work went on, the newer file of the build folder may
                    // come in all the same: then the older one, set aside,
                    // is kept too.
                    const std::string newer = "customers saved again by the earlier program";
                    if (done && action.saveAnew && path == "Clienti.pro" && readText(dst_ + "/" + path) == newer) {
                        EXPECT_TRUE(onDisk("cartella-del-programma/Clienti.pro", bytes) ||
                                    onDisk("archivi.copia/Clienti.pro", bytes) || onDisk("Clienti.pro", bytes));
                        continue;
                    }
                    EXPECT_EQ(readText(dst_ + "/" + path), bytes) << path;
                }
                if (workshop.count("unins000.dll")) EXPECT_NE(readText(dst_ + "/unins000.dll"), shipped);
                EXPECT_EQ(readText(dst_ + "/kavelto"), "new program");
                EXPECT_EQ(readText(dst_ + "/Guida.pdf"), "new manual");
                EXPECT_NE(readText(dst_ + "/Avviso.mp3"), "<missing>");
                EXPECT_NE(readText(dst_ + "/unins000.dll"), "<missing>");
                EXPECT_EQ(listing(dst_).find(" ."), std::string::npos) << listing(dst_);
                // (What the advice set aside is the user's to look at, as it was.)
                removeAll(tmp_ / "srv/Kavelto-da-controllare");
                EXPECT_EQ(listing(tmp_ / "srv").find("/."), std::string::npos) << listing(tmp_ / "srv");
                if (HasFailure()) return;
            }
        removeAll(tmp_ / "states");
        setEarlier(earlier);
        (void)own;
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }
    const TempFolder& tmp_;
    const Workshop& w_;
    const std::string dst_;
    Cutter cutter_;
};

// An entry of a walk: its earlier version (for an update), its disk, and the
// part of its states it tries.
struct WalkEntry {
    bool noArchiveFirst;  // the earlier version with no archive before the shipped sound (else the fixture's)
    Disk disk;
    int part;
};

void PrintTo(const WalkEntry& entry, std::ostream* out) {
    *out << (entry.noArchiveFirst ? "no archive first, " : "") << diskName(entry.disk) << ", part " << entry.part + 1;
}

std::vector<WalkEntry> walkEntries(const std::vector<bool>& earliers, const std::vector<Disk>& disks) {
    std::vector<WalkEntry> entries;
    for (const bool noArchiveFirst : earliers)
        for (const Disk disk : disks)
            for (int part = 0; part < kWalkParts; ++part) entries.push_back({noArchiveFirst, disk, part});
    return entries;
}

std::string walkEntryName(const ::testing::TestParamInfo<WalkEntry>& info) {
    return std::string(info.param.noArchiveFirst ? "NoArchiveFirst_" : "") + diskTestName(info.param.disk) + "_Part" +
           std::to_string(info.param.part + 1) + "of" + std::to_string(kWalkParts);
}

class StateWalkTest : public InstallFaultsTest, public ::testing::WithParamInterface<WalkEntry> {};

// An update that brings the earlier version's files into a folder that holds
// only an earlier program's, cut off before each call that changes the disk,
// on a disk with rename flags and on one without. Before the next run the
// user does nothing, deletes the copy's list, leaves the list only under its
// writing name, removes some or all of the earlier version's files from the
// build folder (rebuilt from a clean clone), or deletes the list and removes
// them. Two earlier versions: the fixture's, whose first file is an archive,
// and one with no archive whose name comes before the shipped sound's (the
// first move brings in a shipped file alone).
using UpdateStateWalkTest = StateWalkTest;

TEST_P(UpdateStateWalkTest, EveryStateACutUpdateLeavesEndsWholeOrIsRefusedWithAdviceThatLeadsThere) {
    const WalkEntry& entry = GetParam();
    const std::map<std::string, std::string> earlier =
        entry.noArchiveFirst ? std::map<std::string, std::string>{{"Clienti.pro", "customers"},
                                                                  {"Kavelto.ini", "settings"},
                                                                  {"Logo.bmp", "the logo"},
                                                                  {"Documenti_Allegati/a.pdf", "an attachment"}}
                             : earlierIn(w.build);
    const std::vector<UserAction> actions = {
        {"nothing"},
        {"the list deleted", true},
        {"the list left only under its writing name", false, true},
        {"some of the build folder's earlier files removed", false, false, 1},
        {"the build folder's earlier files removed", false, false, 2},
        {"the list deleted and the build folder's earlier files removed", true, false, 2},
        {"the build folder's Clienti.pro saved anew", false, false, 0, true},
        {"the list deleted and the build folder's Clienti.pro saved anew", true, false, 0, true},
    };
    const auto olderProgram = [&] {
        removeAll(dst);
        setMode(tmp / "srv", 0755);
        writeFiles(dst, {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}});
    };
    SCOPED_TRACE(
        std::string(entry.noArchiveFirst ? "no archive before the shipped sound" : "the fixture's earlier version") +
        ", on " + diskName(entry.disk));
    StateWalk walk(tmp, w, dst);
    long refused = 0;
    ASSERT_NO_FATAL_FAILURE(walk.walk(entry.disk, olderProgram, earlier, actions, entry.part, &refused));
    // Some states are refused (a list deleted after the moves began), and
    // followed out of.
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEarlierVersionAndDisk, UpdateStateWalkTest,
                         ::testing::ValuesIn(walkEntries({false, true},
                                                         {Disk::WithRenameFlags, Disk::WithoutRenameFlags})),
                         walkEntryName);

// A first install into a new folder, which gets the earlier version's files,
// cut off before each call that changes the disk, on each disk; then the user
// does nothing, removes some or all of the earlier version's files from the
// build folder, saves one anew there, or adds a file to the prepared folder. A
// new folder prepared whole is finished by the next run, whatever the build
// folder holds since; a part of one that holds files seen nowhere else is
// refused with advice that, run as printed, leads to a whole workshop.
using FirstInstallStateWalkTest = StateWalkTest;

TEST_P(FirstInstallStateWalkTest, EveryStateACutFirstInstallLeavesEndsWholeOrIsRefusedWithAdviceThatLeadsThere) {
    const WalkEntry& entry = GetParam();
    const std::vector<UserAction> actions = {
        {"nothing"},
        {"some of the build folder's earlier files removed", false, false, 1},
        {"the build folder's earlier files removed", false, false, 2},
        {"the build folder's Clienti.pro saved anew", false, false, 0, true},
        {"a file of the user's added to the prepared folder", false, false, 0, false, true},
    };
    const auto noFolder = [&] {
        removeAll(tmp / "srv");
        makeFolder(tmp / "srv", 0755);
    };
    SCOPED_TRACE(diskName(entry.disk));
    StateWalk walk(tmp, w, dst);
    long refused = 0;
    ASSERT_NO_FATAL_FAILURE(walk.walk(entry.disk, noFolder, earlierIn(w.build), actions, entry.part, &refused));
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, FirstInstallStateWalkTest,
                         ::testing::ValuesIn(walkEntries({false}, {std::begin(kDisks), std::end(kDisks)})),
                         walkEntryName);

}  // namespace
}  // namespace kvinstall
