// The support that runs a test again without root's capabilities, where the
// permission bits hold: a failure of that run must fail the test. A run that
// fails is taken for a skip only where the test's files lie out of its reach
// (another user's home), never where it reaches them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/permission_bits.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The run without the capabilities fails, as a fault of the code under the
// permission bits would fail it (a save into a folder the user cannot write
// taken for done).
void runThatFails() { kvtest::runWherePermissionBitsHold(); }

TEST(PermissionBitsTest, ARunWithoutTheCapabilitiesThatFailsFailsTheTest) {
    if (kvtest::permissionBitsHold()) {
        if (std::getenv("KAVELTO_TEST_WITHOUT_OVERRIDE")) {
            ADD_FAILURE() << "a fault met where the permission bits hold";
            return;
        }
        GTEST_SKIP() << "Run without the capabilities that override permission bits (not as root): no test is run "
                        "again without them here, so the support that does it cannot be tried.";
    }
    const std::optional<std::string> reach =
        kvtest::outOfReachWithoutOverride({{"the test program", QCoreApplication::applicationFilePath()},
                                           {"the current folder", QDir::currentPath()},
                                           {"the temporary folder", QDir::tempPath()}});
    if (!reach) GTEST_SKIP() << "The capabilities that override permission bits cannot be dropped here.";
    if (!reach->empty()) GTEST_SKIP() << *reach;
    // Within reach: the failure is the test's, never a skip.
    EXPECT_NONFATAL_FAILURE(runThatFails(), "the test failed");
}

}  // namespace
