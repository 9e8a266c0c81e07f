// Every call the install makes to the system, made to fail in turn: the first,
// then the second, and so on until an install runs to its end with none
// failed. Each install ends one of two ways: refused, with the failure's cause
// named and every file that was there as it was, nothing temporary left; or
// done, with the folder as an install with no failure leaves it. Three kinds
// of install: a new folder that gets an earlier version's archives, an update
// of a folder with the workshop's archives, an update of a folder without.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "install/sys.h"
#include "install/words.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// Everything under `dir` with what it holds: kind, name, permissions and, for
// a file, its bytes; "<missing>" when there is nothing.
std::string contents(const std::string& dir) {
    std::vector<std::string> lines;
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& at,
                                                                            const std::string& shown) {
        DIR* d = ::opendir(at.c_str());
        if (!d) return;
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = at + "/" + name;
            const std::string show = shown.empty() ? name : shown + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) continue;
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
            if (S_ISDIR(st.st_mode)) {
                lines.push_back("d " + show + " " + mode);
                walk(path, show);
            } else if (S_ISREG(st.st_mode)) {
                lines.push_back("f " + show + " " + mode + " [" + readText(path) + "]");
            } else {
                lines.push_back("? " + show);
            }
        }
    };
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return "<missing>";
    walk(dir, "");
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The descriptors this process holds, by number.
std::string openDescriptors() {
    std::string out;
    DIR* d = ::opendir("/proc/self/fd");
    std::vector<int> fds;
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (e->d_name[0] != '.') fds.push_back(std::atoi(e->d_name));
    if (d) ::closedir(d);
    std::sort(fds.begin(), fds.end());
    for (int fd : fds)
        if (!d || fd != ::dirfd(d)) out += std::to_string(fd) + " ";
    return out;
}

// What an install in this process said and did.
struct InstallRun {
    int rc = -1;
    std::string said, failed, warned, done;
    std::string failedCall;  // the call made to fail, if one was
    long calls = 0;
};

InstallRun installHere(const kv::install::InstallRequest& request, long failAt, int error) {
    InstallRun run;
    kv::install::InstallTalk talk;
    talk.say = [&](const std::string& text) { run.said += text + "\n"; };
    talk.fail = [&](const std::string& text) { run.failed += text + "\n"; };
    talk.warn = [&](const std::string& text) { run.warned += text + "\n"; };
    talk.done = [&](const std::string& text) { run.done += text + "\n"; };
    kv::install::sys::Faults faults;
    faults.failAt = failAt;
    faults.error = error;
    kv::install::sys::faults = &faults;
    run.rc = kv::install::install(request, talk);
    kv::install::sys::faults = nullptr;
    run.failedCall = faults.failed;
    run.calls = faults.calls;
    return run;
}

// A memory file system where there is one: its syncs cost nothing, and the
// test runs an install for every call an install makes.
std::string quickFolder() {
    struct stat st {};
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

class InstallFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        // An earlier version's build folder: its archives, password file, logo
        // and attachments (a folder in a folder), beside the new program.
        writeFiles(w.build, {{"Clienti.pro", "customers of years"},
                             {"Clienti.pro.jrn", "a pending journal"},
                             {"Kavelto.ini", "settings"},
                             {"2026.lav", "work cards of 2026"},
                             {"unins000.dll", "the workshop's own password"},
                             {"Logo.bmp", "the logo"},
                             {"Documenti_Allegati/a.pdf", "an attachment"},
                             {"Documenti_Allegati/2026/b.pdf", "another attachment"}});
        // The folder that holds the program folder is written by its group as
        // well (root's, with no other user in it): the install asks the
        // system who is in that group.
        makeFolder(tmp / "srv", 0775);
        sources = contents(w.build) + contents(w.data);
    }

    struct Kind {
        const char* what;
        std::function<void(const std::string&)> make;  // makes the program folder as it is before the install
    };

    std::vector<Kind> kinds() {
        return {
            {"a new folder with the earlier archives", [](const std::string&) {}},
            {"an update of a folder with the workshop's archives",
             [](const std::string& dst) {
                 writeFiles(dst, {{"kavelto", "old program"},
                                  {"Guida.pdf", "old manual"},
                                  {"Clienti.pro", "the workshop's customers"},
                                  {"Kavelto.ini", "the workshop's settings"},
                                  {"unins000.dll", "the workshop's new password"},
                                  {"Documenti_Allegati/c.pdf", "the workshop's attachment"}});
             }},
            {"an update of a folder without archives",
             [](const std::string& dst) {
                 writeFiles(dst, {{"kavelto", "old program"},
                                  {"kavelto_sound.so", "old player"},
                                  {"Avviso.mp3", "shipped sound"}});
                 makeFolder(dst + "/Documenti_Allegati");
             }},
            // One the install refuses: an attachments folder that holds files
            // already is no place for the earlier ones. It stays refused.
            {"an update of a folder without archives whose attachments folder is not empty",
             [](const std::string& dst) {
                 writeFiles(dst, {{"kavelto", "old program"}, {"Documenti_Allegati/c.pdf", "an attachment"}});
             }},
        };
    }

    // The program folder made again as `kind` has it.
    void fresh(const Kind& kind) {
        removeAll(dst);
        setMode(tmp / "srv", 0775);
        if (std::string(kind.what).find("new folder") == std::string::npos) {
            makeFolder(dst);
            kind.make(dst);
        }
    }

    TempFolder tmp{quickFolder()};
    Workshop w{tmp.path()};
    const std::string dst = tmp / "srv/Kavelto";
    std::string sources;
};

