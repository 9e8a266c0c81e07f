// Every command typed with an administrator's rights that the installer prints,
// checked where it is printed (adviceText): every folder on every path it names
// must be root's and writable by root alone (no other owner, no write for its
// group or for all users, a sticky bit or not), and so must a folder it changes
// with all it holds; whoever else can change such a folder (the user who gets
// the message, in a session of a group this one does not carry, or another
// user) could put a link there between the message and the administrator's
// typing, and turn the command onto another file. Where one is not, the
// command is not printed and the words say why. The check is tried directly
// on small folders, then through each message that prints such a command, from
// the set-ups of the folder check, the lock and the install; each command
// printed is judged again here, by a walk of its own.
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "install/command_check.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_support.h"
#include "support/test_files.h"

namespace kvinstall {
namespace {

using kv::install::Command;
using kv::install::Word;

// What `make` returns, made by the user nobody in a child of its own (the
// tests run as root); by this user, in this process, where they do not.
std::string madeByTheUser(const std::function<std::string()>& make) {
    if (!root()) return make();
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    asNobody([&] {
        ::close(ends[0]);
        const std::string text = make();
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(ends[1], data, left);
            if (n <= 0) break;
            data += n;
            left -= size_t(n);
        }
        ::close(ends[1]);
    });
    ::close(ends[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    ::close(ends[0]);
    return out;
}

// A group that holds no user, none listing it as a member and none of its own
// (the user nobody not either), and that this process does not carry: a group
// of the system's list whose members cannot be told apart from a session that
// carries it or not; 0 where the system lists none.
gid_t groupOfNoOne() {
    std::vector<gid_t> taken;
    ::setpwent();
    while (const struct passwd* user = ::getpwent()) taken.push_back(user->pw_gid);
    ::endpwent();
    gid_t found = 0;
    ::setgrent();
    while (const struct group* group = ::getgrent()) {
        if (group->gr_gid == 0 || group->gr_gid == ::getegid() || (group->gr_mem && *group->gr_mem)) continue;
        if (std::find(taken.begin(), taken.end(), group->gr_gid) != taken.end()) continue;
        found = group->gr_gid;
        break;
    }
    ::endgrent();
    return found;
}

// Whether the folder `folder`, as lstat shows it, is root's alone.
bool rootsAlone(const struct stat& folder) { return folder.st_uid == 0 && !(folder.st_mode & (S_IWGRP | S_IWOTH)); }

// The folder of `path` that is not root's alone, or "" where there is none:
// each name looked at by its whole path, a link read and followed (the last
// one only where `followLast`); with `tree`, the folder itself too.
std::string notRootsAlone(const std::string& path, bool followLast, bool tree) {
    std::vector<std::string> rest = kv::install::splitPath(path);
    std::string at = "/";
    for (int hops = 0; !rest.empty();) {
        const std::string name = rest.front();
        rest.erase(rest.begin());
        if (name == ".") continue;
        if (name == "..") {
            at = at.substr(0, at.rfind('/'));
            if (at.empty()) at = "/";
            continue;
        }
        struct stat folder {};
        struct stat entry {};
        if (::lstat(at.c_str(), &folder) != 0) return at + " (not there)";
        const std::string here = kv::install::joinPath(at, name);
        const bool present = ::lstat(here.c_str(), &entry) == 0;
        if (!rootsAlone(folder)) return at;
        if (!present) return "";
        if (S_ISLNK(entry.st_mode) && (!rest.empty() || followLast)) {
            if (++hops > 40) return here + " (a loop)";
            char target[4096];
            const ssize_t n = ::readlink(here.c_str(), target, sizeof target);
            if (n <= 0) return here + " (unreadable)";
            const std::vector<std::string> inner = kv::install::splitPath(std::string(target, size_t(n)));
            rest.insert(rest.begin(), inner.begin(), inner.end());
            if (target[0] == '/') at = "/";
            continue;
        }
        at = here;
    }
    struct stat folder {};
    if (tree && ::lstat(at.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && !rootsAlone(folder)) return at;
    return "";
}

// Each administrator's command printed in `text` (a line of its own,
// indented by two blanks, that begins with "sudo"), judged by the walk above:
// the commands whose paths run through a folder not root's alone, with the
// folder.
std::string unsafeCommands(const std::string& text) {
    std::string unsafe;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  sudo ", 0) != 0) continue;
        // A line of several commands ("kill"), which bash would run to read
        // its words: it names no path.
        if (line.find("; ") != std::string::npos) continue;
        const std::vector<std::string> words = shellWords(line.substr(2));
        if (words.size() < 2) continue;
        const std::string& program = words[1];
        bool recursive = false;
        for (const std::string& w : words) recursive = recursive || w == "-R";
        // What the program follows: chmod and chgrp, chown but with -R,
        // mkdir -p; rm takes a link as it stands.
        const bool follows =
            program == "chmod" || program == "chgrp" || program == "mkdir" || (program == "chown" && !recursive);
        for (size_t k = 2; k < words.size(); ++k) {
            if (words[k].empty() || words[k][0] != '/') continue;
            const std::string folder = notRootsAlone(words[k], follows, program == "chown" && recursive);
            if (!folder.empty()) unsafe += line + "  (through " + folder + ")\n";
        }
    }
    return unsafe;
}

// The lines of `text` that are administrators' commands.
std::vector<std::string> adminLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  sudo ", 0) == 0) out.push_back(line.substr(2));
    return out;
}

// The lines of `text` that are commands of the user's own (indented by two
// blanks, no "sudo").
std::vector<std::string> ownLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  ", 0) == 0 && line.rfind("  sudo ", 0) != 0) out.push_back(line.substr(2));
    return out;
}

// Runs `line` as the user nobody types it, with /bin/sh: true when it ended
// with status 0.
bool typedByNobody(const std::string& line) {
    return kvtest::typedAs(kNobody, QString::fromStdString(line), kNobodyGroup);
}

class AdminCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (root() && rootsOwnPlace() == "/tmp")
            GTEST_SKIP() << "No folder of root's alone (/run) to make the test's folders in.";
        ASSERT_FALSE(tmp.path().empty());
        const std::string p = tmp.path();
        // This user's own folder (the user nobody's, as root).
        makeFolder(p + "/mine/sub");
        if (root()) giveAllToNobody(p + "/mine");
        if (!root()) return;
        // Root's, and what root's folders hold; folders any user writes, with
        // and without the sticky bit.
        writeText(p + "/rootdir/file", "root's file");
        makeLink(p + "/mine", p + "/rootdir/tomine");
        makeLink(p + "/mine/sub", p + "/rootdir/todeep");
        makeFolder(p + "/open", 0777);
        makeFolder(p + "/sticky", 01777);
        writeText(p + "/sticky/own", "nobody's file");
        giveTo(p + "/sticky/own", kNobody, kNobodyGroup);
        makeLink(p + "/rootdir", p + "/sticky/alien");
        giveTo(p + "/sticky/alien", kOther, kOtherGroup);
        makeFolder(p + "/grouped", 0775);
        giveTo(p + "/grouped", 0, kNobodyGroup);
        setMode(p + "/grouped", 0775);
        makeFolder(p + "/root700", 0700);
        // Root's folder that a group writes, which this session does not
        // carry (a session of the user's own may), and root's folder in it.
        if (const gid_t g = groupOfNoOne()) {
            makeFolder(p + "/g2/rootsub", 0700);
            giveTo(p + "/g2", 0, g);
            setMode(p + "/g2", 0775);
        }
        // The shapes of the folder check's messages: root's folders the user
        // cannot use, another user's, folders any user writes; each of them
        // once in root's folder and once in the user's own.
        for (const std::string& in : {p, p + "/mine"}) {
            makeFolder(in + "/r700/officina", 0755);
            setMode(in + "/r700", 0700);
            writeText(in + "/altrui/Clienti.pro", "the other workshop's customers");
            giveTo(in + "/altrui", kOther, kOtherGroup);
            makeFolder(in + "/w777", 0777);
            makeFolder(in + "/open777", 0777);
            makeFolder(in + "/w777/sub/Kav");
            makeFolder(in + "/given711/officina");
            giveTo(in + "/given711/officina", kNobody, kNobodyGroup);
            setMode(in + "/given711", 0711);
            makeFolder(in + "/closed");
            writeText(in + "/shut/Clienti.pro", "the workshop's customers");
            setMode(in + "/shut", 0700);
            makeFolder(in + "/passage711", 0711);
            makeFolder(in + "/srv/officina");
            giveTo(in + "/srv/officina", kNobody, kNobodyGroup);
        }
        makeLink(p + "/rootdir", p + "/sticky/via");
        giveTo(p + "/sticky/via", kOther, kOtherGroup);
        makeLink(p + "/rootdir", p + "/mine/via");
        giveTo(p + "/mine/via", kOther, kOtherGroup);
        // The user's folder that holds root's files, left by a run as root.
        writeText(p + "/held/Clienti.pro", "the workshop's customers");
        giveTo(p + "/held", kNobody, kNobodyGroup);
    }

    TempFolder tmp{rootsOwnPlace()};
};

