// How what an install cut off left is judged (install/left_judging.h), called
// directly on small folders of their own: a prepared folder against its list
// and the build folder's files, a copy's list against what the program folder
// holds now, a tree against the shipped files, where an entry's original is.
// These tests run no install and no child process.
#include "install/left_judging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "install/file_times.h"
#include "install/install_names.h"
#include "install/removal.h"
#include "install/tree.h"
#include "install/tree_list.h"
#include "install_support.h"

namespace kvinstall {
namespace {

using kv::install::Entry;
using kv::install::Mismatch;
using kv::install::Originals;

// A build folder B with an earlier version's files, the shipped files D, and
// a folder P (a prepared folder, or a program folder) to judge against them.
class LeftJudgingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(writeFiles(tmp / "B", {{"Clienti.pro", "clienti 1"},
                                                       {"Fornitori.pro", "fornitori"},
                                                       {"Documenti_Allegati/a.pdf", "allegato"},
                                                       {"kavelto", "programma"}}));
        ASSERT_NO_FATAL_FAILURE(writeFiles(tmp / "D", {{"unins000.dll", "iniziale"}, {"Modelli/m.txt", "modello"}}));
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "P"));
        build = open(tmp / "B");
        data = open(tmp / "D");
        shipped = tree(tmp / "D");
    }
    void TearDown() override {
        for (const int fd : opened) ::close(fd);
    }

    int open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path;
        opened.push_back(fd);
        return fd;
    }

    Originals originals() const { return Originals{build, data, tmp / "B", tmp / "D", &shipped}; }

    // The tree of the folder at `path`, lists left out.
    std::vector<Entry> tree(const std::string& path) {
        std::vector<Entry> got;
        const kv::install::Problem p =
            kv::install::listTree(open(path), "", &got, 0,
                                  [](const std::string& n, const struct stat&) { return !kv::install::isListName(n); });
        EXPECT_FALSE(p) << path;
        return got;
    }

    TempFolder tmp;
    int build = -1;
    int data = -1;
    std::vector<Entry> shipped;
    std::vector<int> opened;
    kv::install::Removal removal;
};

void putBack(const std::string& path, const struct stat& st) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Bytes written into the file at `path` in place, its size and time as they were.
void writeOver(const std::string& path, const std::string& text) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    ::close(fd);
    ASSERT_NO_FATAL_FAILURE(putBack(path, st));
}

