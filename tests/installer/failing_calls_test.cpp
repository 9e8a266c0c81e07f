// Every call the install makes to the system, made to fail in turn: the first,
// then the second, and so on until an install runs to its end with none
// failed. Each install ends one of two ways: refused, with the failure's cause
// named and every file that was there as it was, nothing temporary left; or
// done, with the folder as an install with no failure leaves it; or, where
// everything was in place but the list of what it brought could be neither
// marked as ended nor removed, not done, with the command that removes the
// list, after which the next install ends done. Made to end
// before each call in turn too, as a kill or a power cut ends it: the next
// install makes the folder whole. A call that fails every time refuses the
// install, which says what it could not remove. Four kinds of program folder
// (the fixture's), on the three kinds of disk.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The lines of `contents` but those of hidden files and folders and of what
// they hold.
std::string shown(const std::string& contents) {
    std::string out;
    size_t at = 0;
    while (at < contents.size()) {
        const size_t end = contents.find('\n', at);
        const std::string line = contents.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? contents.size() : end + 1;
        const size_t name = line.find(' ') + 1;
        const std::string path = line.substr(name, line.find(' ', name) - name);
        if (path[0] != '.' && path.find("/.") == std::string::npos) out += line;
    }
    return out;
}

// The descriptors this process holds, by number.
std::string openDescriptors() {
    std::string out;
    DIR* d = ::opendir("/proc/self/fd");
    const int own = d ? ::dirfd(d) : -1;  // the listing's own, asked while it is open
    std::vector<int> fds;
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (e->d_name[0] != '.') fds.push_back(std::atoi(e->d_name));
    if (d) ::closedir(d);
    std::sort(fds.begin(), fds.end());
    for (int fd : fds)
        if (fd != own) out += std::to_string(fd) + " ";
    return out;
}

// The calls that change what is on the disk: a cut just before any other call
// leaves what a cut just after the last of these left.
bool changesTheDisk(const std::string& call) {
    for (const char* c :
         {"openat", "open", "mkdirat", "unlinkat", "renameat2", "renameat", "linkat", "write", "fchmod", "futimens"})
        if (call == c) return true;
    return false;
}