// The check itself, on each shape of path: root's folders that only root
// writes pass; a folder of this user's or of another user's, one all users
// write (with the sticky bit too), one its group writes (whether this session
// carries the group or not) do not; links are followed as the command follows
// them; a folder changed with all it holds must be root's alone as well; a
// walk that cannot be made names the error.
TEST_F(AdminCommandsTest, EachPathIsJudgedByWhoCanChangeItsFolders) {
    struct Row {
        const char* what;
        Word::Kind kind;
        std::string path;    // "@" is the test's folder
        std::string folder;  // what keeps the command ("" none)
        bool itself = false;
        int error = 0;
        bool rootOnly = true;
    };
    const std::vector<Row> rows = {
        {"a name in this user's folder", Word::Kind::Path, "@/mine/new", "@/mine"},
        {"a name deeper in this user's folder", Word::Kind::Entry, "@/mine/sub/x", "@/mine"},
        {"a folder this user changes with all it holds", Word::Kind::Tree, "@/mine", "@/mine", true},
        {"a name not made yet in a sticky folder of root's", Word::Kind::Path, "/tmp/kavelto-never-made/x", "/tmp",
         false, 0, false},
        {"a path not from \"/\"", Word::Kind::Path, "mine/x", "mine/x", false, 0, false},
        {"root's folders only", Word::Kind::Path, "/usr/bin", "", false, 0, false},
        {"a name not made yet in root's folder", Word::Kind::Path, "@/rootdir/new", ""},
        {"root's file", Word::Kind::Path, "@/rootdir/file", ""},
        {"this user's folder itself, taken by name in root's folder", Word::Kind::Path, "@/mine", ""},
        {"a folder all users write, no sticky bit", Word::Kind::Path, "@/open/x", "@/open"},
        {"a folder all users write, changed with all it holds", Word::Kind::Tree, "@/open", "@/open", true},
        {"root's folder, changed with all it holds", Word::Kind::Tree, "@/rootdir", ""},
        {"another user's name in a sticky folder", Word::Kind::Entry, "@/sticky/alien", "@/sticky"},
        {"through another user's link in a sticky folder", Word::Kind::Path, "@/sticky/alien/file", "@/sticky"},
        {"a name not made yet in a sticky folder", Word::Kind::Path, "@/sticky/new", "@/sticky"},
        {"this user's own name in a sticky folder", Word::Kind::Entry, "@/sticky/own", "@/sticky"},
        {"a folder its group writes, the user in the group", Word::Kind::Path, "@/grouped/x", "@/grouped"},
        {"root's folder its group writes, a group this session does not carry", Word::Kind::Path, "@/g2/rootsub",
         "@/g2"},
        {"another user's folder on the way", Word::Kind::Path, "@/altrui/Clienti.pro", "@/altrui"},
        {"another user's folder, changed with all it holds", Word::Kind::Tree, "@/altrui", "@/altrui", true},
        {"root's folder of mode 0700, changed with all it holds", Word::Kind::Tree, "@/shut", ""},
        {"root's link to this user's folder, on the way", Word::Kind::Path, "@/rootdir/tomine/x", "@/mine"},
        {"root's link into this user's folder, taken as it stands", Word::Kind::Entry, "@/rootdir/todeep", ""},
        {"root's link into this user's folder, followed", Word::Kind::Path, "@/rootdir/todeep", "@/mine"},
        {"\"..\" out of this user's folder", Word::Kind::Path, "@/mine/../rootdir/file", ""},
        {"a folder on the way the user cannot enter", Word::Kind::Path, "@/root700/x", "@/root700/x", false, EACCES},
    };
    const auto expand = [&](std::string text) {
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, tmp.path());
        return text;
    };
    // Asked once: the child that runs the check is no longer root.
    const bool asRoot = root();
    std::vector<Command> commands;
    std::vector<const Row*> tried;
    std::string want;
    for (const Row& row : rows) {
        if (row.rootOnly && !asRoot) continue;
        if (row.path.rfind("@/g2/", 0) == 0 && !groupOfNoOne()) continue;
        tried.push_back(&row);
        commands.push_back(kv::install::adminCommand({Word::plain("chmod"), Word{row.kind, expand(row.path)}}));
        want += std::string(row.what) + ": " + expand(row.folder) + (row.itself ? " itself" : "") +
                (row.error ? " error " + std::to_string(row.error) : "") + "\n";
    }
    const std::string said = madeByTheUser([&] {
        std::string text;
        for (size_t k = 0; k < commands.size(); ++k) {
            const kv::install::PathRisk risk = kv::install::adminRisk(commands[k]);
            text += std::string(tried[k]->what) + ": " + risk.folder + (risk.itself ? " itself" : "") +
                    (risk.error ? " error " + std::to_string(risk.error) : "") + "\n";
        }
        return text;
    });
    EXPECT_EQ(said, want);

    // The same commands of this user's own are never kept back; nor are
    // root's: "sudo" gives root no more rights.
    const std::string own = madeByTheUser([&] {
        std::string text;
        for (Command command : commands) {
            command.admin = false;
            text += kv::install::adminRisk(command).folder;
        }
        return text;
    });
    EXPECT_EQ(own, "");
    if (asRoot)
        for (const Command& command : commands) EXPECT_TRUE(kv::install::adminRisk(command).none());
}

