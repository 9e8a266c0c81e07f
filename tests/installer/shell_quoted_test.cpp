// A name as the advice's commands write it (shellQuoted): one word that bash
// takes back as the very name, whatever it holds, printed with no control
// character, so that what a terminal shows is what the shell runs and the
// command stays on its line; and the tests' own way of running the advice
// (typeCommand, followCommands) runs such a word as printed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "install/words.h"
#include "install_support.h"

namespace kvinstall {
namespace {

bool hasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The names: each control character alone and inside a name, then what the
// shell would read as its own (blanks, quotes, expansions, command ends), a
// name an option would be made of, and bytes of UTF-8 and of no encoding.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int c = 1; c < 0x20; ++c) {
        out.push_back(std::string(1, char(c)));
        out.push_back("Officina" + std::string(1, char(c)) + "Rossi");
    }
    out.push_back("\x7f");
    out.push_back("Officina\x7fRossi");
    const std::vector<std::string> more = {
        "Officina Rossi", " Officina ", "l'officina", "''", "\"Rossi\"", "a\\b", "\\", "$HOME", "${PWD}",
        "$(touch pwned)", "`touch pwned`", "a;b", "a&b|c", "a>b", "*?[x]", "-n", "--", "-rf", "~", "~/x", "!!", "#x",
        "Città", "\xff\xfe", "Citt\xe0", "\xc3",
        // Control characters beside the characters the $'...' form escapes,
        // and a digit after one written in octal.
        "a'\nb", "a\\\tb", "\\\n'", std::string("\x01") + "7", "\x1b[2K\rrm -rf ~", "$'\\n'\n", "'\x1b'",
        "riga\n  sudo rm -r /", "\xff\n\xfe", "Citt\xc3\xa0\r"};
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

class ShellQuotedTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (!locale.empty())
            ::setenv("LC_ALL", locale.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    const std::string locale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
};

// Each name, quoted, holds no control character and starts and ends as its
// form does; bash prints it back as it is, in the C locale and in the
// workshop's it_IT.UTF-8.
TEST_F(ShellQuotedTest, BashTakesBackEveryNameFromAPrintedWord) {
    for (const char* lc : {"C", "it_IT.UTF-8"}) {
        ASSERT_EQ(::setenv("LC_ALL", lc, 1), 0);
        for (const std::string& name : names()) {
            const std::string quoted = kv::install::shellQuoted(name);
            SCOPED_TRACE(std::string(lc) + ", the name [" + name + "] quoted as " + quoted);
            EXPECT_FALSE(hasControl(quoted));
            if (hasControl(name)) {
                EXPECT_EQ(quoted.compare(0, 2, "$'"), 0);
            } else {
                EXPECT_EQ(quoted.front(), '\'');
            }
            EXPECT_EQ(quoted.back(), '\'');
            std::string printed;
            const int status = inBash("printf %s " + quoted, false, &printed);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(printed, name);
        }
    }
}

// Names without a control character keep their single quotes, and the
// escapes of the others are bash's plain ones.
TEST_F(ShellQuotedTest, WritesTheFormsAUserReads) {
    const struct {
        std::string name, quoted;
    } rows[] = {
        {"/srv/officina", "'/srv/officina'"},
        {"/srv/l'officina di Rossi", "'/srv/l'\\''officina di Rossi'"},
        {"/srv/Città \\ $x", "'/srv/Città \\ $x'"},
        {"/srv/due\nrighe", "$'/srv/due\\nrighe'"},
        {"a\rb\tc\x1b[2K", "$'a\\rb\\tc\\e[2K'"},
        {"l'a\\\n", "$'l\\'a\\\\\\n'"},
        {std::string("\x01") + "7\x7f", "$'\\0017\\177'"},
        {"Citt\xc3\xa0\n\xff", "$'Citt\xc3\xa0\\n\xff'"},
    };
    for (const auto& row : rows) EXPECT_EQ(kv::install::shellQuoted(row.name), row.quoted);
}

// The tests' way of running the advice runs a $'...' word as printed: typed
// (typeCommand), followed from a message (followCommands, the advice of a
// message split into its lines, and the paths of a cp that puts a file back
// found), and taken apart into words.
TEST_F(ShellQuotedTest, TheAdviceIsRunAsPrinted) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::vector<std::string> some = {"due\nrighe", "a\rb\x1b[2K",    "l'a\\\t",
                                           "-n",         "$(touch pwned)", "Citt\xc3\xa0\x7f"};
    for (const std::string& name : some) {
        SCOPED_TRACE("[" + name + "]");
        const std::string folder = tmp / name;
        const std::string quoted = kv::install::shellQuoted(folder);
        EXPECT_TRUE(typeCommand("mkdir -- " + quoted, false));
        struct stat st {};
        EXPECT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(shellWords("cp -p -n -- " + quoted + " " + quoted),
                  (std::vector<std::string>{"cp", "-p", "-n", "--", folder, folder}));

        ASSERT_NO_FATAL_FAILURE(writeText(folder + "/Clienti.pro", "customers"));
        ASSERT_NO_FATAL_FAILURE(setMode(folder + "/Clienti.pro", 0640));
        const std::string copy = kv::install::shellQuoted(folder + "/" + name);
        const std::string advice =
            "Rimetterlo al suo posto, eseguendo uno dopo l'altro, fermandosi al primo che dà "
            "errore, i comandi\n  cp -p -n -- " +
            kv::install::shellQuoted(folder + "/Clienti.pro") + " " + copy + "\n  cmp -- " +
            kv::install::shellQuoted(folder + "/Clienti.pro") + " " + copy + "\npoi avviare di nuovo.";
        EXPECT_EQ(adviceCommands(advice).size(), 2u);
        EXPECT_TRUE(followCommands(advice));
        EXPECT_EQ(readText(folder + "/" + name), "customers");
        EXPECT_TRUE(typeCommand(
            "rm -- " + copy + " " + kv::install::shellQuoted(folder + "/Clienti.pro") + " && rmdir -- " + quoted,
            false));
        EXPECT_NE(::lstat(folder.c_str(), &st), 0);
    }
    EXPECT_EQ(listing(tmp.path()), "");
}

}  // namespace
}  // namespace kvinstall