TEST_F(InstallFaultsTest, EveryCallThatFailsEndsRefusedWithNothingChangedOrDoneWhole) {
    for (const Disk disk : kDisks)
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            const std::string first = contents(tmp / "srv");
            // The calls of the install's own course, each failed below where it
            // comes in a run of its own, known by what it is there.
            CallLog log;
            log.start();
            const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
            CallLog::stop();
            const std::vector<CallLog::Call>& calls = log.calls;
            ASSERT_EQ(long(calls.size()), whole.calls);
            // What confirms a done install once everything is in place: the syncs
            // after its last change, and the look at the program folder's place.
            size_t lastChange = calls.size();
            for (size_t i = calls.size(); i-- > 0;)
                if (changesTheDisk(calls[i].call)) {
                    lastChange = i;
                    break;
                }
            const auto confirming = [&](size_t at) {
                return lastChange < calls.size() && at > lastChange && at < calls.size() &&
                       (calls[at].call == "fsync" || calls[at].call == "stat");
            };
            // Done, on every disk (one without links moves files by copies).
            const bool taken = whole.rc == 0;
            ASSERT_EQ(whole.rc, 0) << whole.failed;
            ASSERT_EQ(whole.warned, "");
            const std::string done = contents(tmp / "srv");
            if (!taken) ASSERT_EQ(done, first);
            ASSERT_GT(whole.calls, 50);

            // Every call with EIO; a sample with the other errors a failing
            // system gives (no memory, no permission, a disk gone read-only).
            struct Plan {
                int error;
                size_t every;
            };
            for (const Plan plan : {Plan{EIO, 1}, Plan{ENOMEM, 7}, Plan{EACCES, 5}, Plan{EROFS, 5}}) {
                const std::string cause = kv::install::causeOf(plan.error);
                long refused = 0;
                for (size_t n = 0; n < calls.size(); n += plan.every) {
                    ASSERT_NO_FATAL_FAILURE(fresh(kind));
                    const std::string before = contents(tmp / "srv");
                    const std::string descriptors = openDescriptors();
                    const InstallRun run = installFailing(w.request(dst), calls[n].what, plan.error, disk);
                    SCOPED_TRACE("call " + std::to_string(n + 1) + ", " + calls[n].what + " (" + run.failedCall +
                                 ") failed with " + cause);
                    EXPECT_EQ(openDescriptors(), descriptors) << "a descriptor was left open";
                    if (run.failedCall.empty()) {
                        ADD_FAILURE() << "the install never made that call";
                        continue;
                    }
                    if (run.rc == 1 && run.failed.find("l'installazione non è conclusa") != std::string::npos) {
                        // Everything in place, but the list of what it brought
                        // could be neither marked as ended nor removed: the run
                        // does not end done, names the cause, and gives the
                        // command that removes the list; typed, the next run
                        // ends done.
                        EXPECT_TRUE(taken) << run.failed;
                        EXPECT_NE(run.failed.find(cause), std::string::npos) << run.failed;
                        EXPECT_TRUE(followCommands(run)) << run.failed;
                        const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                        EXPECT_EQ(next.rc, 0) << next.failed;
                        EXPECT_EQ(contents(tmp / "srv"), done) << run.failed;
                        continue;
                    }
                    if (run.rc != 0 && run.rc != kv::install::kNotConfirmed) {
                        ++refused;
                        EXPECT_EQ(run.rc, 1);
                        // Named with its cause: the system's error in words (a
                        // refused permission may be told as the permission the
                        // user lacks, with what to do); or refused as without it.
                        const bool named =
                            run.failed.find(cause) != std::string::npos ||
                            (plan.error == EACCES && run.failed.find("permesso") != std::string::npos) ||
                            (plan.error == EROFS && run.failed.find("sola lettura") != std::string::npos &&
                             run.failed.find("permesso") == std::string::npos) ||
                            (!taken && run.failed == whole.failed);
                        EXPECT_TRUE(named) << run.failed;
                        if (run.failed.find("che questa installazione aveva preparato e non è riuscita a eliminare") !=
                            std::string::npos) {
                            // Refused (as without the fault, or by it), and the
                            // fault struck while what the refusal prepared was
                            // removed: what is left, hidden, is said, and the
                            // next run removes it.
                            EXPECT_EQ(shown(contents(tmp / "srv")), shown(before)) << run.failed;
                            const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                            EXPECT_EQ(next.failed, whole.failed);
                            EXPECT_EQ(contents(tmp / "srv"), taken ? done : before) << next.failed;
                            continue;
                        }
                        EXPECT_EQ(contents(tmp / "srv"), before) << run.failed;
                        continue;
                    }
                    EXPECT_TRUE(taken) << "refused without the failure, taken with it";
                    // Done, though a call failed: one whose failure changes nothing
                    // (a user's name for a message), or one after the program was
                    // in place, which is told, and which the next run ends. An
                    // install whose confirmation failed (a last sync, the look at
                    // its place) is one not confirmed, and says so by its status,
                    // and by that alone: no program is started after it.
                    // (A sync answered "read-only disk" has nothing to confirm.)
                    const bool confirmedNot = confirming(n) && !(plan.error == EROFS && calls[n].call == "fsync");
                    EXPECT_EQ(run.rc == kv::install::kNotConfirmed, confirmedNot)
                        << run.failedCall << ": " << run.warned << run.failed;
                    if (run.warned.empty()) {
                        EXPECT_EQ(run.rc, 0);
                        EXPECT_EQ(contents(tmp / "srv"), done) << run.said;
                        continue;
                    }
                    EXPECT_NE(run.warned.find(cause), std::string::npos) << run.warned;
                    const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                    EXPECT_EQ(next.rc, 0) << next.failed;
                    EXPECT_EQ(contents(tmp / "srv"), done) << run.warned;
                }
                EXPECT_GT(refused, 0);
            }
        }
    EXPECT_EQ(contents(w.build) + contents(w.data), sources) << "the install wrote where it only reads";
}

// An install ended at any of its calls (a kill, a power cut) leaves what the
// next install, with no fault, makes whole: the folder ends as an install that
// was never cut leaves it, on either kind of disk. (A cut is made before each
// call that follows one that changes the disk: before any other, it leaves
// the same.) From states such a cut leaves, the next install meets every
// failure too: refused with its cause named, and what it says of the folder
// so; or done; and an install after it ends whole. Each disk is an entry of
// its own.
class CutAtAnyCallTest : public InstallFaultsTest, public ::testing::WithParamInterface<Disk> {};

