// Another user's things among the earlier version's files and in this user's
// folders: the advice prints only commands this user runs with its own rights
// (a copy of what it can read, a rename beside where the thing stands), never
// an administrator's; followed as printed, in /bin/sh, as that user, the next
// run goes on without what was set aside, says where it left it, and loses
// nothing; the same way typed again after the workshop saved changes no file.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "install/earlier_plan.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// Runs `command` as the user nobody with /bin/sh, as printed: its exit
// status (-1: it did not end by itself before the guard's time).
int shAsNobody(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(kvtest::kHangSeconds);  // a command that blocks for ever ends, and the test fails
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(97);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The commands of a way, each typed after the one before ended 0; how many
// ended 0.
size_t typedAsNobody(const std::vector<std::string>& commands) {
    size_t done = 0;
    for (const std::string& c : commands) {
        if (shAsNobody(c) != 0) break;
        ++done;
    }
    return done;
}

std::string ownerOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "<missing>";
    return std::to_string(st.st_uid);
}

// The first command of `commands` that copies, compares, opens or moves
// `path`, another user's thing, but for the rename that gives it its first
// set-aside name beside where it stands; empty where none does.
std::string touchingTheirs(const std::vector<std::string>& commands, const std::string& path) {
    const std::string quoted = kv::install::shellQuoted(path);
    const std::string rename = "mv -n -T -- " + quoted + " " + kv::install::shellQuoted(path + ".da-controllare");
    for (const std::string& c : commands)
        if (c.find(quoted) != std::string::npos && c != rename) return c;
    return "";
}

// As the user nobody, another user's (root's) file among the earlier
// version's files, readable or not, at the top or in the attachments, for a
// new folder and for one without archives: the check and the install print
// the same advice, none of it an administrator's, and none of it copies
// root's file. Typed as printed, it leads to a run that ends 0, every byte of
// root's file still there, left under another name where it stood (that run,
// and every run after it, says where); typed again after the workshop saved
// a newer archive, no file changes.
TEST_F(InstallFaultsTest, AnotherUsersEarlierFileGetsOnlyThisUsersOwnCommands) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made, nor the install run as another user.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::string file;  // below the build folder
        mode_t mode;
    } rows[] = {
        {"root's settings file, readable", "Kavelto.ini", 0644},
        // (The advice had an administrator copy it for this user.)
        {"root's settings file, unreadable", "Kavelto.ini", 0600},
        {"root's archive, unreadable", "2026.lav", 0600},
        {"root's attachment in a folder of a folder, unreadable", "Documenti_Allegati/2026/b.pdf", 0600},
    };
    Child nobody;
    nobody.asNobody = true;
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const Kind* kind : {&all[0], &all[2]})
        for (const auto& row : rows) {
            const size_t way = 0;
            SCOPED_TRACE(std::string(kind->what) + ": " + row.what);
            for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind, 0755));
            giveAllToNobody(tmp.path());
            const std::string file = w.build + "/" + row.file;
            const std::string aside = file + ".da-controllare";
            ASSERT_NO_FATAL_FAILURE(giveTo(file, 0, 0));
            ASSERT_NO_FATAL_FAILURE(setMode(file, row.mode));
            const Outcome checked = runInstall(w.request(dst, true), nobody);
            const Outcome installed = runInstall(w.request(dst), nobody);
            ASSERT_EQ(installed.rc, 1) << installed.said;
            EXPECT_EQ(checked.rc, 1);
            EXPECT_EQ(checked.failed, installed.failed);
            EXPECT_EQ(installed.failed.find("sudo"), std::string::npos) << installed.failed;
            EXPECT_NE(installed.failed.find("utente root"), std::string::npos) << installed.failed;
            const std::vector<std::vector<std::string>> ways = adviceOf(installed);
            ASSERT_EQ(ways.size(), 1u) << installed.failed;
            EXPECT_EQ(touchingTheirs(ways[way], file), "") << installed.failed;
            EXPECT_EQ(typedAsNobody(ways[way]), ways[way].size()) << installed.failed;
            const Outcome next = runInstall(w.request(dst), nobody);
            ASSERT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(readText(dst + "/kavelto"), "new program");
            // Nothing lost: root's bytes under the name they were given
            // beside where they stood, root's still; said by this run and
            // the next, whatever the folder holds now.
            EXPECT_EQ(readText(file), "<missing>");
            EXPECT_EQ(readText(aside), earlier.at(row.file));
            EXPECT_EQ(ownerOf(aside), "0");
            EXPECT_NE(flat(next.said).find(aside + " (dell'utente root)"), std::string::npos) << next.said;
            const Outcome after = runInstall(w.request(dst), nobody);
            ASSERT_EQ(after.rc, 0) << after.failed;
            EXPECT_NE(flat(after.said).find(aside + " (dell'utente root)"), std::string::npos) << after.said;
            EXPECT_EQ(readText(dst + "/" + row.file), "<missing>");
            for (const auto& [path, bytes] : earlier) {
                if (path != row.file) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
            }
            // The same way again, after the workshop saved: no file changes.
            ASSERT_NO_FATAL_FAILURE(writeText(dst + "/Clienti.pro", "customers, saved since"));
            giveTo(dst + "/Clienti.pro", kNobody, kNobodyGroup);
            const std::string before = contents(tmp.path());
            typedAsNobody(ways[way]);
            EXPECT_EQ(contents(tmp.path()), before);
            ASSERT_NO_FATAL_FAILURE(removeAll(aside));
            ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
        }
}

