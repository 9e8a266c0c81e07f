// The install's start (installer.cpp, with the folder check): the folder the
// command runs in and the source folder the build folder's cache names, whose
// failures are named, never taken for an answer; a folder the check refuses
// stays refused whatever call fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
