#pragma once
// What the installer's fault tests share: their fixture (an earlier version's
// build folder, and the program folder as each kind of install meets it); an
// install run in this process under a plan of faults, on each kind of disk
// an install meets, or cut off in a child just before a call of its own; what
// a folder holds, as the tests compare it; and the calls an install made.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "install/installer.h"
#include "install/sys.h"
#include "install_support.h"

namespace kvinstall {

// Everything under `dir` with what it holds: kind, name, permissions, owner
// and group (by number) and, for a file, its bytes; "<missing>" when there is
// nothing.
std::string contents(const std::string& dir);

// The earlier version's files in the build folder `build` (but the program
// files and the build's own), each path below it with its bytes.
std::map<std::string, std::string> earlierIn(const std::string& build);

// Everything under `from` copied to `to` as it is: folders, files with their
// bytes and permissions, and files of several names under several names
// still (a move cut between its link and its unlink leaves one).
void copyAsItIs(const std::string& from, const std::string& to);

// What an install in this process said and did.
struct InstallRun : Refusals {
    int rc = -1;
    std::string said, warned, done;
    std::string failedCall;  // the call made to fail, if one was
    long calls = 0;          // the calls of its own course (OwnCourse)
};

// The three kinds of disk an install meets: one whose rename refuses to
// replace and swaps names on request; one that answers EINVAL to both
// (network disks, some FUSE disks), where the install falls back on links and
// plain renames; and one that takes no links either (EPERM), where the
// install moves a file by a copy made where nothing stands.
enum class Disk { WithRenameFlags, WithoutRenameFlags, WithoutRenameFlagsOrLinks };
inline constexpr Disk kDisks[] = {Disk::WithRenameFlags, Disk::WithoutRenameFlags, Disk::WithoutRenameFlagsOrLinks};

const char* diskName(Disk disk);
// The disk as a parameterized test's entry names it ("RenameFlags", ...).
const char* diskTestName(Disk disk);

// The plan of faults that makes the system answer as `disk` does.
kv::install::sys::Faults planOn(Disk disk);

// The work of a child (ChildMaker) that runs an install of `request` on a disk
// without rename flags and ends with status 77 just after the link of `name`
// into the program folder, before the unlink of its name in the copy: the old
// bytes then stand at both names, one file. The call is known by what it is,
// in the run it ends.
std::function<int(const std::string&)> installEndedAfterLinking(const kv::install::InstallRequest& request,
                                                                const std::string& name);

// An install of `request` on `disk`, the call of number `failAt` of its own
// course (OwnCourse: a wait for the folder's lock is no part of it; none: 0)
// failing with `error`. The numbers count within the run alone: a test that
// fails a call it found in another run names it (installFailing).
InstallRun installHere(const kv::install::InstallRequest& request, long failAt, int error,
                       Disk disk = Disk::WithRenameFlags);

// An install of `request` on `disk` whose call `what`, as its own course names
// it ("unlinkat .copia-completa #1", OwnCourse), fails with `error`; its
// failedCall is empty where it made no such call.
InstallRun installFailing(const kv::install::InstallRequest& request, const std::string& what, int error,
                          Disk disk = Disk::WithRenameFlags);

// An install under the plan `faults` (and the test's beforeCall, cleared
// after it); what it said of its failure in `failed`. Its status.
int installWith(const kv::install::InstallRequest& request, kv::install::sys::Faults* faults, std::string* failed);

// The commands a refusal gives, each on a line of its own indented by two
// blanks, typed as the user nobody types them (those with "sudo" as root);
// how many there were.
int typeAsNobody(const std::string& refusal);

// The same, of a run's refusal: the commands of its way `way`, as
// adviceCommands reads them (every way checked for its form first).
int typeAsNobody(const Refusals& run, size_t way = 0);

// Installs in child processes, each cut just before a call of its own, as a
// kill or a power cut would end it there. The children come from a maker made
// with the cutter (ChildMaker), early in the test.
class Cutter {
public:
    explicit Cutter(const kv::install::InstallRequest& request);

