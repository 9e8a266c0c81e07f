// The support of the tests that need permission bits: where a place a test
// uses lies in a folder that the test's user may not enter without the
// capabilities that override the bits, the reason given names the place, that
// folder, whose it is, its permissions, and what to do.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "support/permission_bits.h"
#include "support/test_files.h"

namespace {

// The user whose folders the test makes when it runs as root.
constexpr uid_t kStrangerUid = 65534;

std::string nameOfUser(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : std::to_string(uid);
}

}  // namespace

TEST(PermissionBitsSupport, APlaceOutOfReachWithoutTheCapabilitiesIsNamedWithTheFolderThatKeepsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    if (!kvtest::outOfReachWithoutOverride({}))
        GTEST_SKIP() << "the capabilities that override permission bits cannot be dropped here";
    const bool root = ::geteuid() == 0;
    const uid_t self = ::geteuid();
    struct Case {
        const char* what;
        uid_t owner;  // of the folder "chiusa" on the test program's way
        mode_t mode;
        const char* said;  // nullptr: reached; "@" the folder, "{io}" this user, "{loro}" the other user
    };
    const Case cases[] = {
        {"another user's folder that only its owner can enter", kStrangerUid, 0700,
         "the test program @/dentro/prova lies in the folder @ (owner \"{loro}\", permissions 0700), which user "
         "\"{io}\" may not enter without the capabilities that override permission bits (CAP_DAC_OVERRIDE, "
         "CAP_DAC_READ_SEARCH, CAP_FOWNER): the test cannot reach it there. Run the test as user \"{loro}\", or "
         "from a folder others can enter."},
        {"the user's own folder that it may not enter", self, 0600,
         "the test program @/dentro/prova lies in the folder @ (owner \"{io}\", permissions 0600), which user "
         "\"{io}\" may not enter without the capabilities that override permission bits (CAP_DAC_OVERRIDE, "
         "CAP_DAC_READ_SEARCH, CAP_FOWNER): the test cannot reach it there. Give the folder's owner back the "
         "permission to enter it (chmod u+x '@'), or run the test from a folder others can enter."},
        {"another user's folder that others can enter", kStrangerUid, 0711, nullptr},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root gives a folder to another user.
        if (c.owner != self && !root) continue;
        const QString folder = base + QStringLiteral("/%1/chiusa").arg(++i);
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/dentro")));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(folder + QStringLiteral("/dentro/prova"), "x"));
        const QByteArray name = QFile::encodeName(folder);
        ASSERT_EQ(::chown(name.constData(), c.owner, gid_t(-1)), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0) << std::strerror(errno);
        const std::optional<std::string> said = kvtest::outOfReachWithoutOverride(
            {{"the current folder", base}, {"the test program", folder + QStringLiteral("/dentro/prova")}});
        ::chmod(name.constData(), 0700);
        ::chown(name.constData(), self, gid_t(-1));
        ASSERT_TRUE(said);
        QString expected = c.said ? QString::fromUtf8(c.said) : QString();
        expected.replace(QLatin1Char('@'), folder)
            .replace(QStringLiteral("{io}"), QString::fromStdString(nameOfUser(self)))
            .replace(QStringLiteral("{loro}"), QString::fromStdString(nameOfUser(kStrangerUid)));
        EXPECT_EQ(QString::fromStdString(*said), expected);
    }
    // A place that is not there is no folder out of reach: the test meets it.
    EXPECT_EQ(kvtest::outOfReachWithoutOverride({{"the temporary folder", base + QStringLiteral("/manca/tmp")}}),
              std::string());
}
