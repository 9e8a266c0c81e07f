// The one place that removes (install/removal.h), called directly on a small
// folder of its own: a second name goes only where it names the very file
// that the other name does; another user's file or folder in a tree is kept
// as that user's, told by its owner before anything opens it. These tests run
// no install; the look as the user nobody runs in a child process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "install/removal.h"
#include "install_support.h"

namespace kvinstall {
namespace {

class RemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dir, 0);
    }
    void TearDown() override {
        if (dir >= 0) ::close(dir);
    }

    TempFolder tmp;
    int dir = -1;
    kv::install::Removal removal;
};

// A move by a link ends by removing the old name, and only where the new name
// is the very same file: a file of other bytes there, or one of the same
// bytes that is another file, or nothing, keeps the old name and what it holds.
TEST_F(RemovalTest, ASecondNameGoesOnlyWhereTheOtherNameIsTheVeryFile) {
    const struct {
        const char* what;
        std::function<void(const std::string& old, const std::string& other)> make;
        int answer;    // what removeSecondName answers
        bool oldGoes;  // the old name is gone after it
    } rows[] = {
        {"the very file under both names",
         [](const std::string& old, const std::string& other) {
             writeText(old, "the workshop's customers");
             ASSERT_EQ(::link(old.c_str(), other.c_str()), 0);
         },
         0, true},
        {"another file at the other name",
         [](const std::string& old, const std::string& other) {
             writeText(old, "the workshop's customers");
             writeText(other, "someone else's file");
         },
         ESTALE, false},
        {"another file of the same bytes at the other name",
         [](const std::string& old, const std::string& other) {
             writeText(old, "the workshop's customers");
             writeText(other, "the workshop's customers");
         },
         ESTALE, false},
        {"nothing at the other name",
         [](const std::string& old, const std::string&) { writeText(old, "the workshop's customers"); }, ENOENT, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string old = tmp / "Clienti.pro";
        const std::string other = tmp / "Clienti.pro.spostato";
        removeAll(old);
        removeAll(other);
        ASSERT_NO_FATAL_FAILURE(row.make(old, other));
        const std::string otherBefore = readText(other);
        EXPECT_EQ(removal.removeSecondName(dir, "Clienti.pro", dir, "Clienti.pro.spostato"), row.answer);
        EXPECT_EQ(readText(old), row.oldGoes ? "<missing>" : "the workshop's customers");
        EXPECT_EQ(readText(other), otherBefore);
    }
}

// A tree to remove that holds another user's file or folder, looked at by the
// user who owns the tree: kept, and told as that user's, whether this user may
// read it or not. The owner is asked before anything is opened: a file this
// user cannot read is no read error, and root, who can read anything, keeps it
// for the same cause. Looked at as the user nobody (the tests run as root).
TEST_F(RemovalTest, AnotherUsersThingInATreeIsKeptAsTheirsWhetherTheUserCanReadItOrNot) {
    if (!root()) GTEST_SKIP() << "Not root: another user's files cannot be made.";
    const struct {
        const char* what;
        bool folder;
        uid_t owner;
        mode_t mode;
    } rows[] = {
        {"root's file the user cannot read", false, 0, 0600},
        {"root's file the user can read", false, 0, 0644},
        {"another user's file the user cannot read", false, kOther, 0600},
        {"root's folder the user cannot read", true, 0, 0700},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string copy = tmp / ".archivi.copia";
        removeAll(copy);
        const std::string thing = copy + "/Clienti.pro";
        ASSERT_NO_FATAL_FAILURE(writeText(row.folder ? thing + "/a.pdf" : thing, "customers of years"));
        giveAllToNobody(copy);
        ASSERT_NO_FATAL_FAILURE(giveTo(thing, row.owner, groupOf(row.owner)));
        ASSERT_NO_FATAL_FAILURE(setMode(thing, row.mode));
        const std::string before = listing(copy);
        int answers[2];
        ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
        asNobody([&] {
            for (const bool remove : {false, true}) {
                const kv::install::Removal::Kept k =
                    remove ? removal.remove(dir, ".archivi.copia", kv::install::Removal::Holds::Copy)
                           : removal.look(dir, ".archivi.copia", kv::install::Removal::Holds::Copy);
                char line[256];
                const int n = std::snprintf(line, sizeof line, "%d %d %u %s\n", int(k.why), k.error, unsigned(k.owner),
                                            k.at.c_str());
                if (::write(answers[1], line, size_t(n)) != n) ::_exit(1);
            }
        });
        ::close(answers[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(answers[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
        ::close(answers[0]);
        const std::string kept = std::to_string(int(kv::install::Removal::Why::OtherUser)) + " 0 " +
                                 std::to_string(row.owner) + " Clienti.pro\n";
        EXPECT_EQ(said, kept + kept);
        EXPECT_EQ(listing(copy), before);
    }
}

}  // namespace
}  // namespace kvinstall