    // True when the install on `disk` ended just before the call of number
    // `cutAt` of its own course (OwnCourse), false when it ran to its end
    // first.
    bool cut(long cutAt, Disk disk);

private:
    ChildMaker maker_;
};

// The rows of a table that a test leaves out when it is not run as root (they
// need another user's files): said at the test's end, which lists the test as
// skipped, with them, where everything it ran passed.
class RowsNeedingRoot {
public:
    // True (the row left out, and noted) for a row that needs root, not root.
    bool leftOut(bool needsRoot, const std::string& what);
    bool any() const { return !rows_.empty(); }
    std::string said() const;

private:
    std::vector<std::string> rows_;
};

// The calls of an install's own course, each known by what it is, as any run
// tells it: its kind, the name it is about (none for a call about a
// descriptor's number, which the files open meanwhile choose: a sync, a
// change of permissions, a look through /proc), and how many such calls came
// before it. A wait for the folder's lock is no part of that course: it comes
// where another process holds the lock a moment (as another install's look
// into /proc/PID/fdinfo can), and looks into every process of the machine,
// thousands of calls. A call's number in one run is no call of another.
// Follows the install's steps (installStep) while it lives, passing each on
// to the follower set before it.
class OwnCourse {
public:
    OwnCourse();
    ~OwnCourse();
    OwnCourse(const OwnCourse&) = delete;
    OwnCourse& operator=(const OwnCourse&) = delete;
    // A new run begins.
    void restart();
    // What the call `call` about `name` is ("unlinkat Clienti.pro #2"): empty
    // for one of a wait for the lock (from the first try of the lock to its
    // taking).
    std::string next(const char* call, const char* name);
    // What the `k`-th call `call` about `name` of a course is, as next() says
    // it (k 0: what such calls are, uncounted).
    static std::string nameOf(const std::string& call, const std::string& name, long k = 1);

private:
    bool waiting_ = false;
    std::map<std::string, long> seen_;
    std::function<void(const std::string&)> before_;  // the follower of the steps set before this one
};

// What an install asked of the system in its own course (OwnCourse), in order:
// each call with the name it was about, a sync or a change of permissions
// with the path of the file or folder it was made on, and what the call is in
// that course, by which a test fails it in another run (installFailing).
struct CallLog {
    struct Call {
        std::string call, name;
        std::string what;  // as OwnCourse names it
    };
    std::vector<Call> calls;
    void start();
    static void stop() { kv::install::sys::beforeCall = nullptr; }
    // The first call at or after `from` that `match` takes; calls.size() when none.
    size_t find(size_t from, const std::function<bool(const Call&)>& match) const;

private:
    OwnCourse course_;
};

// A workshop: an earlier version's build folder beside the new program, and
// the folder that holds the program folder, in a memory file system where
// there is one (its syncs cost nothing, and some tests run an install for
// every call an install makes).
class InstallFaultsTest : public ::testing::Test {
protected:
    void SetUp() override;

    struct Kind {
        const char* what;
        std::function<void(const std::string&)> make;  // makes the program folder as it is before the install
    };

    // A new folder with the earlier archives; an update of a folder with the
    // workshop's archives; of one without; of one without whose attachments
    // folder is not empty, which the install refuses.
    std::vector<Kind> kinds();

    // Where an install cut off leaves files it copied: a copy inside a folder
    // without archives, and a new folder prepared beside its place; `all`
    // the kinds().
    struct LeftPlace {
        const char* what;
        const Kind* kind;
        std::string copy;  // where the install cut off left its copy
    };
    std::vector<LeftPlace> leftPlaces(const std::vector<Kind>& all) const;

    // The program folder made again as `kind` has it, in a folder of the mode
    // `holder`.
    void fresh(const Kind& kind, mode_t holder = 0);

    TempFolder tmp{quickFolder()};
    Workshop w{tmp.path()};
    mode_t shared = 0775;  // the mode of the folder that holds the program folder
    const std::string dst = tmp / "srv/Kavelto";
    std::string sources;

private:
    // A memory file system where there is one, else /tmp.
    static std::string quickFolder();
};

}  // namespace kvinstall