TEST_F(InstallFaultsTest, EveryCallThatFailsEndsRefusedWithNothingChangedOrDoneWhole) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        const std::string first = contents(tmp / "srv");
        const InstallRun whole = installHere(w.request(dst), 0, 0);
        // Done, or (one kind) refused with the folder as it was.
        const bool taken = whole.rc == 0;
        ASSERT_EQ(whole.rc, std::string(kind.what).find("not empty") == std::string::npos ? 0 : 1) << whole.failed;
        ASSERT_EQ(whole.warned, "");
        const std::string done = contents(tmp / "srv");
        if (!taken) ASSERT_EQ(done, first);
        ASSERT_GT(whole.calls, 50);

        // Every call with EIO; a sample with the other errors a failing
        // system gives (no memory, no permission).
        struct Plan {
            int error;
            long every;
        };
        for (const Plan plan : {Plan{EIO, 1}, Plan{ENOMEM, 7}, Plan{EACCES, 5}}) {
            const std::string cause = kv::install::causeOf(plan.error);
            long refused = 0;
            for (long n = 1;; n += plan.every) {
                ASSERT_NO_FATAL_FAILURE(fresh(kind));
                const std::string before = contents(tmp / "srv");
                const std::string descriptors = openDescriptors();
                const InstallRun run = installHere(w.request(dst), n, plan.error);
                SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed with " + cause);
                EXPECT_EQ(openDescriptors(), descriptors) << "a descriptor was left open";
                if (run.failedCall.empty()) {
                    // No call of that number: the install ran to its end.
                    EXPECT_EQ(run.rc, whole.rc) << run.failed;
                    EXPECT_EQ(contents(tmp / "srv"), done);
                    break;
                }
                if (run.rc != 0) {
                    ++refused;
                    EXPECT_EQ(run.rc, 1);
                    // Named with its cause: the system's error in words (a
                    // refused permission may be told as the permission the
                    // user lacks, with what to do); or refused as without it.
                    const bool named = run.failed.find(cause) != std::string::npos ||
                                       (plan.error == EACCES && run.failed.find("permesso") != std::string::npos) ||
                                       (!taken && run.failed == whole.failed);
                    EXPECT_TRUE(named) << run.failed;
                    EXPECT_EQ(contents(tmp / "srv"), before) << run.failed;
                    continue;
                }
                EXPECT_TRUE(taken) << "refused without the failure, taken with it";
                // Done, though a call failed: one whose failure changes nothing
                // (a user's name for a message), or one after the program was
                // in place, which is told, and which the next run ends.
                if (run.warned.empty()) {
                    EXPECT_EQ(contents(tmp / "srv"), done) << run.said;
                    continue;
                }
                EXPECT_NE(run.warned.find(cause), std::string::npos) << run.warned;
                const InstallRun next = installHere(w.request(dst), 0, 0);
                EXPECT_EQ(next.rc, 0) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), done) << run.warned;
            }
            EXPECT_GT(refused, 0);

        }
    }
    EXPECT_EQ(contents(w.build) + contents(w.data), sources) << "the install wrote where it only reads";
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// A disk whose rename neither refuses to replace nor swaps (EINVAL, as some
// network disks answer): every kind of install ends as on any other disk.
TEST_F(InstallFaultsTest, ADiskWithoutRenameFlagsGivesTheSameInstall) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        const InstallRun whole = installHere(w.request(dst), 0, 0);
        const std::string done = contents(tmp / "srv");
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        kv::install::InstallTalk talk;
        std::string failed;
        talk.say = [](const std::string&) {};
        talk.fail = [&](const std::string& text) { failed += text; };
        kv::install::sys::Faults faults;
        faults.every = "renameat2";
        faults.error = EINVAL;
        kv::install::sys::faults = &faults;
        const int rc = kv::install::install(w.request(dst), talk);
        kv::install::sys::faults = nullptr;
        EXPECT_EQ(rc, whole.rc) << failed;
        if (whole.rc == 0) EXPECT_NE(faults.failed, "");  // a refused install renames nothing
        EXPECT_EQ(contents(tmp / "srv"), done);
    }
}