// An advice whose administrator's command names a path the user can change
// prints the words of that part of its way, and why there is no command, in
// place of its commands; its other ways, and the value it reports as printed,
// keep only the commands that are printed.
TEST_F(AdminCommandsTest, AnAdviceKeepsBackTheCommandsOfAPartThatFails) {
    using kv::install::oneWay;
    using kv::install::orElse;
    const std::string mine = tmp / "mine";
    const Command give =
        kv::install::adminCommand({Word::plain("chown"), Word::value("nobody"), Word::path(mine + "/sub/Clienti.pro")});
    const kv::install::Advice advice =
        orElse(oneWay("Un amministratore restituisce il file,", {give, "cmp -- 'a' 'b'"}, "poi avviare di nuovo."),
               oneWay("per usarlo da qui, copiarlo", {"cp -n -- 'a' 'c'"}, "poi avviare di nuovo."));
    const std::string said = madeByTheUser([&] {
        kv::install::Advice shown;
        const std::string text = kv::install::adviceText(advice, &shown);
        std::string ways;
        for (const kv::install::Way& way : shown.ways)
            for (const std::string& command : commandsOf(way)) ways += command + "\n";
        return text + "\n--\n" + ways;
    });
    // This user's own folder: the user nobody's, in root's folder; the user the
    // tests run as meets /tmp first, which all users write.
    const std::string why =
        root() ? "l'utente nobody può cambiare la cartella " + mine + ", nel percorso di " + mine +
                     "/sub/Clienti.pro, e prima che il comando sia dato vi potrebbe mettere un collegamento"
               : "la cartella /tmp, nel percorso di " + mine +
                     "/sub/Clienti.pro, è dell'amministratore (root), ma vi possono scrivere tutti gli utenti: prima "
                     "che il comando sia dato, vi si potrebbe mettere un collegamento";
    EXPECT_EQ(said, "Un amministratore restituisce il file; il comando non è scritto qui: " + why +
                        " che lo porterebbe, con i diritti dell'amministratore, su un altro file. Un amministratore "
                        "controlli prima il percorso.\nPoi avviare di nuovo.\nOppure, per usarlo da qui, copiarlo con "
                        "il comando\n  cp -n -- 'a' 'c'\npoi avviare di nuovo.\n--\ncp -n -- 'a' 'c'\n");

    // Said within a sentence, the commands are left out whole where one of
    // them is kept back.
    const auto made = [](const std::string& folder) {
        return std::vector<Command>{
            kv::install::adminCommand({Word::plain("mkdir"), Word::plain("-p"), Word::path(folder)}),
            kv::install::adminCommand({Word::plain("chown"), Word::value("nobody"), Word::path(folder)})};
    };
    const std::string inLine = madeByTheUser([&] {
        return kv::install::commandsInline(made("/usr/officina")) + "|" +
               kv::install::commandsInline(made(mine + "/officina"));
    });
    EXPECT_EQ(inLine, "sudo mkdir -p '/usr/officina' e sudo chown nobody '/usr/officina'|");
}

