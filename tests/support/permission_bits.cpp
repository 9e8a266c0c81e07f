#include "support/permission_bits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "support/test_files.h"

extern char** environ;

namespace kvtest {
namespace {

// The capabilities that override permission bits: writing, reading and
// entering whatever the bits say (DAC_OVERRIDE), reading and entering
// (DAC_READ_SEARCH), changing the bits of another user's files (FOWNER).
constexpr int kOverriding[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
constexpr char kOverridingNamed[] =
    "the capabilities that override permission bits (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER)";

// In the environment of the child: one in which the bits still do not hold
// fails, instead of starting a child of its own.
constexpr char kChildMark[] = "KAVELTO_TEST_WITHOUT_OVERRIDE";

// How the child ends when it cannot run the test program without them, and
// the child that looks at the test's places without them when one is out of
// its reach.
constexpr int kCannotDrop = 90;
constexpr int kCannotStart = 91;
constexpr int kOutOfReach = 92;

using Capabilities = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];

int capabilities(Capabilities& data, bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return int(::syscall(set ? SYS_capset : SYS_capget, &header, data));
}

bool effective(const Capabilities& data, int cap) { return data[cap / 32].effective & (1u << (cap % 32)); }

// What the child says before it ends, between fork and exec: only calls that
// are safe there.
void say(const char* text) {
    for (size_t done = 0, size = std::strlen(text); done < size;) {
        const ssize_t n = ::write(2, text + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}
[[noreturn]] void childEnds(int status, const char* call, int error) {
    say(call);
    say(": ");
    const char* cause = ::strerrordesc_np(error);
    say(cause ? cause : "unknown error");
    say("\n");
    ::_exit(status);
}

// Drops the overriding capabilities from every set of the child, or ends it.
// Root's program gets the bounding set whole at its start: it must lose them
// there (which takes CAP_SETPCAP). Another user's program gets none but the
// ambient ones, whatever the bounding set holds.
void dropOverriding() {
    uid_t real = 0, effectiveUid = 0, saved = 0;
    if (::getresuid(&real, &effectiveUid, &saved) != 0) childEnds(kCannotDrop, "getresuid", errno);
    const bool root = real == 0 || effectiveUid == 0 || saved == 0;
    for (int cap : kOverriding) {
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && root)
            childEnds(kCannotDrop, "prctl(PR_CAPBSET_DROP), which needs CAP_SETPCAP", errno);
        if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, cap, 0, 0) != 0 && errno != EINVAL)
            childEnds(kCannotDrop, "prctl(PR_CAP_AMBIENT_LOWER)", errno);
    }
    Capabilities data{};
    if (capabilities(data, false) != 0) childEnds(kCannotDrop, "capget", errno);
    for (int cap : kOverriding) {
        const __u32 bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    if (capabilities(data, true) != 0) childEnds(kCannotDrop, "capset", errno);
}

// The folders on the way to `path`, and `path` itself, each as a whole path
// ("/a", "/a/b", "/a/b/c"): the names the system looks up in turn to reach it.
// The path is made canonical, so that each folder is the one the system goes
// through; one that cannot be (a folder on it this user may not enter) is taken
// as written.
std::vector<std::string> wayTo(const QString& path) {
    const QFileInfo info(path);
    QString whole = info.canonicalFilePath();
    if (whole.isEmpty()) whole = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray bytes = QFile::encodeName(whole);
    std::vector<std::string> way;
    for (qsizetype at = bytes.indexOf('/', 1); at > 0; at = bytes.indexOf('/', at + 1))
        way.push_back(bytes.left(at).toStdString());
    way.push_back(bytes.toStdString());
    return way;
}

// The name of the user `uid`, or its number.
std::string userName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : std::to_string(uid);
}

// The place `place` lies in `folder`, which this user may not enter without the
// capabilities: in words, with whose the folder is and what to do.
std::string outOfReachText(const TestPlace& place, const QString& folder) {
    const std::string name = QFile::encodeName(folder).toStdString();
    std::string whose;
    std::string advice = "Run the test from a folder others can enter.";
    struct ::stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        whose = " (owner \"" + userName(st.st_uid) + "\", permissions " + mode + ")";
        if (st.st_uid == ::geteuid()) {
            advice = "Give the folder's owner back the permission to enter it (chmod u+x '" + name +
                     "'), or run the test from a folder others can enter.";
        } else {
            advice = "Run the test as user \"" + userName(st.st_uid) + "\", or from a folder others can enter.";
        }
    }
    return place.what + " " + QFile::encodeName(place.path).toStdString() + " lies in the folder " + name + whose +
           ", which user \"" + userName(::geteuid()) + "\" may not enter without " + kOverridingNamed +
           ": the test cannot reach it there. " + advice;
}

}  // namespace

