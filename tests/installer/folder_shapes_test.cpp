// Every shape of program folder that an install meets, against every shape of
// the earlier version's files in the build folder, on each kind of disk: a
// table, each pair on each disk a test of its own, each shape one row (its
// name, its words, what makes it). Each row runs the check before the build
// and the install; where they refuse, follows the first way of the advice as
// printed and runs them again, for two rounds at most. On every row
// (shape_rounds.h):
//   - the check ends as the install does, with the same commands;
//   - a run that ends 0 leaves a whole workshop in the program folder, with
//     the workshop's own password file wherever one stood;
//   - the advice, followed, leads there within two rounds;
//   - no round's first way undoes what an earlier round's first way chose;
//   - no file of the workshop is ever gone from the disk (one set aside is in
//     the aside folder beside the program folder);
//   - no printed line runs with another's rights;
//   - every command followed ends (a FIFO blocks nothing);
//   - the ways followed, run a second time after the workshop saved its
//     files, change no file.
// Then two sequences of their own: a move cut between its link and its unlink,
// and the build folder's archive saved anew after it; and several files that
// the program folder holds with other bytes than the earlier version's.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "install/install_names.h"
#include "install/sys.h"
#include "install_faults.h"
#include "install_support.h"
#include "shape_rounds.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// ---- The shapes: one row each.

// The bytes the fixture's files and the shapes' own are told by.
const char* const kShippedPassword = "shipped password file";
const char* const kNewerCustomers = "customers saved again by the earlier program";
const Files kOldProgram = {
    {"kavelto", "old program"}, {"kavelto_sound.so", "old player"}, {"Avviso.mp3", "shipped sound"}};

// What a program folder's shape leaves to the row beside the folder itself.
struct FolderMade {
    std::set<std::string> gone;  // what the workshop deleted after a run that said the program is installed
};

// A program folder as the install meets it: made into `t.dst` (absent before).
struct FolderRow {
    const char* name;  // in the test's name
    const char* what;  // in a failure's trace
    void (*make)(ShapeRoundsTest& t, FolderMade* made);
    // Whether the earlier version's files count: only a whole workshop (the
    // program with its archives) is a workshop's folder, into which none come.
    bool earlierCount = true;
    // Made from what an install did with every earlier file (AllEarlier): no
    // other shape of them.
    bool afterARun = false;
};

// The state a first install leaves when it ended 0 and could not remove its
// list (".copia-completa", EIO at its unlink): it said the program is
// installed, and that the next run removes the list.
void endedKeepingItsList(ShapeRoundsTest& t) {
    const InstallRun first = installFailing(t.w.request(t.dst), OwnCourse::nameOf("unlinkat", ".copia-completa"), EIO);
    ASSERT_EQ(first.failedCall, "unlinkat .copia-completa") << "the list was never removed";
    ASSERT_EQ(first.rc, 0) << first.failed;
    ASSERT_NE(readText(t.dst + "/.copia-completa"), "<missing>");
}