// As the user nobody, a program folder that exists without the program, in
// each shape a workshop may leave one, beside root's earlier file that
// nobody cannot read: the first way of the advice, typed as printed, leads to
// runs that move on, each refusal with commands of this user's own and none
// the same as the one before, to one that ends 0 without root's file, saying
// where it left it, root's bytes all there.
TEST_F(InstallFaultsTest, AFolderWithoutTheProgramBesideAnotherUsersUnreadableFileIsNoDeadEnd) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made, nor the install run as another user.";
    const struct {
        const char* what;
        Files files;  // the program folder's
    } shapes[] = {
        {"empty", {}},
        {"only the settings file", {{"Kavelto.ini", "settings"}}},
        {"one archive with the same bytes", {{"Clienti.pro", "customers of years"}}},
        {"one archive with other bytes", {{"Clienti.pro", "the workshop's customers"}}},
        {"only a note of the user's", {{"Appunti.txt", "a note"}}},
        {"only attachments", {{"Documenti_Allegati/c.pdf", "an attachment"}}},
    };
    Child nobody;
    nobody.asNobody = true;
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string file = w.build + "/2026.lav";
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
        ASSERT_NO_FATAL_FAILURE(removeAll(dst));
        ASSERT_NO_FATAL_FAILURE(makeFolder(dst));
        ASSERT_NO_FATAL_FAILURE(writeFiles(dst, shape.files));
        setMode(tmp / "srv", 0755);
        giveAllToNobody(tmp.path());
        ASSERT_NO_FATAL_FAILURE(giveTo(file, 0, 0));
        ASSERT_NO_FATAL_FAILURE(setMode(file, 0600));
        std::string before;
        Outcome run;
        for (int round = 0; round < 4; ++round) {
            const Outcome checked = runInstall(w.request(dst, true), nobody);
            run = runInstall(w.request(dst), nobody);
            EXPECT_EQ(checked.failed, run.failed);
            if (run.rc == 0) break;
            ASSERT_EQ(run.rc, 1) << run.said;
            EXPECT_NE(run.failed, before) << "the same refusal again, after its advice was followed";
            EXPECT_EQ(run.failed.find("sudo"), std::string::npos) << run.failed;
            const std::vector<std::vector<std::string>> ways = adviceOf(run);
            ASSERT_FALSE(ways.empty()) << "a refusal with no commands:\n" << run.failed;
            EXPECT_EQ(typedAsNobody(ways[0]), ways[0].size()) << run.failed;
            before = run.failed;
        }
        ASSERT_EQ(run.rc, 0) << run.failed;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_EQ(readText(dst + "/2026.lav"), "<missing>");
        EXPECT_EQ(readText(file + ".da-controllare"), earlier.at("2026.lav"));
        EXPECT_EQ(ownerOf(file + ".da-controllare"), "0");
        EXPECT_NE(flat(run.said).find(file + ".da-controllare (dell'utente root)"), std::string::npos) << run.said;
        ASSERT_NO_FATAL_FAILURE(removeAll(file + ".da-controllare"));
        ASSERT_NO_FATAL_FAILURE(removeAll(tmp / "srv/Kavelto-da-controllare"));
        ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
    }
}

