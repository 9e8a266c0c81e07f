// The one place that removes (install/removal.h), called directly on a small
// folder of its own: a second name goes only where it names the very file
// that the other name does. These tests run no install and no child process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
        int answer;     // what removeSecondName answers
        bool oldGoes;   // the old name is gone after it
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
         [](const std::string& old, const std::string&) { writeText(old, "the workshop's customers"); }, ENOENT,
         false},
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

}  // namespace
}  // namespace kvinstall