const FolderRow kFolderRows[] = {
    {"NoFolder", "no program folder", [](ShapeRoundsTest&, FolderMade*) {}},
    {"EmptyFolder", "an empty program folder", [](ShapeRoundsTest& t, FolderMade*) { makeFolder(t.dst); }},
    {"OnlySettings", "a program folder holding only a Kavelto.ini of its own",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, {{"Kavelto.ini", "the folder's own settings"}});
     }},
    {"OnlyNote", "a program folder holding only a note of the user's",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, {{"Appunti.txt", "the user's note"}});
     }},
    {"OnlyAttachments", "a program folder holding only attachments",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, {{"Documenti_Allegati/scansione.pdf", "an attachment of the folder's own"}});
     }},
    {"OneArchive", "a program folder holding one archive (the earlier one's bytes) and no program",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, {{"Clienti.pro", "customers of years"}});
     }},
    {"OneArchiveOtherBytes", "a program folder holding one archive of other bytes and no program",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, {{"Clienti.pro", "customers the folder holds"}});
     }},
    {"ProgramNoArchive", "a program folder holding the program and no archive",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         makeFolder(t.dst + "/Documenti_Allegati");
     }},
    {"ProgramOwnLogo", "a program folder holding the program, no archive, and a Logo.bmp of its own",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         writeFiles(t.dst, {{"Logo.bmp", "the folder's own logo"}});
     }},
    {"ProgramFifoAtLogo", "a program folder holding the program, no archive, and a FIFO at Logo.bmp",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         EXPECT_EQ(::mkfifo((t.dst + "/Logo.bmp").c_str(), 0644), 0);
     }},
    {"ProgramLinkAtLogo", "a program folder holding the program, no archive, and a link at Logo.bmp",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         writeText(t.tmp / "altrove/logo-della-cartella.bmp", "the logo the folder's link leads to");
         makeLink(t.tmp / "altrove/logo-della-cartella.bmp", t.dst + "/Logo.bmp");
     }},
    {"ProgramShippedPassword", "a program folder holding the program and the shipped password file only",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         writeFiles(t.dst, {{"unins000.dll", kShippedPassword}});
     }},
    {"ProgramOwnPassword", "a program folder holding the program and a password file of its own, no archive",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         writeFiles(t.dst, {{"unins000.dll", "the workshop's new password"}});
     }},
    {"WholeWorkshop", "a whole workshop (program, archives, its own password file)",
     [](ShapeRoundsTest& t, FolderMade*) {
         writeFiles(t.dst, kOldProgram);
         writeFiles(t.dst, {{"Guida.pdf", "old manual"},
                            {"unins000.dll", "the workshop's new password"},
                            {"Clienti.pro", "the workshop's customers"},
                            {"Kavelto.ini", "the workshop's settings"},
                            {"Logo.bmp", "the workshop's logo"},
                            {"Documenti_Allegati/c.pdf", "the workshop's attachment"}});
     },
     false},
    // A restore from a backup in place (cp -p: the same file, an older time)
    // after a run that said the program is installed: the restored file is
    // the workshop's own.
    {"EndedThenRestoredInPlace",
     "the program folder of a first install that ended 0 and kept its list, then Clienti.pro restored in place "
     "from a backup with cp -p",
     [](ShapeRoundsTest& t, FolderMade*) {
         ASSERT_NO_FATAL_FAILURE(endedKeepingItsList(t));
         const std::string backup = t.tmp / "casa/copia-di-sicurezza/Clienti.pro";
         writeText(backup, "customers from the workshop's backup");
         const struct timespec old[2] = {{1577836800, 0}, {1577836800, 0}};  // 2020
         ASSERT_EQ(::utimensat(AT_FDCWD, backup.c_str(), old, 0), 0);
         struct stat before {};
         struct stat after {};
         ASSERT_EQ(::stat((t.dst + "/Clienti.pro").c_str(), &before), 0);
         ASSERT_EQ(inBash("cp -p -- '" + backup + "' '" + t.dst + "/Clienti.pro'"), 0);
         ASSERT_EQ(::stat((t.dst + "/Clienti.pro").c_str(), &after), 0);
         ASSERT_EQ(before.st_ino, after.st_ino) << "not restored in place";
     },
     false, true},
    // Files deleted by the workshop after a run that said the program is
    // installed: that run ended its series, and they stay deleted.
    {"EndedThenDeleted",
     "the program folder of a first install that ended 0 and kept its list, then Logo.bmp and 2026.lav deleted",
     [](ShapeRoundsTest& t, FolderMade* made) {
         ASSERT_NO_FATAL_FAILURE(endedKeepingItsList(t));
         for (const char* name : {"Logo.bmp", "2026.lav"}) {
             ASSERT_EQ(::unlink((t.dst + "/" + name).c_str()), 0) << name;
             made->gone.insert(name);
         }
     },
     false, true},
};

// The earlier version's files in the build folder `t.w.build` (made with the
// fixture's: archives, a journal, settings, the password file, logo,
// attachments in a folder of a folder), as a shape changes them; `m` holds
// those files when the maker is called, and what the shape made of them after.
struct EarlierRow {
    const char* name;
    const char* what;
    void (*make)(ShapeRoundsTest& t, ShapeEarlierMade* m);
    bool needsRoot = false;  // another user's things, which only root can make
};

