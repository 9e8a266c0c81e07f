// A call cut short by a signal (EINTR) before it did anything, which the
// system's seam (sys.cpp) asks again: cut short once, at any call of the
// install's own course, it is no failure, and the install ends as one without
// the signal; cut short every time it is asked, it is asked a bounded number
// of times, then named as the install's cause.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"
#include "support/install_calls.h"

namespace kvinstall {
namespace {

// A call that signals cut short every time it is asked (flock, read, write,
// fsync) is asked again a bounded number of times, then named as the cause:
// the install never asks for ever.
TEST_F(InstallFaultsTest, ACallThatSignalsAlwaysCutShortEndsTheInstallNamed) {
    const std::vector<Kind> all = kinds();
    for (const char* call : {"flock", "read", "write", "fsync"}) {
        SCOPED_TRACE(call);
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        Child child;
        child.before = [call] {
            ::alarm(kvtest::kHangSeconds);  // asked for ever: the child ends, and the test fails
            static kv::install::sys::Faults faults;
            faults = {};
            faults.every = call;
            faults.error = EINTR;
            kv::install::sys::faults = &faults;
        };
        const Outcome out = runInstall(w.request(dst), child);
        EXPECT_EQ(out.signal, 0);
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find(kv::install::causeOf(EINTR)), std::string::npos) << out.failed;
        EXPECT_EQ(contents(tmp / "srv"), "");
    }
}

// A lock of flock on a folder held by a file that no process has open: the
// folder opened, locked, its descriptor sent through a socket and closed, and
// the message not read yet. So a look into /proc/PID/fdinfo holds the file of
// an install's lock for a moment, on a busy machine long enough for the next
// install to find the lock taken: the file, closed by the install, goes (and
// its lock with it) only once that look lets it go. Released by release(), or
// with the object.
class LockHeldByNoOne {
public:
    explicit LockHeldByNoOne(const std::string& dir) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0) {
            ADD_FAILURE() << "no socket pair";
            return;
        }
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* passed = CMSG_FIRSTHDR(&message);
        passed->cmsg_level = SOL_SOCKET;
        passed->cmsg_type = SCM_RIGHTS;
        passed->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(passed), &fd, sizeof fd);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::sendmsg(sockets_[0], &message, 0) != 1)
            ADD_FAILURE() << "the lock of " << dir << " could not be taken and handed on: " << std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
    ~LockHeldByNoOne() { release(); }
    LockHeldByNoOne(const LockHeldByNoOne&) = delete;
    LockHeldByNoOne& operator=(const LockHeldByNoOne&) = delete;

    // The message read, and the descriptor it brings closed: the lock goes.
    void release() {
        if (sockets_[0] < 0) return;
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(sockets_[1], &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT) == 1)
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                    int fd = -1;
                    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
                    ::close(fd);
                }
        ::close(sockets_[0]);
        ::close(sockets_[1]);
        sockets_[0] = sockets_[1] = -1;
    }

private:
    int sockets_[2] = {-1, -1};
};

// A signal that cuts a call short once (as a terminal's resize, a child that
// ends, a timer of another library may) is no failure: the call is asked again,
// and the install ends as one without the signal, on every kind of disk,
// whichever call it cut. A call is known by what it is (OwnCourse: its kind,
// the name it is about, and how many such calls of the install's own course
// came before it), never by its number in another run. A wait for the
// folder's lock does not belong to that course: it comes where another
// process holds the lock, and looks into every process of the machine for
// the holder (thousands of calls). On a busy machine a look into
// /proc/PID/fdinfo by any other process (an install's search for the holder of
// its own lock) can hold the file of an install's lock a moment past that
// install's end, and the next install waits: the run whose calls this test
// records meets such a wait here, every time. Counted by number, the calls
// after a wait came thousands later in that run than in the others, and the
// cuts fell on other calls, some of which a signal cannot cut short (a look-up
// of a user): the test failed for what it does not test. Each run says that the
// very call was cut.
TEST_F(InstallFaultsTest, ACallCutShortOnceByASignalIsAskedAgain) {
    OwnCourse course;
    for (const Disk disk : kDisks)
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
            const std::string done = contents(tmp / "srv");
            // Its calls, in a run that finds the lock held a moment, let go
            // once the install has looked for who holds it: it ends the same.
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            std::vector<std::string> calls;
            int tries = 0;
            {
                LockHeldByNoOne held(tmp / "srv");
                course.restart();
                kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                    if (std::string(call) == "flock" && ++tries == 2) held.release();
                    const std::string what = course.next(call, name);
                    if (!what.empty()) calls.push_back(what);
                };
                const InstallRun waited = installHere(w.request(dst), 0, 0, disk);
                kv::install::sys::beforeCall = nullptr;
                ASSERT_EQ(tries, 2) << "the lock was not found held, or not taken once let go";
                ASSERT_EQ(waited.rc, whole.rc) << waited.failed;
                ASSERT_EQ(waited.failed, whole.failed);
                ASSERT_EQ(contents(tmp / "srv"), done);
            }
            long tried = 0;
            for (const std::string& call : calls) {
                if (!kvtest::signalsCanCutShort(call.substr(0, call.find(' ')))) continue;
                ++tried;
                ASSERT_NO_FATAL_FAILURE(fresh(kind));
                // The call is cut where it comes: the seam counts it next.
                bool cut = false;
                course.restart();
                kv::install::sys::beforeCall = [&](const char* c, const char* name) {
                    if (course.next(c, name) != call || cut) return;
                    cut = true;
                    kv::install::sys::faults->failAt = kv::install::sys::faults->calls + 1;
                };
                const InstallRun run = installHere(w.request(dst), 0, EINTR, disk);
                kv::install::sys::beforeCall = nullptr;
                SCOPED_TRACE(call + " cut short once");
                EXPECT_TRUE(cut) << "the install never made that call";
                EXPECT_NE(run.failedCall, "");
                EXPECT_EQ(run.rc, whole.rc) << run.failed;
                EXPECT_EQ(run.failed, whole.failed);
                EXPECT_EQ(run.warned, "");
                EXPECT_EQ(contents(tmp / "srv"), done);
                if (HasFailure()) return;
            }
            EXPECT_GT(tried, 20);
        }
}

}  // namespace
}  // namespace kvinstall
