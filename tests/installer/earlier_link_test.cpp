// A link among the earlier version's files, beside what the program folder
// holds at its name: the plan judges both sides, and the commands only clear
// the way as that judgement says, opening nothing that is no regular file;
// followed, the next runs bring the rest and end 0, with nothing lost.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/hang_guard.h"
#include "install/earlier_plan.h"
#include "install/fd.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

using kv::install::Held;

// Runs `command` with /bin/sh as printed, as this user: its exit status (-1:
// it did not end by itself within the guard's time, as a command reading a
// FIFO would not).
int inSh(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(kvtest::kHangSeconds);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

kv::install::EarlierPlan planOf(const Workshop& w, const std::string& folder) {
    kv::install::Fd build(::open(w.build.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    kv::install::Fd data(::open(w.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    kv::install::Fd held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    kv::install::Originals o;
    o.build = build.get();
    o.data = data.get();
    o.buildPath = w.build;
    o.dataPath = w.data;
    kv::install::Holdings h;
    h.folder = held ? held.get() : -1;
    h.folderPath = folder;
    h.hasProgram = true;
    return kv::install::planEarlier(o, h);
}

// The program folder holds the program and no archive; the build folder's
// Logo.bmp is a link to a file. At Logo.bmp the program folder holds nothing,
// the same bytes, its own other bytes, a link, or a FIFO: the plan says which,
// and the install's advice, each command run in /bin/sh with a time limit,
// ends (no command waits on the FIFO) and leads to a run that ends 0. The
// program folder's own logo stays; a FIFO or a link there goes aside, kept.
TEST_F(InstallFaultsTest, ALinkAmongTheEarlierFilesIsAdvisedByWhatTheFolderHoldsAtItsName) {
    const std::vector<Kind> all = kinds();
    const std::string logo = readText(w.build + "/Logo.bmp");
    const std::string moved = tmp / "altrove/Logo.bmp";
    const struct {
        const char* what;
        std::function<void(const std::string& at)> make;  // what the folder holds at Logo.bmp
        Held judged;
        std::string after;  // the folder's Logo.bmp once the advice was followed and the install ran
    } rows[] = {
        {"nothing", [](const std::string&) {}, Held::Absent, logo},
        {"the same bytes", [&](const std::string& at) { writeText(at, logo); }, Held::Same, logo},
        {"its own logo", [](const std::string& at) { writeText(at, "the folder's own logo"); }, Held::Other,
         "the folder's own logo"},
        {"a link to another file",
         [&](const std::string& at) {
             writeText(tmp / "altrove/other.bmp", "another logo");
             makeLink(tmp / "altrove/other.bmp", at);
         },
         Held::NotFile, logo},
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, Held::NotFile, logo},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "altrove"));
        ASSERT_NO_FATAL_FAILURE(writeText(moved, logo));
        ASSERT_NO_FATAL_FAILURE(removeAll(w.build + "/Logo.bmp"));
        ASSERT_NO_FATAL_FAILURE(makeLink(moved, w.build + "/Logo.bmp"));
        ASSERT_NO_FATAL_FAILURE(row.make(dst + "/Logo.bmp"));
        const kv::install::EarlierPlan plan = planOf(w, dst);
        ASSERT_EQ(plan.stop, kv::install::EarlierPlan::Stop::NotFiles);
        ASSERT_EQ(plan.notFiles.size(), 1u);
        EXPECT_EQ(plan.notFiles[0].at, "Logo.bmp");
        EXPECT_TRUE(plan.notFiles[0].leadsToFile);
        EXPECT_EQ(int(plan.notFiles[0].there), int(row.judged));
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        const InstallRun run = installHere(w.request(dst), 0, 0);
        ASSERT_EQ(run.rc, 1) << run.done;
        EXPECT_EQ(checked.failed, run.failed);
        // The advice only clears the way (the link goes aside, a copy of
        // the file it leads to in its place where the folder holds nothing
        // there); the next runs bring the rest.
        InstallRun next = run;
        for (int round = 0; next.rc == 1 && round < 3; ++round) {
            const std::vector<std::vector<std::string>> ways = adviceOf(next);
            ASSERT_FALSE(ways.empty()) << next.failed;
            for (const std::string& c : ways[0]) {
                EXPECT_NE(c.rfind("cp ", 0) == 0 && c.find("'" + dst) != std::string::npos, true)
                    << "a command brings a file into the program folder:\n"
                    << c;
                ASSERT_EQ(inSh(c), 0) << c << "\nin:\n" << next.failed;
            }
            next = installHere(w.request(dst), 0, 0);
        }
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/Logo.bmp"), row.after);
        EXPECT_EQ(readText(moved), logo);
        struct stat st {};
        EXPECT_TRUE(::lstat((w.build + "/Logo.bmp").c_str(), &st) != 0 || S_ISREG(st.st_mode))
            << "the link is still in the build folder";
        EXPECT_EQ(::lstat((w.build + "/Logo.bmp.da-controllare").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was not kept beside where it stood";
        if (row.judged == Held::NotFile) {
            EXPECT_EQ(::lstat((tmp / "srv/Kavelto-da-controllare/Logo.bmp").c_str(), &st), 0)
                << "what stood in the folder was not kept";
        }
        removeAll(tmp / "srv/Kavelto-da-controllare");
        removeAll(tmp / "altrove");
        removeAll(w.build + "/Logo.bmp");
        removeAll(w.build + "/Logo.bmp.da-controllare");
        ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Logo.bmp", logo));
    }
}

}  // namespace
}  // namespace kvinstall