const EarlierRow kEarlierRows[] = {
    {"AllEarlier", "every earlier file in the build folder", [](ShapeRoundsTest&, ShapeEarlierMade*) {}},
    {"SomeEarlier", "some earlier files in the build folder",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         for (const char* gone : {"Kavelto.ini", "Logo.bmp", "Documenti_Allegati/2026"})
             removeAll(t.w.build + "/" + gone);
         for (const char* gone : {"Kavelto.ini", "Logo.bmp", "Documenti_Allegati/2026/b.pdf"}) m->files.erase(gone);
     }},
    {"NoArchive", "no archive but the password file, logo and attachments",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         for (const char* gone : {"Clienti.pro", "Clienti.pro.jrn", "Kavelto.ini", "2026.lav"}) {
             removeAll(t.w.build + "/" + gone);
             m->files.erase(gone);
         }
     }},
    {"LinkAtLogo", "the earlier Logo.bmp a link to the file the user moved",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         writeText(t.tmp / "altrove/Logo.bmp", "the logo, moved by the user");
         removeAll(t.w.build + "/Logo.bmp");
         makeLink(t.tmp / "altrove/Logo.bmp", t.w.build + "/Logo.bmp");
         m->files["Logo.bmp"] = "the logo, moved by the user";
     }},
    {"DanglingLinkAtLogo", "the earlier Logo.bmp a link that leads nowhere",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         removeAll(t.w.build + "/Logo.bmp");
         makeLink(t.tmp / "altrove/nessun-logo.bmp", t.w.build + "/Logo.bmp");
         m->files.erase("Logo.bmp");
     }},
    {"HardLinkAtArchive", "the earlier Clienti.pro with a second name elsewhere",
     [](ShapeRoundsTest& t, ShapeEarlierMade*) {
         EXPECT_EQ(::link((t.w.build + "/Clienti.pro").c_str(), (t.tmp / "altrove/Clienti-bis.pro").c_str()), 0);
     }},
    {"FifoAtLogo", "a FIFO at the earlier Logo.bmp",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         removeAll(t.w.build + "/Logo.bmp");
         EXPECT_EQ(::mkfifo((t.w.build + "/Logo.bmp").c_str(), 0644), 0);
         m->files.erase("Logo.bmp");
         m->fifo = "Logo.bmp";
     }},
    {"FolderAtArchive", "a folder at the earlier Clienti.pro",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         removeAll(t.w.build + "/Clienti.pro");
         writeText(t.w.build + "/Clienti.pro/vecchio.pro", "customers kept in a folder");
         m->files.erase("Clienti.pro");
     }},
    {"FolderAtLogo", "a folder at the earlier Logo.bmp",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         removeAll(t.w.build + "/Logo.bmp");
         writeText(t.w.build + "/Logo.bmp/logo-vecchio.bmp", "a logo kept in a folder");
         m->files.erase("Logo.bmp");
     }},
    {"AttachmentsAsFile", "a file at the earlier Documenti_Allegati",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         removeAll(t.w.build + "/Documenti_Allegati");
         writeText(t.w.build + "/Documenti_Allegati", "a file named as the attachments' folder");
         m->files.erase("Documenti_Allegati/a.pdf");
         m->files.erase("Documenti_Allegati/2026/b.pdf");
     }},
    {"AttachmentsAsLink", "the earlier Documenti_Allegati a link to the attachments kept elsewhere",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         ASSERT_EQ(::rename((t.w.build + "/Documenti_Allegati").c_str(), (t.tmp / "altrove/allegati").c_str()), 0);
         makeLink(t.tmp / "altrove/allegati", t.w.build + "/Documenti_Allegati");
         m->files.erase("Documenti_Allegati/a.pdf");
         m->files.erase("Documenti_Allegati/2026/b.pdf");
     }},
    {"DeepAttachments", "attachments in folders five deep",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         const std::string deep = "Documenti_Allegati/2026/03/15/Rossi/tagliando/d.pdf";
         writeText(t.w.build + "/" + deep, "an attachment deep in its folders");
         m->files[deep] = "an attachment deep in its folders";
     }},
    {"UnusedName", "a file of a name the program never used in the build folder",
     [](ShapeRoundsTest& t, ShapeEarlierMade*) { writeText(t.w.build + "/Promemoria.txt", "the user's reminder"); }},
    {"UnreadableArchive", "the earlier 2026.lav unreadable to the user",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         setMode(t.w.build + "/2026.lav", 0000);
         m->unreadable = {"2026.lav"};
     }},
    {"LinkInAttachments", "a link inside the earlier Documenti_Allegati",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         writeText(t.tmp / "altrove/collegato.pdf", "an attachment kept elsewhere");
         makeLink(t.tmp / "altrove/collegato.pdf", t.w.build + "/Documenti_Allegati/collegato.pdf");
         m->files["Documenti_Allegati/collegato.pdf"] = "an attachment kept elsewhere";
     }},
    {"OtherUsersSettings", "the earlier Kavelto.ini another user's (readable to all)",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         giveTo(t.w.build + "/Kavelto.ini", kOther, kOtherGroup);
         m->others = "Kavelto.ini";
         m->othersBytes = m->files["Kavelto.ini"];
         m->files.erase("Kavelto.ini");
     },
     true},
    {"OtherUsersUnreadable", "the earlier 2026.lav another user's, which the user may not read",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         giveTo(t.w.build + "/2026.lav", kOther, kOtherGroup);
         setMode(t.w.build + "/2026.lav", 0600);
         m->others = "2026.lav";
         m->othersBytes = m->files["2026.lav"];
         m->files.erase("2026.lav");
         m->unreadable = {"2026.lav"};
     },
     true},
    {"OtherUsersAttachments", "another user's folder inside the earlier Documenti_Allegati",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         giveTo(t.w.build + "/Documenti_Allegati/2026", kOther, kOtherGroup);
         giveTo(t.w.build + "/Documenti_Allegati/2026/b.pdf", kOther, kOtherGroup);
         m->others = "Documenti_Allegati/2026/b.pdf";
         m->othersBytes = m->files["Documenti_Allegati/2026/b.pdf"];
         m->files.erase("Documenti_Allegati/2026/b.pdf");
     },
     true},
    {"ShippedPassword", "the earlier password file equal to the shipped one",
     [](ShapeRoundsTest& t, ShapeEarlierMade* m) {
         writeText(t.w.build + "/unins000.dll", kShippedPassword);
         m->files["unins000.dll"] = kShippedPassword;
     }},
};