// A workshop's program folder of root's holding another user's (nobody's)
// thing at a name the workshop keeps: an archive, a settings file only its
// owner may read, an attachment, the attachments' folder itself. (Root may
// write anything there, and the owner could still take the workshop's file
// away.) The check and the install refuse alike before anything is copied,
// with a rename that never replaces, and no copy of nobody's thing; typed as
// printed, the next run ends 0, nobody's thing under another name beside
// where it stood (that run says where), nobody's still, and nothing of it at
// its name; typed again after the workshop saved, no file changes.
TEST_F(InstallFaultsTest, AnotherUsersThingAtAWorkshopsNameIsRenamedNeverCopied) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::string at;  // below the program folder
        mode_t mode;
        bool folder;
    } rows[] = {
        {"nobody's archive", "Clienti.pro", 0644, false},
        {"nobody's settings file, for its owner alone", "Kavelto.ini", 0600, false},
        {"nobody's attachment", "Documenti_Allegati/c.pdf", 0666, false},
        {"nobody's attachments folder", "Documenti_Allegati", 0777, true},
    };
    const auto typed = [](const std::vector<std::string>& commands) {
        size_t done = 0;
        for (const std::string& c : commands) {
            if (!typeCommand(c, false)) break;
            ++done;
        }
        return done;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[1], 0755));
        const std::string thing = dst + "/" + row.at;
        const std::string aside = thing + ".da-controllare";
        const std::string bytes = readText(thing);
        ASSERT_NO_FATAL_FAILURE(giveTo(thing, kNobody, kNobodyGroup));
        ASSERT_NO_FATAL_FAILURE(setMode(thing, row.mode));
        const Outcome checked = runInstall(w.request(dst, true));
        const Outcome installed = runInstall(w.request(dst));
        ASSERT_EQ(installed.rc, 1) << installed.said;
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(checked.failed, installed.failed);
        EXPECT_EQ(readText(dst + "/kavelto"), "old program") << "copied before the refusal";
        EXPECT_NE(installed.failed.find(thing + " (dell'utente nobody)"), std::string::npos) << installed.failed;
        const std::vector<std::vector<std::string>> ways = adviceOf(installed);
        ASSERT_FALSE(ways.empty()) << installed.failed;
        EXPECT_EQ(typed(ways[0]), ways[0].size()) << installed.failed;
        const Outcome next = runInstall(w.request(dst));
        ASSERT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_NE(flat(next.said).find(aside + " (dell'utente nobody)"), std::string::npos) << next.said;
        // Nothing lost: nobody's where it stood, under its new name, nobody's.
        EXPECT_EQ(ownerOf(aside), std::to_string(kNobody));
        EXPECT_EQ(readText(row.folder ? aside + "/c.pdf" : aside), row.folder ? "the workshop's attachment" : bytes);
        EXPECT_NE(ownerOf(thing), std::to_string(kNobody));
        for (const std::string& c : ways[0]) EXPECT_NE(c.rfind("cp ", 0), 0u) << installed.failed;
        // The same way again, after the workshop saved: no file changes.
        ASSERT_NO_FATAL_FAILURE(writeText(dst + "/2026.lav", "work cards, saved since"));
        const std::string before = contents(tmp.path());
        typed(ways[0]);
        EXPECT_EQ(contents(tmp.path()), before);
        ASSERT_NO_FATAL_FAILURE(removeAll(aside));
    }
}
// As the user nobody, another user's (root's) readable things among the
// earlier version's files beside what the install stops at first (a FIFO,
// a link of nobody's), and a link of nobody's to root's file: each refusal,
// of the check and of the install alike, names every one of root's things
// with its owner, whatever else it stops at, and no command copies, compares
// or moves one but by its rename beside where it stands. Typed as printed,
// the advice leads to a run that ends 0 with none of root's bytes in the
// program folder, all of them where they were or beside it, root's still,
// and that run says where it left them.
TEST_F(InstallFaultsTest, AnotherUsersReadableEarlierThingsAreNamedWhateverStopsTheRunAndNeverCopied) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made, nor the install run as another user.";
    const std::vector<Kind> all = kinds();
    const std::string elsewhere = tmp / "altrove";
    const struct {
        const char* what;
        const char* notFile;  // below the build folder: nobody's FIFO, or nobody's link to `linkTo`
        bool fifo;
        std::string linkTo;
        std::string theirs;  // root's readable file
        std::string named;   // what the refusal says of it
        const char* at;      // its name below the program folder; what must never hold root's bytes there
    } rows[] = {
        {"a FIFO beside root's archive", "Fornitori.pro", true, "", w.build + "/2026.lav",
         w.build + "/2026.lav (dell'utente root)", "2026.lav"},
        {"a link beside root's password file", "Fornitori.pro", false, elsewhere + "/Fornitori.pro",
         w.build + "/unins000.dll", w.build + "/unins000.dll (dell'utente root)", "unins000.dll"},
        {"a link to root's archive", "2026.lav", false, elsewhere + "/2026.lav", elsewhere + "/2026.lav",
         w.build + "/2026.lav, un collegamento a un file dell'utente root", "2026.lav"},
    };
    Child nobody;
    nobody.asNobody = true;
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const Kind* kind : {&all[0], &all[2]})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(kind->what) + ": " + row.what);
            ASSERT_NO_FATAL_FAILURE(removeAll(elsewhere));
            ASSERT_NO_FATAL_FAILURE(removeAll(tmp / "srv/Kavelto-da-controllare"));
            // (What an earlier row set aside beside where it stood goes.)
            ASSERT_EQ(std::system(("rm -rf -- '" + w.build + "'/*.da-controllare*").c_str()), 0);
            for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
            ASSERT_NO_FATAL_FAILURE(removeAll(w.build + "/" + row.notFile));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind, 0755));
            ASSERT_NO_FATAL_FAILURE(writeText(elsewhere + "/Fornitori.pro", "suppliers kept elsewhere"));
            const std::string notFile = w.build + "/" + row.notFile;
            if (row.fifo)
                ASSERT_EQ(::mkfifo(notFile.c_str(), 0600), 0);
            else
                ASSERT_NO_FATAL_FAILURE(makeLink(row.linkTo, notFile));
            ASSERT_NO_FATAL_FAILURE(writeText(row.theirs, "root's own bytes"));
            giveAllToNobody(tmp.path());
            ASSERT_NO_FATAL_FAILURE(giveTo(row.theirs, 0, 0));
            ASSERT_NO_FATAL_FAILURE(setMode(row.theirs, 0644));
            Outcome run;
            for (int round = 0; round < 4; ++round) {
                const Outcome checked = runInstall(w.request(dst, true), nobody);
                run = runInstall(w.request(dst), nobody);
                EXPECT_EQ(checked.failed, run.failed);
                if (run.rc == 0) break;
                ASSERT_EQ(run.rc, 1) << run.said;
                // (Named among what else stops the run, or as what stops it.)
                EXPECT_TRUE(flat(run.failed).find(row.named) != std::string::npos ||
                            flat(run.failed).find(row.theirs + " appartiene all'utente root") != std::string::npos ||
                            flat(run.failed).find(notFile + " appartiene all'utente root") != std::string::npos)
                    << run.failed;
                EXPECT_EQ(run.failed.find("sudo"), std::string::npos) << run.failed;
                const std::vector<std::vector<std::string>> ways = adviceOf(run);
                ASSERT_FALSE(ways.empty()) << "a refusal with no commands:\n" << run.failed;
                for (const std::vector<std::string>& way : ways) {
                    EXPECT_EQ(touchingTheirs(way, row.theirs), "") << run.failed;
                    if (row.linkTo == row.theirs)
                        for (const std::string& c : way)
                            if (c.rfind("cp ", 0) == 0 || c.rfind("cmp ", 0) == 0)
                                EXPECT_EQ(c.find(kv::install::shellQuoted(notFile)), std::string::npos) << c;
                }
                EXPECT_EQ(typedAsNobody(ways[0]), ways[0].size()) << run.failed;
            }
            ASSERT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(dst + "/kavelto"), "new program");
            EXPECT_NE(readText(dst + "/" + row.at), "root's own bytes");
            const std::string aside = row.theirs + ".da-controllare";
            const bool setAside = readText(row.theirs) == "<missing>";
            EXPECT_EQ(readText(setAside ? aside : row.theirs), "root's own bytes");
            EXPECT_EQ(ownerOf(setAside ? aside : row.theirs), "0");
            if (setAside) EXPECT_NE(flat(run.said).find(aside + " (dell'utente root)"), std::string::npos) << run.said;
            ASSERT_NO_FATAL_FAILURE(removeAll(aside));
            ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
        }
    ASSERT_NO_FATAL_FAILURE(removeAll(w.build + "/Fornitori.pro"));
    for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
}