// Each message of the folder check, the lock and the install that prints an
// administrator's command, met by the user nobody: printed where every folder
// of its paths is root's alone (and each such command judged again by the walk
// of this test); where one is the user's own, another user's, or one that all
// users or a group write, the same message prints none, and says which folder
// keeps it back and why.
TEST_F(AdminCommandsTest, EveryMessageThatPrintsOnePrintsItOnlyWhereNoPathRunsThroughTheUsersFolders) {
    if (!root()) GTEST_SKIP() << "Not root: root's and another user's folders cannot be made for the user to meet.";
    Workshop w(tmp / "work");
    ::system(("chmod -R a+rX '" + w.base + "'").c_str());
    Child nobody;
    nobody.asNobody = true;
    // The install, its folder's holder made unreadable to it once the check
    // has passed (another user's chmod at that moment): its open to be read,
    // after the install took the holder from the check.
    Child unreadableHolder = nobody;
    unreadableHolder.atStep = [](const std::string& step) {
        if (step != "checked") return;
        static kv::install::sys::Faults faults;
        static bool taken = false;
        faults.error = EACCES;
        kv::install::sys::faults = &faults;
        kv::install::sys::beforeCall = [](const char* call, const char* name) {
            taken = taken || std::string(call) == "dup";
            if (taken && std::string(call) == "openat" && std::string(name) == "." && faults.failAt == 0)
                faults.failAt = faults.calls + 1;
        };
    };
    struct Row {
        const char* what;
        std::string target;                 // "@" the test's folder, "~" the user's folder in it
        std::vector<std::string> commands;  // the administrator's commands printed; none: kept back
        const Child* child = nullptr;       // an install run so (a check run as nobody, when none)
        std::string kept = {};              // why they are kept back, where not the user's folder "~"
    };
    const gid_t g2 = groupOfNoOne();
    const std::vector<Row> rows = {
        {"another user's link on the path, in a sticky folder",
         "@/sticky/via/Kavelto",
         {},
         nullptr,
         "la cartella @/sticky, nel percorso di @/sticky/via, è dell'amministratore (root), ma vi possono scrivere "
         "tutti gli utenti: prima che il comando sia dato"},
        {"root's folder of mode 0700 in root's folder that a group writes, a group this session does not carry",
         "@/g2/rootsub/officina",
         {},
         nullptr,
         "la cartella @/g2, nel percorso di @/g2/rootsub, è dell'amministratore (root), ma vi possono scrivere gli "
         "utenti del gruppo " +
             kv::install::groupName(g2) + ": prima che il comando sia dato"},
        {"root's folder of mode 0700 that holds it", "@/r700/officina", {"sudo chmod a+rx '@/r700'"}},
        {"root's folder of mode 0700 further up", "@/r700/officina/Kavelto", {"sudo chmod o+x '@/r700'"}},
        {"another user's folder",
         "@/altrui",
         {},
         nullptr,
         "cambierebbe la cartella @/altrui con tutto quello che contiene, e la cartella è dell'utente " +
             kv::install::userName(kOther) + " e non dell'amministratore (root): prima che il comando sia dato"},
        {"root's folder all users write",
         "@/open777",
         {"sudo chown nobody '@/open777'", "sudo chmod go-w '@/open777'"}},
        {"root's folder all users write, further up", "@/w777/sub/Kav", {"sudo chmod +t '@/w777'"}},
        {"root's folder users enter but cannot read, that holds it",
         "@/given711/officina",
         {"sudo chmod a+rx '@/given711'"}},
        {"root's folder", "@/closed", {"sudo chown nobody '@/closed'"}},
        {"root's folder left by sudo, with archives", "@/shut", {"sudo chown -R nobody '@/shut'"}},
        {"root's folder it would be made in",
         "@/closed/officina",
         {"sudo mkdir -p '@/closed/officina'", "sudo chown nobody '@/closed/officina'"}},
        {"root's folder users enter but cannot read, where it would be made",
         "@/passage711/officina",
         {"sudo mkdir -p '@/passage711/officina'", "sudo chown nobody '@/passage711/officina'",
          "sudo chmod a+rx '@/passage711'"}},
        {"the install's folder that holds it, unreadable once checked",
         "@/srv/officina",
         {"sudo chmod a+rx '@/srv'"},
         &unreadableHolder},
        {"another user's link on the path, in the user's folder", "~/via/Kavelto", {}},
        {"root's folder of mode 0700 that holds it, in the user's folder", "~/r700/officina", {}},
        {"root's folder of mode 0700 further up, in the user's folder", "~/r700/officina/Kavelto", {}},
        {"another user's folder, in the user's folder", "~/altrui", {}},
        {"root's folder all users write, in the user's folder", "~/open777", {}},
        {"root's folder all users write, further up, in the user's folder", "~/w777/sub/Kav", {}},
        {"root's folder users enter but cannot read, in the user's folder", "~/given711/officina", {}},
        {"root's folder, in the user's folder (a run with sudo made it)", "~/closed", {}},
        {"root's folder with archives, in the user's folder", "~/shut", {}},
        {"root's folder it would be made in, in the user's folder", "~/closed/officina", {}},
        {"root's folder users enter but cannot read, where it would be made, in the user's folder",
         "~/passage711/officina",
         {}},
        {"the install's folder that holds it, unreadable once checked, in the user's folder",
         "~/srv/officina",
         {},
         &unreadableHolder},
        {"the user's folder that holds root's files", "@/held", {}},
    };
    const auto expand = [&](std::string text) {
        for (size_t at; (at = text.find_first_of("@~")) != std::string::npos;)
            text.replace(at, 1, text[at] == '@' ? tmp.path() : tmp / "mine");
        return text;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.target.rfind("@/g2/", 0) == 0 && !g2) continue;
        const std::string target = expand(row.target);
        const Outcome out = row.child ? runInstall(w.request(target), *row.child) : runCheck(target, {}, nobody);
        ASSERT_EQ(out.rc, 1) << out.failed;
        std::vector<std::string> commands;
        for (const std::string& command : row.commands) commands.push_back(expand(command));
        EXPECT_EQ(adminLines(out.failed), commands) << out.failed;
        EXPECT_EQ(unsafeCommands(out.failed), "") << out.failed;
        if (row.commands.empty()) {
            const std::string kept = !row.kept.empty() ? "il comando non è scritto qui: " + expand(row.kept)
                                     : row.target == "@/held"
                                         ? "il comando non è scritto qui: cambierebbe la cartella " + target +
                                               " con tutto quello che contiene, e l'utente nobody può cambiarla"
                                         : "il comando non è scritto qui: l'utente nobody può cambiare la cartella " +
                                               tmp / "mine" + ", nel percorso di ";
            EXPECT_NE(out.failed.find(kept), std::string::npos) << out.failed;
        }
    }
}