// Rows whose sound expectation today's installer does not meet yet, by
// "Folder_Earlier" ("*" for every shape of that side), with why: skipped, so
// that they are enabled in this one place once the installer meets them.
const std::vector<std::pair<const char*, const char*>> kAwaitingFix = {};

const char* awaitingFix(const FolderRow& folder, const EarlierRow& earlier) {
    for (const auto& [rows, why] : kAwaitingFix) {
        const std::string key = rows;
        const size_t cut = key.find('_');
        if (cut == std::string::npos) continue;
        const std::string f = key.substr(0, cut), e = key.substr(cut + 1);
        if ((f == "*" || f == folder.name) && (e == "*" || e == earlier.name)) return why;
    }
    return nullptr;
}

// A row as a failure and the list of tests show it: by its name.
void PrintTo(const FolderRow& row, std::ostream* out) { *out << row.name; }
void PrintTo(const EarlierRow& row, std::ostream* out) { *out << row.name; }

// Makes the earlier version's files as `earlier` has them, then the program
// folder as `folder` has it (its folder first made anew), and gives what the
// row expects.
ShapeExpected makeShapes(ShapeRoundsTest& t, const FolderRow& folder, const EarlierRow& earlier) {
    ShapeEarlierMade m;
    m.files = earlierIn(t.w.build);
    makeFolder(t.tmp / "altrove");
    earlier.make(t, &m);
    removeAll(t.dst);
    setMode(t.tmp / "srv", t.shared);
    FolderMade made;
    folder.make(t, &made);
    ShapeExpected e = t.expectFrom(m, folder.earlierCount);
    e.gone = made.gone;
    return e;
}

const FolderRow& folderRow(const std::string& name) {
    for (const FolderRow& row : kFolderRows)
        if (row.name == name) return row;
    ADD_FAILURE() << "no folder shape " << name;
    return kFolderRows[0];
}