// A folder the check must refuse stays refused whatever call fails: a failure
// is never taken for "nobody else can write it" or "it is not inside the build
// folder". Each call of the check is made to fail in turn.
TEST_F(InstallFaultsTest, AFolderTheCheckRefusesIsNeverTakenWhenACallFails) {
    struct Row {
        const char* what;
        std::string folder;
        std::function<void()> make;
        bool rootOnly;
    };
    const std::vector<Row> rows = {
        {"inside the build folder", w.build + "/officina", [] {}, false},
        {"inside the source folder", w.clone + "/officina", [] {}, false},
        // Written by its group, which holds another user (nobody, whose own
        // group it is).
        {"in a folder that other users of its group can write", tmp / "gruppo/Kavelto",
         [this] {
             makeFolder(tmp / "gruppo", 0775);
             ASSERT_EQ(::chown((tmp / "gruppo").c_str(), 0, kNobody), 0);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && !root()) {
            std::cout << "Not root: a folder of a group holding another user cannot be made: " << row.what
                      << " left out\n";
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(row.make());
        const kv::install::InstallRequest request = w.request(row.folder, true);
        const InstallRun plain = installHere(request, 0, 0);
        ASSERT_EQ(plain.rc, 1);
        const std::string before = contents(tmp.path());
        for (long n = 1;; ++n) {
            const InstallRun run = installHere(request, n, EIO);
            SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
            EXPECT_EQ(run.rc, 1) << "taken: " << run.failed;
            if (run.failedCall.empty()) break;
            EXPECT_NE(run.failed, "");
        }
        EXPECT_EQ(contents(tmp.path()), before);
    }
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// The questions the installer's start asks: the folder the command runs in,
// and the source folder the build folder's cache names. A failure is named,
// never taken for "/" or for no cache; what is no file at the cache's place is
// named without being opened in a way that could wait.
TEST(InstallStartTest, AFolderOrACacheThatCannotBeReadIsAnError) {
    kv::install::sys::Faults faults;
    faults.every = "getcwd";
    faults.error = EIO;
    kv::install::sys::faults = &faults;
    int error = 0;
    const std::string relative = kv::install::absolutePath("officina", &error);
    kv::install::sys::faults = nullptr;
    EXPECT_EQ(relative, "");
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(kv::install::absolutePath("/srv/officina", &error), "/srv/officina");
    EXPECT_EQ(error, 0);

    TempFolder tmp;
    const std::string build = tmp / "build";
    makeFolder(build);
    std::string refusal;
    EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "");  // none: no cache there
    EXPECT_EQ(refusal, "");
    writeText(build + "/CMakeCache.txt", "X:STRING=1\nCMAKE_HOME_DIRECTORY:INTERNAL=/src/kavelto\nY:BOOL=ON\n");
    EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "/src/kavelto");
    EXPECT_EQ(refusal, "");
    for (const char* call : {"open", "fstat", "read"}) {
        SCOPED_TRACE(call);
        faults = {};
        faults.every = call;
        faults.error = EIO;
        kv::install::sys::faults = &faults;
        EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "");
        kv::install::sys::faults = nullptr;
        EXPECT_EQ(refusal, "Impossibile leggere " + build +
                               "/CMakeCache.txt, che indica la cartella dei sorgenti da cui è stato compilato il "
                               "programma.\nCausa: errore di lettura o scrittura del disco.");
    }
    // A pipe no one writes: read as it opens, the answer would never come.
    removeAll(build + "/CMakeCache.txt");
    ASSERT_EQ(::mkfifo((build + "/CMakeCache.txt").c_str(), 0644), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);  // a read that waits ends the child, and the test fails
        std::string said;
        kv::install::sourceOfBuild(build, &said);
        ::_exit(said == "Impossibile leggere " + build +
                            "/CMakeCache.txt, che indica la cartella dei sorgenti da cui è stato compilato il "
                            "programma: al suo posto c'è un canale di comunicazione (FIFO)."
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace kvinstall