// As the user nobody, in its own workshop's program folder, another user's
// (root's) thing at a name the workshop keeps, readable or not, of root's
// group or of nobody's (whose it is is its owner, never its group): the check
// and the install refuse alike, with nobody's own rename of it beside where it
// stands and no administrator's command; typed as printed, the next run ends
// 0, root's thing under its new name, root's still, and that run says where.
TEST_F(InstallFaultsTest, AnotherUsersThingAtAWorkshopsNameInThisUsersFolderGetsThisUsersRename) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made, nor the install run as another user.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::string at;  // below the program folder
        mode_t mode;
        gid_t group;
    } rows[] = {
        {"root's settings file, for its owner alone", "Kavelto.ini", 0600, 0},
        {"root's archive, readable", "Clienti.pro", 0644, 0},
        {"root's attachment, for its owner alone", "Documenti_Allegati/c.pdf", 0600, 0},
        {"root's archive, of nobody's group", "Clienti.pro", 0644, kNobodyGroup},
    };
    Child nobody;
    nobody.asNobody = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[1], 0755));
        giveAllToNobody(tmp.path());
        const std::string thing = dst + "/" + row.at;
        const std::string aside = thing + ".da-controllare";
        const std::string bytes = readText(thing);
        ASSERT_NO_FATAL_FAILURE(giveTo(thing, 0, row.group));
        ASSERT_NO_FATAL_FAILURE(setMode(thing, row.mode));
        const Outcome checked = runInstall(w.request(dst, true), nobody);
        const Outcome installed = runInstall(w.request(dst), nobody);
        ASSERT_EQ(installed.rc, 1) << installed.said;
        EXPECT_EQ(checked.failed, installed.failed);
        EXPECT_EQ(installed.failed.find("sudo"), std::string::npos) << installed.failed;
        EXPECT_NE(flat(installed.failed).find(thing + " (dell'utente root)"), std::string::npos) << installed.failed;
        const std::vector<std::vector<std::string>> ways = adviceOf(installed);
        ASSERT_EQ(ways.size(), 1u) << installed.failed;
        EXPECT_EQ(ways[0], std::vector<std::string>{"mv -n -T -- " + kv::install::shellQuoted(thing) + " " +
                                                    kv::install::shellQuoted(aside)});
        EXPECT_EQ(typedAsNobody(ways[0]), ways[0].size()) << installed.failed;
        const Outcome next = runInstall(w.request(dst), nobody);
        ASSERT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_NE(flat(next.said).find(aside + " (dell'utente root)"), std::string::npos) << next.said;
        EXPECT_EQ(readText(aside), bytes);
        EXPECT_EQ(ownerOf(aside), "0");
        ASSERT_NO_FATAL_FAILURE(removeAll(aside));
    }
}