const EarlierRow& earlierRow(const std::string& name) {
    for (const EarlierRow& row : kEarlierRows)
        if (row.name == name) return row;
    ADD_FAILURE() << "no earlier shape " << name;
    return kEarlierRows[0];
}

// ---- The table.

using ShapePair = std::tuple<FolderRow, EarlierRow, Disk>;

// Every pair of rows on every disk; a folder made from what an install did
// with every earlier file, with that shape of them alone.
std::vector<ShapePair> everyPair() {
    std::vector<ShapePair> out;
    for (const FolderRow& folder : kFolderRows)
        for (const EarlierRow& earlier : kEarlierRows)
            if (!folder.afterARun || std::string(earlier.name) == "AllEarlier")
                for (Disk disk : kDisks) out.emplace_back(folder, earlier, disk);
    return out;
}

class FolderShapeTest : public ShapeRoundsTest, public ::testing::WithParamInterface<ShapePair> {};

// Where a shape leaves room, the row expects what the workshop's user would:
//   - Over the disk without links, whole means what it means elsewhere. The
//     user named the program folder, and the run command starts the program
//     from it: what an update brings must end there. Such a disk takes no file
//     into an existing folder by the install (a rename there could replace
//     what appears at its name), but it takes the program files' replacements
//     and the user's own copies (`cp -n`, as the by-hand advice gives them):
//     an advice that copies in what the install cannot leads to a run that
//     ends 0 there. An advice that copies the workshop to another folder, to
//     be started from there, leaves the folder the user named without the new
//     program: such a row does not end.
//   - A link among the earlier files leads to a file of the workshop's: its
//     bytes are what must come in (by a command of the advice; the install
//     never follows a link by itself). A link that leads nowhere, or to a
//     folder, brings nothing, and nothing of it may be lost.
//   - A FIFO at an earlier file's name holds nothing to bring, but no run
//     ends 0 while it stands there unnamed: the advice sets it aside.
//   - A folder at an earlier file's name, or a file at the attachments'
//     folder's, is no earlier file (the earlier program could not have used
//     it as one): nothing of it need come in, and nothing of it may be lost.
//   - Another user's earlier file is the workshop's only once the user ran the
//     commands that bring it; a run that ends 0 while it still stands in the
//     build folder, neither brought in nor set aside by the user, and with no
//     file of its name in the program folder, left it unsaid. Beside another
//     user's things no command has an administrator's rights.
//   - The earlier password file equal to the shipped one is no password of
//     the workshop's: where none other stood, the shipped one is whole.
//   - After a run that said the program is installed, what the workshop
//     restored or deleted in the program folder is its own doing: the
//     restored file stays, the deleted ones do not come back.
TEST_P(FolderShapeTest, EndsWholeAsTheCheckSaysWithinTwoRoundsOfAdvice) {
    const auto& [folder, earlier, disk] = GetParam();
    SCOPED_TRACE(std::string(folder.what) + "; " + earlier.what + "; on " + diskName(disk));
    if (earlier.needsRoot && !root()) GTEST_SKIP() << "Not root: another user's file cannot be made.";
    if (const char* why = awaitingFix(folder, earlier)) GTEST_SKIP() << "Awaiting a fix of the installer: " << why;
    ShapeExpected e;
    ASSERT_NO_FATAL_FAILURE(e = makeShapes(*this, folder, earlier));
    endsWhole(disk, e);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, FolderShapeTest, ::testing::ValuesIn(everyPair()),
                         [](const ::testing::TestParamInfo<ShapePair>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    "_" + diskTestName(std::get<2>(info.param));
                         });

// ---- Two sequences of their own.

