#pragma once
// The tests of what the program does where a file's or a folder's permission
// bits refuse the user (a folder the user cannot write, an archive without
// write permission). The bits hold for an ordinary user; root's capabilities
// override them, so that as root (as the test command runs in CI) such a test
// runs again in a child process of the test program that has dropped those
// capabilities, and takes that run's outcome as its own. No test is left out
// for being run as root.
//
//     if (!kvtest::permissionBitsHold()) return kvtest::runWherePermissionBitsHold();
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace kvtest {

// Whether the permission bits of files and folders hold for this process:
// neither CAP_DAC_OVERRIDE nor CAP_DAC_READ_SEARCH is in its effective set.
bool permissionBitsHold();

// Runs the running test again, alone, in a child process of the test program
// that has dropped, for good (from its bounding set too, so that no program it
// starts gets them back), the capabilities that override permission bits
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER): its failures fail this
// test, with its output; its skip skips it, with its reason. Where they cannot
// be dropped (no CAP_SETPCAP) or the program cannot be started without them,
// the test is skipped, saying why: it never passes untried. A run that does
// not pass where the test's files lie in a folder that the test's user may not
// enter without those capabilities (another user's home, say) skips the test,
// naming that folder (outOfReachWithoutOverride). The child's run has the time
// limit of readChildPipe.
void runWherePermissionBitsHold();

// A place a test uses: what it is, in words ("the test program"), and its path.
struct TestPlace {
    std::string what;
    QString path;
};

// Whether a process of this user without the capabilities that override
// permission bits reaches `places`, as the system answers a child process that
// has dropped them and looks at each folder on each path: "" where it reaches
// them all (or the system answers other than EACCES, which the test then meets
// itself); otherwise, in words, the first place it cannot reach, the folder on
// its way it may not enter, that folder's owner and permissions, and what to do.
// std::nullopt where the capabilities cannot be dropped to look.
std::optional<std::string> outOfReachWithoutOverride(const std::vector<TestPlace>& places);

}  // namespace kvtest