// A folder prepared whole beside the program folder's place, then changed
// once: whole only as its list names it, all of it this user's, and with the
// bytes of the earlier version's files that the build folder still holds.
TEST_F(LeftJudgingTest, APreparedFolderIsWholeOnlyAsItsListNamesItAndAsTheBuildFolderHoldsIt) {
    const std::string s = tmp / "S";
    const struct {
        const char* change;
        std::function<void()> make;
        bool whole;
        Mismatch::Kind kind;
        const char* at;
        bool needsRoot;
    } rows[] = {
        {"none", [] {}, true, Mismatch::None, "", false},
        {"the build folder's file gone", [&] { removeAll(tmp / "B/Clienti.pro"); }, true, Mismatch::None, "", false},
        {"the list under its writing name too",
         [&] { ASSERT_EQ(::link((s + "/.copia-completa").c_str(), (s + "/.copia-completa.nuova").c_str()), 0); }, true,
         Mismatch::None, "", false},
        {"a listed file removed", [&] { removeAll(s + "/Fornitori.pro"); }, false, Mismatch::None, "", false},
        {"a file added", [&] { writeText(s + "/Altro.pro", "altro"); }, false, Mismatch::Extra, "Altro.pro", false},
        {"a file added in a folder", [&] { writeText(s + "/Documenti_Allegati/b.pdf", "b"); }, false, Mismatch::Extra,
         "Documenti_Allegati/b.pdf", false},
        {"a file given to another user", [&] { giveTo(s + "/Fornitori.pro", kNobody, kNobodyGroup); }, false,
         Mismatch::None, "", true},
        {"a file written over at its size, its time put back", [&] { writeOver(s + "/Clienti.pro", "clienti 2"); },
         false, Mismatch::Differs, "Clienti.pro", false},
        {"the build folder's file saved anew", [&] { writeText(tmp / "B/Clienti.pro", "clienti 2"); }, false,
         Mismatch::Differs, "Clienti.pro", false},
        {"the build folder's attachment saved anew", [&] { writeText(tmp / "B/Documenti_Allegati/a.pdf", "allegatX"); },
         false, Mismatch::Differs, "Documenti_Allegati/a.pdf", false},
        {"a file written over at another size", [&] { writeText(s + "/Fornitori.pro", "fornitori nuovi"); }, false,
         Mismatch::Changed, "Fornitori.pro", false},
        // Of another size than its list's, or another file: compared with
        // its original whole, never by its size nor by its first bytes alone.
        {"a file cut short, its first bytes the build folder's", [&] { writeText(s + "/Clienti.pro", "clienti"); },
         false, Mismatch::Changed, "Clienti.pro", false},
        {"another file at a file's name, of its size and other bytes",
         [&] {
             // Written beside it and renamed over it: another file, of
             // another number.
             writeText(s + "/Clienti.nuovo", "clienti 2");
             ASSERT_EQ(::rename((s + "/Clienti.nuovo").c_str(), (s + "/Clienti.pro").c_str()), 0);
         },
         false, Mismatch::Changed, "Clienti.pro", false},
        {"the list damaged", [&] { writeText(s + "/.copia-completa", "elenco rovinato\n"); }, false, Mismatch::None, "",
         false},
        {"another file at the list's writing name", [&] { writeText(s + "/.copia-completa.nuova", "altro"); }, false,
         Mismatch::None, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        if (row.needsRoot && !root()) continue;
        ASSERT_NO_FATAL_FAILURE(removeAll(s));
        ASSERT_NO_FATAL_FAILURE(
            writeFiles(tmp / "B", {{"Clienti.pro", "clienti 1"}, {"Documenti_Allegati/a.pdf", "allegato"}}));
        ASSERT_NO_FATAL_FAILURE(writeFiles(s, {{"Clienti.pro", "clienti 1"},
                                               {"Fornitori.pro", "fornitori"},
                                               {"Documenti_Allegati/a.pdf", "allegato"},
                                               {"unins000.dll", "iniziale"},
                                               {"Modelli/m.txt", "modello"}}));
        const int stage = open(s);
        ASSERT_EQ(kv::install::writeWholeList(removal, stage, tree(s)), 0);
        ASSERT_NO_FATAL_FAILURE(row.make());
        const kv::install::StageJudged j = kv::install::judgeStage(originals(), open(s), s);
        EXPECT_EQ(j.error, 0);
        EXPECT_EQ(j.whole, row.whole);
        EXPECT_EQ(j.m.kind, row.kind);
        EXPECT_EQ(j.m.at, row.at);
    }
}

// A copy's files, some moved into the program folder P, are all accounted
// for: still in the copy, or in P at their names; the very file moved in is
// the earlier version's file as the build folder holds it, or the user must
// choose; a file saved there since is the folder's own.
TEST_F(LeftJudgingTest, WhatACopysListNamesIsAccountedForByTheProgramFolderOrTheCopy) {
    const std::string p = tmp / "P";
    const std::string copy = p + "/.archivi.copia";
    struct timespec listed {};
    // Waits until a change made now gets a later time than `listed`: the
    // clock of change times moves in steps.
    const auto pastTheList = [&] {
        const time_t limit = std::time(nullptr) + 30;  // a guard against a hang only
        for (;;) {
            ASSERT_NO_FATAL_FAILURE(writeText(tmp / "clock", "clock"));
            struct stat now {};
            ASSERT_EQ(::stat((tmp / "clock").c_str(), &now), 0);
            if (kv::install::later(now.st_ctim, listed)) return;
            ASSERT_LT(std::time(nullptr), limit);
            ::usleep(1000);
        }
    };
    const struct {
        const char* state;
        std::function<void()> make;
        Mismatch::Kind kind;
        mode_t inFolder;
    } rows[] = {
        {"moved in untouched", [] {}, Mismatch::None, 0},
        {"moved in, the build folder's file saved anew since", [&] { writeText(tmp / "B/Clienti.pro", "clienti 2"); },
         Mismatch::Differs, S_IFREG},
        {"moved in, the build folder's file gone since", [&] { removeAll(tmp / "B/Clienti.pro"); }, Mismatch::None, 0},
        {"saved anew in the program folder since",
         [&] {
             // Written beside it and renamed over it, as a program saves:
             // another file, of another number.
             writeText(p + "/Clienti.nuovo", "clienti 3");
             ASSERT_EQ(::rename((p + "/Clienti.nuovo").c_str(), (p + "/Clienti.pro").c_str()), 0);
         },
         Mismatch::None, 0},
        {"saved anew in place in the program folder after the list, the build folder's file saved anew too",
         [&] {
             // The same file, of the same number, written over where it is
             // (as a record is), later than the list.
             writeText(tmp / "B/Clienti.pro", "clienti 2");
             pastTheList();
             writeText(p + "/Clienti.pro", "clienti 3");
         },
         Mismatch::None, 0},
        {"gone from both", [&] { removeAll(p + "/Clienti.pro"); }, Mismatch::Missing, 0},
        {"a folder in its place",
         [&] {
             removeAll(p + "/Clienti.pro");
             makeFolder(p + "/Clienti.pro");
         },
         Mismatch::Missing, S_IFDIR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        ASSERT_NO_FATAL_FAILURE(removeAll(p));
        ASSERT_NO_FATAL_FAILURE(writeText(tmp / "B/Clienti.pro", "clienti 1"));
        ASSERT_NO_FATAL_FAILURE(writeFiles(copy, {{"Clienti.pro", "clienti 1"}, {"Fornitori.pro", "fornitori"}}));
        const std::vector<Entry> whole = tree(copy);
        ASSERT_EQ(::rename((copy + "/Clienti.pro").c_str(), (p + "/Clienti.pro").c_str()), 0);
        // The list counts from the install's last change to what it names:
        // the move out of the copy (listedAt).
        struct stat copyFolder {};
        ASSERT_EQ(::stat(copy.c_str(), &copyFolder), 0);
        listed = copyFolder.st_ctim;
        ASSERT_NO_FATAL_FAILURE(row.make());
        Mismatch m;
        std::string errorAt;
        EXPECT_EQ(kv::install::accountedFor(originals(), whole, tree(copy), open(p), &listed, &m, &errorAt), 0)
            << errorAt;
        EXPECT_EQ(m.kind, row.kind);
        EXPECT_EQ(m.at, row.kind == Mismatch::None ? "" : "Clienti.pro");
        EXPECT_EQ(m.inFolder, row.inFolder);
    }
}

// A tree holds files of the workshop's where a file is not a shipped one,
// whole or as far as a copy cut off had written it.
TEST_F(LeftJudgingTest, ATreeHoldsOwnFilesWhereAFileIsNoShippedOneOrItsStart) {
    const struct {
        const char* holds;
        kvinstall::Files files;
        const char* own;  // the first file of its own; empty: none
    } rows[] = {
        {"the shipped files", {{"unins000.dll", "iniziale"}, {"Modelli/m.txt", "modello"}}, ""},
        {"a shipped file cut short", {{"unins000.dll", "inizi"}}, ""},
        {"a shipped file with other bytes", {{"unins000.dll", "iniziaLE"}}, "unins000.dll"},
        {"a shipped file grown", {{"unins000.dll", "iniziale!"}}, "unins000.dll"},
        {"another file in a shipped folder", {{"Modelli/m.txt", "modello"}, {"Modelli/n.txt", "n"}}, "Modelli/n.txt"},
        {"an archive", {{"Clienti.pro", "clienti 1"}}, "Clienti.pro"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.holds);
        const std::string t = tmp / "T";
        ASSERT_NO_FATAL_FAILURE(removeAll(t));
        ASSERT_NO_FATAL_FAILURE(writeFiles(t, row.files));
        bool own = false;
        std::string where;
        kv::install::Unread unread;
        EXPECT_EQ(kv::install::holdsOwnFiles(originals(), open(t), tree(t), t, &own, &where, &unread), 0)
            << unread.path;
        EXPECT_EQ(own, *row.own != '\0');
        EXPECT_EQ(where, row.own);
    }
}

// An entry's original: the earlier version's file of the build folder (the
// program files there are none), else the shipped one.
TEST_F(LeftJudgingTest, AnEntrysOriginalIsTheEarlierFileOrTheShippedOne) {
    const struct {
        const char* path;
        bool folder;
        std::string original;
    } rows[] = {
        {"Clienti.pro", false, tmp / "B/Clienti.pro"},
        {"Documenti_Allegati/a.pdf", false, tmp / "B/Documenti_Allegati/a.pdf"},
        {"Documenti_Allegati", true, tmp / "B/Documenti_Allegati"},
        {"unins000.dll", false, tmp / "D/unins000.dll"},
        {"Modelli", true, tmp / "D/Modelli"},
        {"Modelli/m.txt", false, tmp / "D/Modelli/m.txt"},
        {"Clienti.pro", true, ""},
        {"kavelto", false, ""},
        {"Altro.pro", false, ""},
        {"Clienti.pro/x", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string original = "?";
        int error = 0;
        EXPECT_TRUE(kv::install::originalOf(originals(), row.path, row.folder, &original, &error)) << error;
        EXPECT_EQ(original, row.original);
    }
}

}  // namespace
}  // namespace kvinstall