// On a disk without rename flags, an update cut between the link of
// Clienti.pro into the program folder and the unlink of its name in the copy
// (the old bytes stand in the program folder and in the copy, one file); then
// the earlier program saves Clienti.pro in the build folder anew. Either
// Clienti.pro may end in the program folder, the other kept on the disk; the
// runs end within two rounds, no round undoing another.
TEST_F(ShapeRoundsTest, AMoveCutBetweenItsLinkAndItsUnlinkThenASaveEndsWithinTwoRounds) {
    const kv::install::InstallRequest request = w.request(dst);
    ChildMaker afterLink(installEndedAfterLinking(request, "Clienti.pro"));
    ShapeEarlierMade made;
    made.files = earlierIn(w.build);
    ASSERT_NO_FATAL_FAILURE(makeShapes(*this, folderRow("ProgramNoArchive"), earlierRow("AllEarlier")));
    const int status = afterLink.run("");
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 77) << status;
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &a), 0);
    ASSERT_EQ(::stat((dst + "/.archivi.copia/Clienti.pro").c_str(), &b), 0);
    ASSERT_EQ(a.st_ino, b.st_ino) << "not cut between the link and the unlink";
    ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Clienti.pro", kNewerCustomers));
    made.files["Clienti.pro"] = kNewerCustomers;
    const ShapeExpected e = expectFrom(made, true);
    EXPECT_EQ(e.versions.at("Clienti.pro").size(), 2u);
    endsWhole(Disk::WithoutRenameFlags, e);
}

// A folder that never held the program, holding three of the earlier
// version's files with other bytes: all three are named in one refusal, and
// whatever the user sets aside goes into one aside folder. On a disk without
// links, the first refusal says first what the disk allows, before any
// advice about the files that differ.
class DifferingFilesShapeTest : public ShapeRoundsTest, public ::testing::WithParamInterface<Disk> {};

// Whether `text` names the file at `path` itself: "Clienti.pro" is not named
// by "Clienti.pro.jrn", though it is by "Clienti.pro." at a sentence's end.
bool namesFile(const std::string& text, const std::string& path) {
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 1)) {
        const size_t next = at + path.size();
        const auto nameChar = [&](size_t k) {
            return k < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_' || text[k] == '-');
        };
        if (nameChar(next)) continue;
        if (next < text.size() && text[next] == '.' && nameChar(next + 1)) continue;
        return true;
    }
    return false;
}

TEST_P(DifferingFilesShapeTest, SeveralDifferingFilesAreNamedInOneRefusalWithOneAsideFolder) {
    const Disk disk = GetParam();
    SCOPED_TRACE(std::string("three files of other bytes in a folder without the program; on ") + diskName(disk));
    ShapeEarlierMade made;
    made.files = earlierIn(w.build);
    ASSERT_NO_FATAL_FAILURE(makeShapes(*this, folderRow("EmptyFolder"), earlierRow("AllEarlier")));
    const Files own = {{"Clienti.pro", "the folder's own customers"},
                       {"Kavelto.ini", "the folder's own settings"},
                       {"2026.lav", "the folder's own work cards"}};
    ASSERT_NO_FATAL_FAILURE(writeFiles(dst, own));
    const ShapeExpected e = expectFrom(made, true);
    std::vector<std::string> refusals;
    endsWhole(disk, e, &refusals);
    ASSERT_FALSE(refusals.empty()) << "three files of other bytes, and no refusal";
    const std::string& first = refusals.front();
    size_t named = std::string::npos;  // the first refusal that names one of them
    for (size_t k = 0; k < refusals.size() && named == std::string::npos; ++k)
        for (const auto& [path, bytes] : own)
            if (namesFile(refusals[k], dst + "/" + path)) named = k;
    ASSERT_NE(named, std::string::npos) << "no refusal names the files that differ:\n" << first;
    for (const auto& [path, bytes] : own)
        EXPECT_TRUE(namesFile(refusals[named], dst + "/" + path))
            << dst << "/" << path << " is not named in the refusal that names the files that differ:\n"
            << refusals[named];
    std::vector<std::string> asides;
    if (DIR* d = ::opendir((tmp / "srv").c_str())) {
        while (const dirent* entry = ::readdir(d))
            if (std::string(entry->d_name).find("-da-controllare") != std::string::npos)
                asides.push_back(entry->d_name);
        ::closedir(d);
    }
    EXPECT_LE(asides.size(), 1u) << "more than one aside folder:\n" << listing(tmp / "srv");
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, DifferingFilesShapeTest, ::testing::ValuesIn(kDisks),
                         [](const ::testing::TestParamInfo<Disk>& info) { return diskTestName(info.param); });

}  // namespace
}  // namespace kvinstall