TEST_P(CutAtAnyCallTest, AnInstallCutAtAnyCallIsMadeWholeByTheNext) {
    // The folder that holds the program folder is written by no group here:
    // the install asks nothing of the user database, which changes nothing
    // on the disk.
    const mode_t holder = 0755;
    Cutter cutter(w.request(dst));
    for (const Disk disk : {GetParam()}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(kind, holder));
            const std::string first = contents(tmp / "srv");
            // The calls of the install's own course, which the cuts count.
            CallLog log;
            log.start();
            const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
            CallLog::stop();
            const std::vector<CallLog::Call>& calls = log.calls;
            const std::string done = contents(tmp / "srv");
            ASSERT_EQ(long(calls.size()), whole.calls);
            ASSERT_GT(whole.calls, 50);
            // Each state a cut leaves, kept aside.
            ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "states"));
            std::vector<std::pair<std::string, long>> states;
            long cuts = 0;
            for (long cut = 1; cut <= whole.calls; ++cut) {
                if (cut > 1 && !changesTheDisk(calls[size_t(cut - 2)].call)) continue;
                ++cuts;
                ASSERT_NO_FATAL_FAILURE(fresh(kind, holder));
                ASSERT_TRUE(cutter.cut(cut, disk)) << "call " << cut;
                const std::string left = contents(tmp / "srv");
                SCOPED_TRACE("cut before call " + std::to_string(cut) + " (" + calls[size_t(cut - 1)].what +
                             "), the state it left:\n" + left);
                if (left != first &&
                    std::none_of(states.begin(), states.end(), [&](const auto& st) { return st.first == left; })) {
                    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "srv", tmp / ("states/" + std::to_string(states.size()))));
                    states.emplace_back(left, cut);
                }
                const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                ASSERT_EQ(next.rc, whole.rc) << next.failed;
                ASSERT_EQ(next.warned, "");
                ASSERT_EQ(contents(tmp / "srv"), done);
            }
            EXPECT_GT(cuts, 20);
            // Every install leaves something a cut could leave behind.
            EXPECT_FALSE(states.empty());

            // Failures from eight of those states, spread over the install's
            // course (every call with EIO, from the states in turn: each state
            // meets the failure of every few calls, the states together every
            // call).
            const size_t kept = std::min<size_t>(states.size(), 8);
            const long stride = 8;
            for (size_t k = 0; k < kept; ++k) {
                const size_t at = k * states.size() / kept;
                for (long n = 1 + long(k) % stride;; n += stride) {
                    removeAll(tmp / "srv");
                    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / ("states/" + std::to_string(at)), tmp / "srv"));
                    const std::string before = contents(tmp / "srv");
                    ASSERT_EQ(before, states[at].first);
                    const InstallRun run = installHere(w.request(dst), n, EIO, disk);
                    SCOPED_TRACE("from the state a cut before call " + std::to_string(states[at].second) +
                                 " left, call " + std::to_string(n) + " (" + run.failedCall + ") failed:\n" + before);
                    const std::string after = contents(tmp / "srv");
                    if (run.failedCall.empty()) {
                        EXPECT_EQ(run.rc, whole.rc) << run.failed;
                        EXPECT_EQ(after, done);
                        break;
                    }
                    if (run.rc == kv::install::kNotConfirmed) {
                        EXPECT_NE(run.warned.find(kv::install::causeOf(EIO)), std::string::npos) << run.warned;
                    } else if (run.rc != 0) {
                        // Named with its cause, or refused as without it.
                        if (run.failed != whole.failed)
                            EXPECT_NE(run.failed.find(kv::install::causeOf(EIO)), std::string::npos) << run.failed;
                        // What the refusal says of the folder is so: of the
                        // workshop's files, not of what an install leaves
                        // hidden for itself.
                        if (shown(after) != shown(before))
                            EXPECT_EQ(run.failed.find("è rimasta come era."), std::string::npos)
                                << run.failed << "It was:\n"
                                << shown(before) << "It is:\n"
                                << shown(after);
                    } else if (run.warned.empty()) {
                        EXPECT_EQ(after, done);
                    }
                    const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                    EXPECT_EQ(next.rc, whole.rc) << next.failed;
                    EXPECT_EQ(contents(tmp / "srv"), done) << run.failed << run.warned;
                }
            }
            removeAll(tmp / "states");
        }
    }
    EXPECT_EQ(contents(w.build) + contents(w.data), sources) << "the install wrote where it only reads";
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, CutAtAnyCallTest, ::testing::ValuesIn(kDisks),
                         [](const ::testing::TestParamInfo<Disk>& info) { return diskTestName(info.param); });

// A call that fails every time (a disk that has begun to fail: every sync,
// every removal) refuses the install, and what the refusal then cannot remove
// of what it prepared is said, never a folder "as it was" with a copy left in
// it; the next run, on a disk that works again, removes it and ends whole.
TEST_F(InstallFaultsTest, APersistentFailureSaysWhatItLeaves) {
    const std::vector<Kind> all = kinds();
    for (const Disk disk : kDisks)
        for (const Kind* kind : {&all[1], &all[2]})
            for (const char* call : {"fsync", "unlinkat", "renameat2", "linkat"}) {
                SCOPED_TRACE(std::string(kind->what) + ", on " + diskName(disk) + ", every " + call + " failing");
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
                const std::string done = contents(tmp / "srv");
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                const std::string before = contents(tmp / "srv");
                kv::install::sys::Faults faults = planOn(disk);
                faults.every = call;
                faults.error = EIO;
                std::string failed;
                const int rc = installWith(w.request(dst), &faults, &failed);
                if (faults.failed.empty()) continue;  // no such call made
                const std::string after = contents(tmp / "srv");
                if (rc == 1 && after != before && shown(after) == shown(before))
                    EXPECT_NE(failed.find("che questa installazione aveva preparato e non è riuscita a eliminare"),
                              std::string::npos)
                        << failed << "It was:\n"
                        << before << "It is:\n"
                        << after;
                if (after != before) EXPECT_EQ(failed.find("rimasta come era."), std::string::npos) << failed;
                const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                EXPECT_EQ(next.rc, whole.rc) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), done) << failed;
            }
}

}  // namespace
}  // namespace kvinstall
