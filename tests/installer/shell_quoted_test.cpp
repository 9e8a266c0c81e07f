// A name as the advice's commands write it (shellQuoted): one word that bash
// takes back as the very name, whatever it holds, printed as letters of UTF-8
// with no control character, so that what a terminal shows, and copies, is
// what the shell runs and the command stays on its line; and the tests' own
// way of running the advice (typeCommand, followCommands) runs such a word as
// printed.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>

#include "install/words.h"
#include "install_support.h"

namespace kvinstall {
namespace {

bool hasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// `text` as a terminal of the workshop's it_IT.UTF-8 shows it, and copies it
// from the screen: each character of UTF-8 as it is (the C library's reading
// of the locale), each byte that makes none, and a character beyond Unicode's
// last (U+10FFFF), as U+FFFD, and a control character of U+0080..U+009F not at
// all (an order to the terminal, no letter).
std::string asATerminalShowsIt(const std::string& text) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "it_IT.UTF-8", nullptr);
    if (!utf8) {
        ADD_FAILURE() << "no it_IT.UTF-8 locale";
        return text;
    }
    const locale_t before = ::uselocale(utf8);
    std::string shown;
    std::mbstate_t state{};
    for (size_t at = 0; at < text.size();) {
        wchar_t c = 0;
        const size_t n = std::mbrtowc(&c, text.data() + at, text.size() - at, &state);
        if (n == size_t(-1) || n == size_t(-2) || n == 0) {
            state = std::mbstate_t{};
            shown += "\xef\xbf\xbd";
            ++at;
            continue;
        }
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            shown += "\xef\xbf\xbd";
        else if (c < 0x80 || c > 0x9f)
            shown.append(text, at, n);
        at += n;
    }
    ::uselocale(before);
    ::freelocale(utf8);
    return shown;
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
        "Città", "\xff\xfe", "Citt\xe0", "\xc3", "\xc2\x85",
        "a\xed\xa0\x80"
        "b",
        "\xc0\xaf", "\xf4\x90\x80\x80",
        "\xff"
        "ab",
        "Citt\xc3", "\xe2\x82",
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

// Each name, quoted, holds no control character and nothing a terminal shows
// otherwise than it is, and starts and ends as its form does; bash prints it
// back as it is, in the C locale and in the workshop's it_IT.UTF-8.
TEST_F(ShellQuotedTest, BashTakesBackEveryNameFromAPrintedWord) {
    for (const char* lc : {"C", "it_IT.UTF-8"}) {
        ASSERT_EQ(::setenv("LC_ALL", lc, 1), 0);
        for (const std::string& name : names()) {
            const std::string quoted = kv::install::shellQuoted(name);
            SCOPED_TRACE(std::string(lc) + ", the name [" + name + "] quoted as " + quoted);
            EXPECT_FALSE(hasControl(quoted));
            EXPECT_EQ(asATerminalShowsIt(quoted), quoted);
            if (hasControl(name) || asATerminalShowsIt(name) != name) {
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

// Names of letters of UTF-8 alone keep their single quotes, and the escapes of
// the others are bash's plain ones.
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
        {"Citt\xc3\xa0\n\xff", "$'Citt\xc3\xa0\\n\\xff'"},
        {"/srv/Citt\xe0", "$'/srv/Citt\\xe0'"},
        {"/srv/\xff"
         "ab'",
         "$'/srv/\\xffab\\''"},
        {"a\xc2\x85"
         "b",
         "$'a\\xc2\\x85b'"},
        {"\xe2\x82\xac\xe2\x82", "$'\xe2\x82\xac\\xe2\\x82'"},
    };
    for (const auto& row : rows) EXPECT_EQ(kv::install::shellQuoted(row.name), row.quoted);
}

// A program folder whose path holds a byte that makes no letter of UTF-8 (a
// name written in Latin-1, a letter cut short) or a control character of
// U+0080..U+009F: the check's advice, copied from a terminal as it shows it
// and typed, gives the permission back to that very folder, and the next check
// takes it.
TEST_F(ShellQuotedTest, AnAdviceCopiedFromTheScreenActsOnTheFolderItNames) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.path().empty());
    Child user;
    user.asNobody = root();
    const std::vector<std::string> names = {"Officina Citt\xe0",
                                            "Offic\xff"
                                            "ina",
                                            "Citt\xc3",
                                            "a\xc2\x85"
                                            "b"};
    for (const std::string& name : names) {
        SCOPED_TRACE("[" + name + "]");
        const std::string holder = tmp / name;
        ASSERT_NO_FATAL_FAILURE(makeFolder(holder));
        if (root()) giveTo(holder, kNobody, kNobodyGroup);
        ASSERT_NO_FATAL_FAILURE(setMode(holder, 0600));
        const std::string target = holder + "/Kavelto";
        const Outcome refused = runCheck(target, {}, user);
        ASSERT_EQ(refused.rc, 1) << refused.failed;
        const std::vector<std::string> commands = adviceCommands(asATerminalShowsIt(refused.failed));
        ASSERT_FALSE(commands.empty()) << refused.failed;
        for (const std::string& command : commands) EXPECT_TRUE(typeCommand(command, root())) << command;
        const Outcome next = runCheck(target, {}, user);
        EXPECT_EQ(next.failed, "");
        EXPECT_EQ(next.rc, 0);
    }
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
