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
// the test is skipped, saying why: it never passes untried. The child's run
// has the time limit of readChildPipe.
void runWherePermissionBitsHold();

}  // namespace kvtest