// Where the administrator's command of a folder check's message is kept back,
// because what it names lies in a folder of the user's own, the message gives
// the commands the user types with its own rights, where there are any:
// another user's folder or link goes aside under another name beside it (the
// next run makes the program folder anew), and a program folder of the user's
// own that holds other users' files is copied whole into a new folder that
// takes its place, the old one set aside. Each row is a shape on disk: the
// commands printed are typed as printed, with /bin/sh, as the user, and the
// next check goes on. Where no command of the user's own can help, the words
// still say what the user or an administrator can do. No message prints an
// administrator's command through a folder the user can change.
TEST_F(AdminCommandsTest, WhereTheAdministratorsCommandIsKeptBackTheUsersOwnCommandsLeadOn) {
    if (!root()) GTEST_SKIP() << "Not root: root's and another user's things cannot be made for the user to meet.";
    struct Row {
        const char* what;
        std::function<void(const std::string& home)> make;             // the shape, in the user's folder `home`
        std::string target;                                            // "~" the user's folder
        std::vector<std::string> own;                                  // the user's own commands printed
        std::string says = {};                                         // where none is: what the words say
        std::function<void(const std::string& home)> after = nullptr;  // what the commands left
    };
    const std::string p = tmp.path();
    const std::vector<Row> rows = {
        {"another user's link on the path",
         [&](const std::string& h) {
             makeLink(p + "/rootdir", h + "/via");
             giveTo(h + "/via", kOther, kOtherGroup);
         },
         "~/via/Kavelto",
         {"mv -n -T -- '~/via' '~/via.da-controllare'"}},
        {"root's folder of mode 0700 that holds it",
         [](const std::string& h) {
             makeFolder(h + "/r700/officina");
             setMode(h + "/r700", 0700);
         },
         "~/r700/officina",
         {"mv -n -T -- '~/r700' '~/r700.da-controllare'"}},
        {"root's folder of mode 0700 further up, a name set aside there already",
         [](const std::string& h) {
             makeFolder(h + "/r700/officina");
             setMode(h + "/r700", 0700);
             makeFolder(h + "/r700.da-controllare");
         },
         "~/r700/officina/Kavelto",
         {"mv -n -T -- '~/r700' '~/r700.da-controllare-2'"}},
        {"another user's folder",
         [](const std::string& h) {
             writeText(h + "/altrui/Clienti.pro", "the other workshop's customers");
             giveTo(h + "/altrui", kOther, kOtherGroup);
         },
         "~/altrui",
         {"mv -n -T -- '~/altrui' '~/altrui.da-controllare'"},
         "",
         [](const std::string& h) {
             EXPECT_EQ(readText(h + "/altrui.da-controllare/Clienti.pro"), "the other workshop's customers");
         }},
        {"root's folder all users write",
         [](const std::string& h) { makeFolder(h + "/open777", 0777); },
         "~/open777",
         {"mv -n -T -- '~/open777' '~/open777.da-controllare'"}},
        {"root's folder all users write, further up",
         [](const std::string& h) {
             makeFolder(h + "/w777/sub/Kav");
             setMode(h + "/w777", 0777);
         },
         "~/w777/sub/Kav",
         {"mv -n -T -- '~/w777' '~/w777.da-controllare'"}},
        {"root's folder users enter but cannot read, where it would be made",
         [](const std::string& h) { makeFolder(h + "/passage711", 0711); },
         "~/passage711/officina",
         {"mv -n -T -- '~/passage711' '~/passage711.da-controllare'"}},
        {"root's folder",
         [](const std::string& h) { makeFolder(h + "/closed"); },
         "~/closed",
         {"mv -n -T -- '~/closed' '~/closed.da-controllare'"}},
        {"root's folder it would be made in",
         [](const std::string& h) { makeFolder(h + "/closed"); },
         "~/closed/officina",
         {"mv -n -T -- '~/closed' '~/closed.da-controllare'"}},
        {"root's folder left by sudo, with archives",
         [](const std::string& h) {
             writeText(h + "/shut/Clienti.pro", "the workshop's customers");
             setMode(h + "/shut", 0700);
         },
         "~/shut",
         {"mv -n -T -- '~/shut' '~/shut.da-controllare'"},
         "",
         [](const std::string& h) {
             EXPECT_EQ(readText(h + "/shut.da-controllare/Clienti.pro"), "the workshop's customers");
         }},
        {"the user's folder that holds root's files and folders",
         [](const std::string& h) {
             writeText(h + "/Kav/Clienti.pro", "the workshop's customers");
             writeText(h + "/Kav/Documenti_Allegati/12/fattura.pdf", "an attachment");
             writeText(h + "/Kav/nota.txt", "the user's note");
             giveTo(h + "/Kav", kNobody, kNobodyGroup);
             giveTo(h + "/Kav/nota.txt", kNobody, kNobodyGroup);
             makeFolder(h + "/Kav-copia");
         },
         "~/Kav",
         {"cp -R -P -n -T --preserve=mode,timestamps -- '~/Kav' '~/Kav-copia-2'",
          "mv -n -T -- '~/Kav' '~/Kav.da-controllare'", "mv -n -T -- '~/Kav-copia-2' '~/Kav'"},
         "",
         [](const std::string& h) {
             EXPECT_EQ(readText(h + "/Kav/Clienti.pro"), "the workshop's customers");
             EXPECT_EQ(readText(h + "/Kav/Documenti_Allegati/12/fattura.pdf"), "an attachment");
             EXPECT_EQ(readText(h + "/Kav/nota.txt"), "the user's note");
             struct stat st {};
             ASSERT_EQ(::lstat((h + "/Kav.da-controllare/Clienti.pro").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 0u);
             EXPECT_EQ(readText(h + "/Kav.da-controllare/Clienti.pro"), "the workshop's customers");
         }},
        {"the user's folder that holds another user's file and another user's locks set aside",
         [](const std::string& h) {
             writeText(h + "/Kav/Clienti.pro", "the workshop's customers");
             giveTo(h + "/Kav", kNobody, kNobodyGroup);
             giveTo(h + "/Kav/Clienti.pro", kOther, kOtherGroup);
             // Under its set-aside name, and under the one earlier versions'
             // advice gave it.
             for (const char* lock : {"Kavelto.lock.da-controllare", "Kavelto.lock-da-controllare-2"}) {
                 writeText(h + "/Kav/" + lock, "1\n");
                 giveTo(h + "/Kav/" + lock, kOther, kOtherGroup);
             }
         },
         "~/Kav",
         {"cp -R -P -n -T --preserve=mode,timestamps -- '~/Kav' '~/Kav-copia'",
          "mv -n -T -- '~/Kav' '~/Kav.da-controllare'", "mv -n -T -- '~/Kav-copia' '~/Kav'"}},
        {"the user's folder that holds a file of root's it cannot read",
         [](const std::string& h) {
             writeText(h + "/Kav/Clienti.pro", "the workshop's customers");
             setMode(h + "/Kav/Clienti.pro", 0600);
             giveTo(h + "/Kav", kNobody, kNobodyGroup);
         },
         "~/Kav",
         {},
         "Un amministratore restituisce all'utente la cartella e tutto quello che contiene; il comando non è "
         "scritto qui"},
        {"root's folder users enter but cannot read, that holds it",
         [](const std::string& h) {
             makeFolder(h + "/given711/officina");
             giveTo(h + "/given711/officina", kNobody, kNobodyGroup);
             setMode(h + "/given711", 0711);
         },
         "~/given711/officina",
         {},
         "Un amministratore lo concede; il comando non è scritto qui"},
    };
    Child nobody;
    nobody.asNobody = true;
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        SCOPED_TRACE(row.what);
        const std::string home = tmp / ("casa" + std::to_string(k));
        ASSERT_NO_FATAL_FAILURE(makeFolder(home));
        giveTo(home, kNobody, kNobodyGroup);
        ASSERT_NO_FATAL_FAILURE(row.make(home));
        const auto expand = [&](std::string text) {
            for (size_t at; (at = text.find('~')) != std::string::npos;) text.replace(at, 1, home);
            return text;
        };
        const std::string target = expand(row.target);
        const Outcome out = runCheck(target, {}, nobody);
        ASSERT_EQ(out.rc, 1) << out.failed;
        EXPECT_EQ(adminLines(out.failed), std::vector<std::string>()) << out.failed;
        EXPECT_EQ(unsafeCommands(out.failed), "") << out.failed;
        std::vector<std::string> own;
        for (const std::string& command : row.own) own.push_back(expand(command));
        ASSERT_EQ(ownLines(out.failed), own) << out.failed;
        if (own.empty()) {
            EXPECT_NE(out.failed.find(row.says), std::string::npos) << out.failed;
            continue;
        }
        for (const std::string& command : own) ASSERT_TRUE(typedByNobody(command)) << command << "\n" << out.failed;
        const Outcome next = runCheck(target, {}, nobody);
        EXPECT_EQ(next.failed, "");
        EXPECT_EQ(next.rc, 0);
        if (row.after) row.after(home);
        // Typed again, the same commands replace and remove nothing.
        const std::string before = listing(home);
        for (const std::string& command : own)
            if (!typedByNobody(command)) break;
        std::istringstream again(listing(home));
        std::vector<std::string> after;
        for (std::string line; std::getline(again, line);) after.push_back(line);
        std::istringstream lines(before);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line << " is gone";
    }
}

// The lock's administrator's command, for a holder of another user's (a
// process of root's), names no path: it is printed.
TEST_F(AdminCommandsTest, TheLocksCommandForAnotherUsersHolderIsPrinted) {
    if (!root()) GTEST_SKIP() << "Not root: no process of another user can hold the lock.";
    Workshop w(tmp / "work");
    ::system(("chmod -R a+rX '" + w.base + "'").c_str());
    makeFolder(tmp / "srv/officina");
    giveTo(tmp / "srv/officina", kNobody, kNobodyGroup);
    Holder holder(tmp / "srv", {"/bin/bash", "-c", "echo held >&5; read -r _ <&4"}, false, true);
    Child nobody;
    nobody.asNobody = true;
    const Outcome out = runInstall(w.request(tmp / "srv/officina"), nobody);
    EXPECT_EQ(out.rc, 1);
    const std::vector<std::string> lines = adminLines(out.failed);
    ASSERT_EQ(lines.size(), 1u) << out.failed;
    EXPECT_EQ(lines[0], "sudo kill " + std::to_string(holder.pid())) << out.failed;
}

}  // namespace
}  // namespace kvinstall
