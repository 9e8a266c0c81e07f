// The install's start (installer.cpp, with the folder check): the folder the
// command runs in and the source folder the build folder's cache names, whose
// failures are named, never taken for an answer; a folder the check refuses
// stays refused whatever call fails.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "install/installer.h"
#include "install/sys.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"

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
        ::alarm(kvtest::kHangSeconds);  // a read that waits ends the child, and the test fails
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
             ASSERT_EQ(::chown((tmp / "gruppo").c_str(), 0, kNobodyGroup), 0);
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

// Folders below `base`, each made in the one before it through descriptors,
// until the path of the next name below the last, `last`, is `length` bytes
// long; that path. Every name is at most 200 bytes.
std::string deepFolder(const std::string& base, size_t length, const std::string& last) {
    std::string path = base;
    int at = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(at, 0) << base;
    for (int n = 0; path.size() + 1 + last.size() < length; ++n) {
        size_t room = length - path.size() - 1 - last.size() - 1;  // this name's, and its slash
        size_t size = std::min<size_t>(room, 200);
        if (room > size && room - size < 2) size -= 2;  // room for one more name, and its slash
        const std::string name = std::string(size, char('a' + n % 26));
        EXPECT_EQ(::mkdirat(at, name.c_str(), 0755), 0) << path << "/" << name << ": " << std::strerror(errno);
        const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        EXPECT_GE(next, 0) << path << "/" << name;
        ::close(at);
        at = next;
        path += "/" + name;
    }
    ::close(at);
    path += "/" + last;
    EXPECT_EQ(path.size(), length);
    return path;
}

// A program folder whose path the program could not open its files by (it
// names them by their whole path, which the system takes up to PATH_MAX - 1
// bytes, the longest an attachment's in Documenti_Allegati) is refused at
// once, with the cause, by the check before the build and by the install
// alike, as given or as the system reaches it through a link, and nothing is
// made; one of the longest path the program takes is installed, and the
// install ends well.
TEST(InstallStartTest, AFolderWhosePathIsTooLongForTheProgramIsRefusedAtOnce) {
    TempFolder tmp;
    const Workshop w{tmp / "work"};
    const size_t longest = kv::install::kLongestFolderPath;
    ASSERT_EQ(longest, size_t(PATH_MAX - 1 - 20 - NAME_MAX));
    makeFolder(tmp / "a");
    makeFolder(tmp / "b");
    makeFolder(tmp / "c");
    makeFolder(tmp / "d");
    const std::string overLink = deepFolder(tmp / "d", longest + 1, "Kavelto");
    makeLink(overLink.substr(0, overLink.size() - 8), tmp / "corta");
    const struct {
        const char* what;
        std::string folder;
        size_t length;  // the path the refusal names, and how long it is; 0: taken
    } rows[] = {
        {"the longest path the program takes", deepFolder(tmp / "a", longest, "Kavelto"), 0},
        {"a byte longer", deepFolder(tmp / "b", longest + 1, "Kavelto"), longest + 1},
        {"longer than PATH_MAX", deepFolder(tmp / "c", 4222, "Kavelto"), 4222},
        {"a short path through a link to one a byte too long", tmp / "corta/Kavelto", longest + 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string before = contents(tmp.path());
        const InstallRun checked = installHere(w.request(row.folder, true), 0, 0);
        const InstallRun installed = installHere(w.request(row.folder), 0, 0);
        if (!row.length) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(installed.rc, 0) << installed.failed << installed.warned;
            EXPECT_EQ(readText(row.folder + "/kavelto"), "new program");
            continue;
        }
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(installed.rc, 1) << installed.warned;
        EXPECT_EQ(checked.failed, installed.failed);
        EXPECT_NE(flat(installed.failed).find(" ha un percorso troppo lungo"), std::string::npos) << installed.failed;
        EXPECT_NE(flat(installed.failed).find(": " + std::to_string(row.length) + " byte "), std::string::npos)
            << installed.failed;
        EXPECT_NE(flat(installed.failed).find("ne accetta al massimo " + std::to_string(longest) + "."),
                  std::string::npos)
            << installed.failed;
        EXPECT_NE(installed.failed.find("Indicare con KAVELTO_HOME una cartella dal percorso più corto"),
                  std::string::npos)
            << installed.failed;
        if (row.folder.size() != row.length)
            EXPECT_NE(installed.failed.find("attraverso i collegamenti del suo percorso (" + overLink + ")"),
                      std::string::npos)
                << installed.failed;
        EXPECT_EQ(contents(tmp.path()), before);
    }
}

}  // namespace
}  // namespace kvinstall