std::optional<std::string> outOfReachWithoutOverride(const std::vector<TestPlace>& places) {
    std::vector<std::vector<std::string>> ways;
    for (const TestPlace& place : places) ways.push_back(wayTo(place.path));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec: the paths are made.
        ::dup2(ends[1], 2);
        dropOverriding();
        for (size_t place = 0; place < ways.size(); ++place) {
            for (size_t step = 0; step < ways[place].size(); ++step) {
                struct ::stat st {};
                if (::stat(ways[place][step].c_str(), &st) == 0) continue;
                if (errno == EACCES) {
                    const size_t found[2] = {place, step};
                    (void)!::write(ends[1], found, sizeof found);
                    ::_exit(kOutOfReach);
                }
                break;  // another answer: the test meets it itself
            }
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return std::nullopt;
    }
    const QByteArray said = readChildPipe(ends[0], pid);
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return std::string();
    size_t found[2] = {0, 0};
    if (code != kOutOfReach || said.size() != sizeof found) return std::nullopt;
    std::memcpy(found, said.constData(), sizeof found);
    // The folder that holds the first name the system did not let it look up.
    const size_t place = found[0], step = found[1];
    const QString folder = step == 0 ? QStringLiteral("/") : QFile::decodeName(ways[place][step - 1].c_str());
    return outOfReachText(places[place], folder);
}

bool permissionBitsHold() {
    Capabilities data{};
    if (capabilities(data, false) != 0) {
        ADD_FAILURE() << "capget: " << std::strerror(errno);
        return false;
    }
    return !effective(data, CAP_DAC_OVERRIDE) && !effective(data, CAP_DAC_READ_SEARCH);
}

void runWherePermissionBitsHold() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr) << "called outside a test";
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (qEnvironmentVariableIsSet(kChildMark)) {
        ADD_FAILURE() << "the capabilities that override permission bits were dropped, yet the bits do not hold";
        return;
    }
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const QString report = reports.filePath(QStringLiteral("report.json"));
    // Everything the child needs is made before it is started.
    const std::vector<std::string> args = {QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
                                           "--gtest_filter=" + name,
                                           "--gtest_output=json:" + QFile::encodeName(report).toStdString()};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_", 6) != 0) env.emplace_back(*e);
    env.push_back(std::string(kChildMark) + "=1");
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], 1);
        ::dup2(ends[1], 2);
        dropOverriding();
        ::execve("/proc/self/exe", argv.data(), envp.data());
        childEnds(kCannotStart, "execve /proc/self/exe", errno);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        FAIL() << "fork: " << std::strerror(errno);
    }
    const std::string said = readChildPipe(ends[0], pid).toStdString();
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    const std::string them = kOverridingNamed;
    const std::string how = "Run again without " + them;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kCannotDrop)
        GTEST_SKIP() << "Run with " << them << ", which cannot be dropped here: the test cannot be tried. " << said;

    // Its outcome, as Google Test reports it: the test run, passed, failed or
    // skipped.
    QFile file(report);
    const QJsonArray suites =
        file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("testsuites")].toArray()
            : QJsonArray();
    QJsonObject run;
    for (const QJsonValue& suite : suites)
        for (const QJsonValue& one : suite[QStringLiteral("testsuite")].toArray())
            if (one[QStringLiteral("classname")].toString() == QString::fromUtf8(test->test_suite_name()) &&
                one[QStringLiteral("name")].toString() == QString::fromUtf8(test->name()))
                run = one.toObject();
    const bool ran = run[QStringLiteral("status")].toString() == QStringLiteral("RUN");
    const QString result = run[QStringLiteral("result")].toString();
    const bool failed = code != 0 || !ran || !run[QStringLiteral("failures")].toArray().isEmpty() ||
                        (result != QStringLiteral("COMPLETED") && result != QStringLiteral("SKIPPED"));
    if (failed || result == QStringLiteral("SKIPPED")) {
        // The test's files lie where it cannot reach them without the
        // capabilities (a build in another user's home that root runs): that,
        // and no fault of the test's, is what its run met.
        const std::optional<std::string> outOfReach =
            outOfReachWithoutOverride({{"the test program", QCoreApplication::applicationFilePath()},
                                       {"the current folder", QDir::currentPath()},
                                       {"the temporary folder", QDir::tempPath()}});
        if (outOfReach && !outOfReach->empty())
            GTEST_SKIP() << "Run as user \"" << userName(::geteuid()) << "\", and " << *outOfReach
                         << " The test cannot be tried here; its run without those capabilities said:\n"
                         << said;
    }
    if (code == kCannotStart)
        GTEST_SKIP() << "Run with " << them << ", and the test program cannot be started without them: the test "
                     << "cannot be tried. " << said;
    if (failed) {
        ADD_FAILURE() << how << ", the test " << (ran ? "failed" : "did not run")
                      << (WIFSIGNALED(status) ? " (ended by signal " + std::to_string(WTERMSIG(status)) + ")"
                                              : " (status " + std::to_string(code) + ")")
                      << ":\n"
                      << said;
        return;
    }
    if (result == QStringLiteral("SKIPPED")) GTEST_SKIP() << how << ", the test was skipped:\n" << said;
    std::cout << how << ", the test passed.\n";
}

}  // namespace kvtest