// As the user nobody, a program folder without the program whose settings
// file is a link of nobody's to the workshop's settings kept elsewhere, beside
// root's settings file among the earlier version's files, readable or not:
// the advice, typed as printed, leads to a run that ends 0 with the
// workshop's settings in the program folder, as a file of its own, root's
// file untouched or beside where it stood.
TEST_F(InstallFaultsTest, ALinkedSettingsFileEndsAsTheWorkshopsOwnBesideAnotherUsersEarlierOne) {
    if (!root()) GTEST_SKIP() << "Not root: another user's file cannot be made, nor the install run as another user.";
    const std::vector<Kind> all = kinds();
    const std::string kept = tmp / "impostazioni/Kavelto.ini";
    const std::string theirs = w.build + "/Kavelto.ini";
    Child nobody;
    nobody.asNobody = true;
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const mode_t mode : {mode_t(0600), mode_t(0644)}) {
        SCOPED_TRACE(mode == 0600 ? "root's file unreadable" : "root's file readable");
        for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
        ASSERT_NO_FATAL_FAILURE(removeAll(tmp / "srv/Kavelto-da-controllare"));
        ASSERT_NO_FATAL_FAILURE(fresh(all[0], 0755));
        ASSERT_NO_FATAL_FAILURE(makeFolder(dst));
        ASSERT_NO_FATAL_FAILURE(writeText(kept, "the workshop's settings kept elsewhere"));
        ASSERT_NO_FATAL_FAILURE(makeLink(kept, dst + "/Kavelto.ini"));
        giveAllToNobody(tmp.path());
        ASSERT_NO_FATAL_FAILURE(giveTo(theirs, 0, 0));
        ASSERT_NO_FATAL_FAILURE(setMode(theirs, mode));
        const std::string theirBytes = readText(theirs);
        Outcome run;
        for (int round = 0; round < 4; ++round) {
            run = runInstall(w.request(dst), nobody);
            if (run.rc == 0) break;
            ASSERT_EQ(run.rc, 1) << run.said;
            const std::vector<std::vector<std::string>> ways = adviceOf(run);
            ASSERT_FALSE(ways.empty()) << "a refusal with no commands:\n" << run.failed;
            EXPECT_EQ(typedAsNobody(ways[0]), ways[0].size()) << run.failed;
        }
        ASSERT_EQ(run.rc, 0) << run.failed;
        struct stat st {};
        ASSERT_EQ(::lstat((dst + "/Kavelto.ini").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(readText(dst + "/Kavelto.ini"), "the workshop's settings kept elsewhere");
        EXPECT_EQ(readText(kept), "the workshop's settings kept elsewhere");
        const bool setAside = ownerOf(theirs) == "<missing>";
        EXPECT_EQ(readText(setAside ? theirs + ".da-controllare" : theirs), theirBytes);
        ASSERT_NO_FATAL_FAILURE(removeAll(theirs + ".da-controllare"));
        ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
    }
    for (const auto& [path, bytes] : earlier) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/" + path, bytes));
}
}  // namespace
}  // namespace kvinstall
