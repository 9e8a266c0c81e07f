// Every shape of program folder that an install meets, against every shape of
// the earlier version's files in the build folder, on each kind of disk: a
// table, each pair on each disk a test of its own. Each row runs the check
// before the build and the install; where they refuse, follows the first way
// of the advice as printed and runs them again, for two rounds at most. On
// every row:
//   - the check ends as the install does, with the same commands;
//   - a run that ends 0 leaves a whole workshop in the program folder, with
//     the workshop's own password file wherever one stood;
//   - the advice, followed, leads there within two rounds;
//   - no round's first way undoes what an earlier round's first way chose;
//   - no file of the workshop is ever gone from the disk (one set aside is in
//     the aside folder beside the program folder).
// Then two sequences of their own: a move cut between its link and its unlink,
// and the build folder's archive saved anew after it; and several files that
// the program folder holds with other bytes than the earlier version's.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "install/install_names.h"
#include "install/sys.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// ---- The shapes.

// The program folder as the install meets it. Only a whole workshop (the
// program with its archives) is a workshop's folder: into every other one the
// earlier version's files come.
enum class ShapeFolder {
    None,                    // not there
    Empty,                   // there, empty
    OnlySettings,            // only a settings file of its own (another than the earlier one)
    OneArchive,              // one archive, copied in by hand (the earlier one's bytes), no program
    ProgramNoArchive,        // the program, the shipped sound, an empty attachments folder
    ProgramShippedPassword,  // the program, and the password file as shipped
    ProgramOwnPassword,      // the program, and a password file of the workshop's own, no archive
    WholeWorkshop,           // the program, archives, settings, logo, attachments, its own password file
};

struct ShapeFolderRow {
    ShapeFolder shape;
    const char* name;  // in the test's name
    const char* what;  // in a failure's trace
};

const ShapeFolderRow kShapeFolders[] = {
    {ShapeFolder::None, "NoFolder", "no program folder"},
    {ShapeFolder::Empty, "EmptyFolder", "an empty program folder"},
    {ShapeFolder::OnlySettings, "OnlySettings", "a program folder holding only a Kavelto.ini of its own"},
    {ShapeFolder::OneArchive, "OneArchive", "a program folder holding one archive and no program"},
    {ShapeFolder::ProgramNoArchive, "ProgramNoArchive", "a program folder holding the program and no archive"},
    {ShapeFolder::ProgramShippedPassword, "ProgramShippedPassword",
     "a program folder holding the program and the shipped password file only"},
    {ShapeFolder::ProgramOwnPassword, "ProgramOwnPassword",
     "a program folder holding the program and a password file of its own, no archive"},
    {ShapeFolder::WholeWorkshop, "WholeWorkshop", "a whole workshop (program, archives, its own password file)"},
};

// The earlier version's files in the build folder (the fixture's: archives,
// a journal, settings, the password file, logo, attachments in a folder of
// a folder), and what may stand at their names.
enum class ShapeEarlier {
    All,                 // every one
    Some,                // no settings, no logo, no attachments' inner folder
    NoArchive,           // only the password file, the logo and the attachments
    LinkAtLogo,          // Logo.bmp a link to the logo the user moved away
    HardLinkAtArchive,   // Clienti.pro with a second name out of the build folder
    FifoAtLogo,          // a FIFO at Logo.bmp
    FolderAtArchive,     // a folder at Clienti.pro, holding a file
    UnreadableArchive,   // 2026.lav, this user's, which this user may not read
    LinkInAttachments,   // a link among the attachments, to an attachment kept elsewhere
    OtherUsersSettings,  // Kavelto.ini another user's (readable to all)
    ShippedPassword,     // the password file as shipped
};

struct ShapeEarlierRow {
    ShapeEarlier shape;
    const char* name;
    const char* what;
};

const ShapeEarlierRow kShapeEarliers[] = {
    {ShapeEarlier::All, "AllEarlier", "every earlier file in the build folder"},
    {ShapeEarlier::Some, "SomeEarlier", "some earlier files in the build folder"},
    {ShapeEarlier::NoArchive, "NoArchive", "no archive but the password file, logo and attachments"},
    {ShapeEarlier::LinkAtLogo, "LinkAtLogo", "the earlier Logo.bmp a link to the file the user moved"},
    {ShapeEarlier::HardLinkAtArchive, "HardLinkAtArchive", "the earlier Clienti.pro with a second name elsewhere"},
    {ShapeEarlier::FifoAtLogo, "FifoAtLogo", "a FIFO at the earlier Logo.bmp"},
    {ShapeEarlier::FolderAtArchive, "FolderAtArchive", "a folder at the earlier Clienti.pro"},
    {ShapeEarlier::UnreadableArchive, "UnreadableArchive", "the earlier 2026.lav unreadable to the user"},
    {ShapeEarlier::LinkInAttachments, "LinkInAttachments", "a link inside the earlier Documenti_Allegati"},
    {ShapeEarlier::OtherUsersSettings, "OtherUsersSettings", "the earlier Kavelto.ini another user's"},
    {ShapeEarlier::ShippedPassword, "ShippedPassword", "the earlier password file equal to the shipped one"},
};

// A row as a failure and the list of tests show it: by its name.
void PrintTo(const ShapeFolderRow& row, std::ostream* out) { *out << row.name; }
void PrintTo(const ShapeEarlierRow& row, std::ostream* out) { *out << row.name; }

// The bytes the fixture's files and the shapes' own are told by.
const char* const kShippedPassword = "shipped password file";
const char* const kNewerCustomers = "customers saved again by the earlier program";

// ---- What the disk holds, as the table compares it.

// What stands at `path` (as `st` shows it): a file's bytes, a link's target
// ("-> target"), another kind by its name; a file this user may not read,
// "<unreadable N bytes>". A FIFO is never opened.
std::string shapeHeld(const std::string& path, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        return "-> " + std::string(target, n > 0 ? size_t(n) : 0);
    }
    if (S_ISFIFO(st.st_mode)) return "<fifo>";
    if (!S_ISREG(st.st_mode)) return "<other>";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<unreadable " + std::to_string(st.st_size) + " bytes>";
    ::close(fd);
    return readText(path);
}

// Everything below `dir` but folders, each path below it with what it holds
// (shapeHeld); none when `dir` is not there.
std::map<std::string, std::string> shapeFilesUnder(const std::string& dir) {
    std::map<std::string, std::string> out;
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& at,
                                                                           const std::string& below) {
        DIR* d = ::opendir(at.c_str());
        if (!d) return;
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& name : names) {
            const std::string path = at + "/" + name;
            const std::string shown = below.empty() ? name : below + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode))
                walk(path, shown);
            else
                out[shown] = shapeHeld(path, st);
        }
    };
    walk(dir, "");
    return out;
}

std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool hiddenPath(const std::string& path) { return path[0] == '.' || path.find("/.") != std::string::npos; }

// The file `held` (shapeHeld) is the one `wanted` told: the same bytes, or,
// for a file that could not be read when it was told, the same size.
bool shapeSame(const std::string& wanted, const std::string& held) {
    if (wanted == held) return true;
    if (wanted.compare(0, 12, "<unreadable ") != 0 || held[0] == '<' || held.compare(0, 3, "-> ") == 0) return false;
    return wanted == "<unreadable " + std::to_string(held.size()) + " bytes>";
}

std::string shapeShown(const std::set<std::string>& versions) {
    std::string out;
    for (const std::string& v : versions) out += (out.empty() ? "\"" : " or \"") + v + "\"";
    return out;
}

// ---- What a row expects.

// What the earlier version's files are, once a shape made them.
struct ShapeEarlierMade {
    // The workshop's files among them, each path below the build folder with
    // its bytes: a link's are those of the file it leads to, which the
    // advice brings in; a FIFO and a folder at a file's name are none.
    std::map<std::string, std::string> files;
    std::string others;       // another user's file, below the build folder (none: "")
    std::string othersBytes;  // its bytes
    std::string fifo;         // a FIFO at an earlier file's name
    std::string unreadable;   // this user's file that this user may not read
};

// What a row ends with.
struct ShapeExpected {
    // Each path below the program folder that must be there at an end, with
    // the bytes it may hold: two where the program folder and the build
    // folder hold it with other bytes, and the user keeps one (the other is
    // set aside, still on the disk).
    std::map<std::string, std::set<std::string>> versions;
    std::string password;  // the program folder's unins000.dll at an end
    // Among the earlier version's files, where they count (the program
    // folder is not yet a workshop's): another user's, taken in only by
    // commands the user runs; a FIFO, set aside by the advice before a run
    // ends 0.
    std::string others, othersBytes, fifo;
    std::string unreadable;  // below the build folder: answered as to an ordinary user
    // Every file that stood on the disk before the first run (but the
    // program files, which an update replaces): its name and what it held.
    // Each is somewhere on the disk after every run and every round.
    std::vector<std::pair<std::string, std::string>> stood;
    // The paths a file set aside may have stood at, below the program folder.
    std::set<std::string> names;
};

// Watches what each round's first way chose, and what came after it. A round
// chooses among the versions of a file (its bytes) that stand where the
// program folder gets its files: the program folder itself, a copy or a
// folder that an interrupted install left, the build folder. What it sets
// aside, where another version stood, it chose against; what it brings in,
// and what still stands once it set the other aside, it kept. A later round
// never sets aside what an earlier one kept, and nothing brings back into the
// program folder (or into what an install moves into it) what a round set
// aside; a round that sets a version aside leaves none of it in the program
// folder.
class ShapeChoices {
public:
    ShapeChoices(std::string dst, std::string build, std::string srv, std::string stage, std::set<std::string> names)
        : dst_(std::move(dst)),
          build_(std::move(build)),
          srv_(std::move(srv)),
          stage_(std::move(stage)),
          names_(std::move(names)) {
        seen_ = standing().inFolder;
    }

    // Before a round's commands are run.
    void before() {
        before_ = standing();
        asideBefore_ = asideFiles();
    }

    // After the commands of round `round`: what they chose.
    void followed(int round) {
        const Standing now = standing();
        const std::string what = "the commands of round " + std::to_string(round);
        std::map<std::string, std::set<std::string>> setNow;
        for (const auto& [path, held] : asideFiles()) {
            if (asideBefore_.count(path)) continue;
            const std::string name = nameOf(path);
            if (name.empty() || !before_.versions.count(name)) continue;
            bool other = false;
            for (const std::string& v : before_.versions.at(name)) other = other || v != held;
            if (!other) continue;  // a second copy of what stays: no choice
            setNow[name].insert(held);
            const auto kept = kept_[name].find(held);
            if (kept != kept_[name].end())
                ADD_FAILURE() << name << ": round " << round << "'s first way set \"" << held
                              << "\" aside, which round " << kept->second
                              << "'s first way kept (a later round undid what an earlier one chose)";
            if (now.inFolder.count(name) && now.inFolder.at(name) == held)
                ADD_FAILURE() << name << ": round " << round << "'s first way set \"" << held << "\" aside, and the "
                              << "program folder still holds it at " << dst_ << "/" << name << " (one file under two "
                              << "names, or two of the same bytes): the choice is not carried out";
            if (!setAside_[name].count(held)) setAside_[name][held] = round;
        }
        for (const auto& [name, versions] : now.versions)
            for (const std::string& v : versions) {
                const bool came = !before_.versions.count(name) || !before_.versions.at(name).count(v);
                const auto back = setAside_[name].find(v);
                if (came && back != setAside_[name].end() && back->second < round)
                    ADD_FAILURE() << name << ": round " << back->second << "'s first way set \"" << v << "\" aside; "
                                  << what << " bring it back (a later round undid what an earlier "
                                  << "one chose)";
                if (came || (setNow.count(name) && !setNow.at(name).count(v)))
                    if (!kept_[name].count(v)) kept_[name][v] = round;
            }
        look(what, now);
    }

    // After a run of the install.
    void ran(const std::string& what) { look(what, standing()); }

private:
    // The versions of each file, where the program folder gets its files.
    struct Standing {
        std::map<std::string, std::set<std::string>> versions;
        std::map<std::string, std::string> inFolder;  // in the program folder itself
    };

    Standing standing() const {
        Standing s;
        for (const auto& [path, held] : shapeFilesUnder(dst_)) {
            std::string name = path;
            for (const std::string& left :
                 {std::string(kv::install::kCopying) + "/", std::string(kv::install::kReady) + "/"})
                if (name.compare(0, left.size(), left) == 0) name.erase(0, left.size());
            if (hiddenPath(name)) continue;
            s.versions[name].insert(held);
            if (name == path) s.inFolder[name] = held;
        }
        for (const std::string& from : {stage_, build_})
            for (const auto& [path, held] : shapeFilesUnder(from))
                if (!hiddenPath(path) && names_.count(path)) s.versions[path].insert(held);
        return s;
    }

    // A version set aside is never in the program folder again.
    void look(const std::string& what, const Standing& now) {
        for (const auto& [name, held] : now.inFolder) {
            const bool changed = !seen_.count(name) || seen_.at(name) != held;
            const auto back = setAside_[name].find(held);
            if (changed && back != setAside_[name].end())
                ADD_FAILURE() << dst_ << "/" << name << ": round " << back->second << "'s first way set \"" << held
                              << "\" aside; after " << what << " it is in the program folder again (a later round "
                              << "undid what an earlier one chose)";
        }
        seen_ = now.inFolder;
    }

    // The files in the aside folders beside the program folder, by path.
    std::map<std::string, std::string> asideFiles() const {
        std::map<std::string, std::string> out;
        DIR* d = ::opendir(srv_.c_str());
        if (!d) return out;
        std::vector<std::string> folders;
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name).find("-da-controllare") != std::string::npos) folders.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& folder : folders)
            for (const auto& [path, held] : shapeFilesUnder(srv_ + "/" + folder)) out[folder + "/" + path] = held;
        return out;
    }

    // The path below the program folder that a file set aside at `path`
    // (below the folder that holds the aside folders) stood for: the longest
    // of the names that its path ends with.
    std::string nameOf(const std::string& path) const {
        std::string best;
        for (const std::string& name : names_) {
            const bool ends = path.size() > name.size() &&
                              path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                              path[path.size() - name.size() - 1] == '/';
            if (ends && name.size() > best.size()) best = name;
        }
        return best;
    }

    const std::string dst_, build_, srv_, stage_;
    const std::set<std::string> names_;
    Standing before_;
    std::map<std::string, std::string> asideBefore_, seen_;
    std::map<std::string, std::map<std::string, int>> kept_;      // each name's versions kept, by the round
    std::map<std::string, std::map<std::string, int>> setAside_;  // and those set aside
};

// ---- The rounds.

class ShapeRoundsTest : public InstallFaultsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InstallFaultsTest::SetUp());
        // The advice may name the user's home (a copy of the workshop made
        // there): one of the test's own, so that nothing is written out of it.
        if (const char* home = std::getenv("HOME")) {
            hadHome_ = true;
            home_ = home;
        }
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "casa"));
        ::setenv("HOME", (tmp / "casa").c_str(), 1);
    }

    void TearDown() override {
        kv::install::sys::beforeCall = nullptr;
        if (hadHome_)
            ::setenv("HOME", home_.c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    // The program folder as `shape` has it.
    void makeFolderShape(ShapeFolder shape) {
        removeAll(dst);
        setMode(tmp / "srv", shared);
        if (shape == ShapeFolder::None) return;
        makeFolder(dst);
        const Files program = {
            {"kavelto", "old program"}, {"kavelto_sound.so", "old player"}, {"Avviso.mp3", "shipped sound"}};
        switch (shape) {
        case ShapeFolder::None:
        case ShapeFolder::Empty:
            break;
        case ShapeFolder::OnlySettings:
            writeFiles(dst, {{"Kavelto.ini", "the folder's own settings"}});
            break;
        case ShapeFolder::OneArchive:
            writeFiles(dst, {{"Clienti.pro", "customers of years"}});
            break;
        case ShapeFolder::ProgramNoArchive:
            writeFiles(dst, program);
            makeFolder(dst + "/Documenti_Allegati");
            break;
        case ShapeFolder::ProgramShippedPassword:
            writeFiles(dst, program);
            writeFiles(dst, {{"unins000.dll", kShippedPassword}});
            break;
        case ShapeFolder::ProgramOwnPassword:
            writeFiles(dst, program);
            writeFiles(dst, {{"unins000.dll", "the workshop's new password"}});
            break;
        case ShapeFolder::WholeWorkshop:
            writeFiles(dst, program);
            writeFiles(dst, {{"Guida.pdf", "old manual"},
                             {"unins000.dll", "the workshop's new password"},
                             {"Clienti.pro", "the workshop's customers"},
                             {"Kavelto.ini", "the workshop's settings"},
                             {"Logo.bmp", "the workshop's logo"},
                             {"Documenti_Allegati/c.pdf", "the workshop's attachment"}});
            break;
        }
    }

    // The build folder's earlier files as `shape` has them (from the
    // fixture's, all of them).
    ShapeEarlierMade makeEarlierShape(ShapeEarlier shape) {
        const std::string& b = w.build;
        const std::string away = tmp / "altrove";
        ShapeEarlierMade m;
        m.files = earlierIn(b);
        makeFolder(away);
        switch (shape) {
        case ShapeEarlier::All:
            break;
        case ShapeEarlier::Some:
            for (const char* gone : {"Kavelto.ini", "Logo.bmp", "Documenti_Allegati/2026"}) removeAll(b + "/" + gone);
            for (const char* gone : {"Kavelto.ini", "Logo.bmp", "Documenti_Allegati/2026/b.pdf"}) m.files.erase(gone);
            break;
        case ShapeEarlier::NoArchive:
            for (const char* gone : {"Clienti.pro", "Clienti.pro.jrn", "Kavelto.ini", "2026.lav"}) {
                removeAll(b + "/" + gone);
                m.files.erase(gone);
            }
            break;
        case ShapeEarlier::LinkAtLogo:
            writeText(away + "/Logo.bmp", "the logo, moved by the user");
            removeAll(b + "/Logo.bmp");
            makeLink(away + "/Logo.bmp", b + "/Logo.bmp");
            m.files["Logo.bmp"] = "the logo, moved by the user";
            break;
        case ShapeEarlier::HardLinkAtArchive:
            EXPECT_EQ(::link((b + "/Clienti.pro").c_str(), (away + "/Clienti-bis.pro").c_str()), 0);
            break;
        case ShapeEarlier::FifoAtLogo:
            removeAll(b + "/Logo.bmp");
            EXPECT_EQ(::mkfifo((b + "/Logo.bmp").c_str(), 0644), 0);
            m.files.erase("Logo.bmp");
            m.fifo = "Logo.bmp";
            break;
        case ShapeEarlier::FolderAtArchive:
            removeAll(b + "/Clienti.pro");
            writeText(b + "/Clienti.pro/vecchio.pro", "customers kept in a folder");
            m.files.erase("Clienti.pro");
            break;
        case ShapeEarlier::UnreadableArchive:
            setMode(b + "/2026.lav", 0000);
            m.unreadable = "2026.lav";
            break;
        case ShapeEarlier::LinkInAttachments:
            writeText(away + "/collegato.pdf", "an attachment kept elsewhere");
            makeLink(away + "/collegato.pdf", b + "/Documenti_Allegati/collegato.pdf");
            m.files["Documenti_Allegati/collegato.pdf"] = "an attachment kept elsewhere";
            break;
        case ShapeEarlier::OtherUsersSettings:
            giveTo(b + "/Kavelto.ini", kOther, kOther);
            m.others = "Kavelto.ini";
            m.othersBytes = m.files["Kavelto.ini"];
            m.files.erase("Kavelto.ini");
            break;
        case ShapeEarlier::ShippedPassword:
            writeText(b + "/unins000.dll", kShippedPassword);
            m.files["unins000.dll"] = kShippedPassword;
            break;
        }
        return m;
    }

    // What a row ends with: the program folder's own files (as the shapes
    // made them; a whole workshop's folder gets none of the build folder's),
    // and, where `counted`, the earlier version's `earlier`.
    ShapeExpected expectFrom(const ShapeEarlierMade& earlier, bool counted) {
        ShapeExpected e;
        std::map<std::string, std::string> own;
        for (const auto& [path, held] : shapeFilesUnder(dst))
            if (!hiddenPath(path) && !kv::install::isProgramFile(path)) own[path] = held;
        for (const auto& [path, held] : own) e.versions[path].insert(held);
        if (counted)
            for (const auto& [path, held] : earlier.files) e.versions[path].insert(held);
        // The password file: the program folder's own, where it holds one
        // other than the shipped one; else the earlier version's own; the
        // shipped one only where no password file of the workshop stood.
        const std::string pw = kv::install::kPasswordFile;
        const std::string shipped = readText(w.data + "/" + pw);
        e.versions.erase(pw);
        if (own.count(pw) && own.at(pw) != shipped)
            e.password = own.at(pw);
        else if (counted && earlier.files.count(pw) && earlier.files.at(pw) != shipped)
            e.password = earlier.files.at(pw);
        else
            e.password = shipped;
        if (counted) {
            e.others = earlier.others;
            e.othersBytes = earlier.othersBytes;
            e.fifo = earlier.fifo;
        }
        e.unreadable = earlier.unreadable;
        for (const std::string& top : {tmp / "srv", w.build, tmp / "altrove"})
            for (const auto& [path, held] : shapeFilesUnder(top)) {
                const std::string name = baseOf(path);
                const bool file =
                    held.compare(0, 3, "-> ") != 0 && (held[0] != '<' || held.compare(0, 12, "<unreadable ") == 0);
                // (Hidden ones are the install's own: lists, trials, program parts.)
                if (!file || kv::install::isProgramFile(name) || name == "CMakeCache.txt" || name[0] == '.') continue;
                e.stood.emplace_back(name, held);
            }
        for (const auto& [path, versions] : e.versions) e.names.insert(path);
        for (const auto& [path, held] : earlier.files) e.names.insert(path);
        for (const auto& [path, held] : shapeFilesUnder(w.build)) e.names.insert(path);
        e.names.insert(pw);
        return e;
    }

    // Runs the check and the install on `disk`, and the rounds of advice that
    // follow, as the file's head says; each refusal, in order, in
    // `refusals` when given.
    void endsWhole(Disk disk, const ShapeExpected& e, std::vector<std::string>* refusals = nullptr) {
        ShapeChoices choices(dst, w.build, tmp / "srv", tmp / "srv/.Kavelto.nuova", e.names);
        bool othersBrought = false;
        std::string followed;                       // the refusal whose first way the last round followed
        std::vector<std::string> followedCommands;  // and that way's commands
        for (int round = 0;; ++round) {
            SCOPED_TRACE(round == 0 ? std::string("the first run")
                                    : "the run after round " + std::to_string(round) +
                                          ", which followed the first way of:\n" + followed);
            const InstallRun checked = runOnce(disk, e, true);
            const InstallRun run = runOnce(disk, e, false);
            EXPECT_TRUE(run.rc == 0 || run.rc == 1) << run.rc << ":\n" << run.failed << run.warned;
            EXPECT_EQ(checked.rc, run.rc) << "the check:\n"
                                          << checked.failed << "\nthe install:\n"
                                          << run.failed << run.warned << run.done;
            if (checked.rc == 1 && run.rc == 1) {
                EXPECT_EQ(adviceWays(checked), adviceWays(run)) << "the check:\n"
                                                                << checked.failed << "\nthe install:\n"
                                                                << run.failed;
                for (size_t way = 0; way < adviceWays(run); ++way)
                    EXPECT_EQ(adviceCommands(checked, way), adviceCommands(run, way))
                        << "way " << way + 1 << "; the check:\n"
                        << checked.failed << "\nthe install:\n"
                        << run.failed;
            }
            choices.ran(round == 0 ? "the first run" : "the run after round " + std::to_string(round));
            expectNothingGone(e, "after the run");
            if (!e.others.empty() && !othersBrought && readText(dst + "/" + e.others) == e.othersBytes)
                ADD_FAILURE() << w.build << "/" << e.others << ", another user's, is in the program folder, though "
                              << "no command the user ran brought it";
            if (run.rc == 0) {
                expectWhole(e, othersBrought, run);
                return;
            }
            if (refusals) refusals->push_back(run.failed);
            if (round > 0 && adviceCommands(run) == followedCommands) {
                ADD_FAILURE() << "the advice after round " << round << " is the one round " << round
                              << " followed: following it again cannot lead anywhere else";
                return;
            }
            if (round == 2)
                ADD_FAILURE() << "not ended within two rounds: the advice, followed twice, is still:\n" << run.failed;
            // Past the second round (a failure already), the rounds go on to
            // the fourth, for what they would undo.
            if (round >= 4 || (round < 2 && HasFailure())) return;
            choices.before();
            if (!followCommands(run)) return;
            followed = run.failed;
            followedCommands = adviceCommands(run);
            choices.followed(round + 1);
            if (!e.others.empty() && readText(dst + "/" + e.others) == e.othersBytes) othersBrought = true;
            expectNothingGone(e, "after the commands of round " + std::to_string(round + 1));
            if (HasFailure() && round + 1 < 2) return;
        }
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }

    // The check (`checkOnly`) or the install, once. Run as root, a file this
    // user may not read by its permissions is answered as it is to an
    // ordinary user: its opening refused (EACCES), and the look at what
    // passes over permissions failed, which the install takes as nothing
    // passing over them, as an ordinary user has (root's own capabilities
    // would let root read it).
    InstallRun runOnce(Disk disk, const ShapeExpected& e, bool checkOnly) {
        if (!e.unreadable.empty() && root())
            kv::install::sys::beforeCall = [path = w.build + "/" + e.unreadable, name = e.unreadable](
                                               const char* call, const char* about) {
                kv::install::sys::Faults* faults = kv::install::sys::faults;
                struct stat st {};
                if (!faults || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IRUSR))
                    return;
                const std::string c = call;
                if (c != "capget" && !(c == "openat" && name == about)) return;
                faults->failAt = faults->calls + 1;
                faults->error = c == "capget" ? EPERM : EACCES;
            };
        InstallRun run = installHere(w.request(dst, checkOnly), 0, 0, disk);
        kv::install::sys::beforeCall = nullptr;
        return run;
    }

    // Every file that stood before the first run is somewhere on the disk.
    void expectNothingGone(const ShapeExpected& e, const std::string& when) {
        std::multimap<std::string, std::string> all;
        for (const auto& [path, held] : shapeFilesUnder(tmp.path())) all.emplace(baseOf(path), held);
        for (const auto& [name, held] : e.stood) {
            bool found = false;
            for (auto [it, end] = all.equal_range(name); it != end && !found; ++it) found = shapeSame(held, it->second);
            if (!found)
                ADD_FAILURE() << name << " (\"" << held << "\") is nowhere on the disk any more, " << when
                              << "; beside the program folder:\n"
                              << listing(tmp / "srv");
        }
    }

    // The run ended 0: a whole workshop in the program folder. What is not
    // whole is said in one failure, with what the folder holds.
    void expectWhole(const ShapeExpected& e, bool othersBrought, const InstallRun& run) {
        std::string wrong;
        const auto expectHeld = [&](const std::string& path, const std::set<std::string>& versions) {
            const std::string held = readText(dst + "/" + path);
            if (!versions.count(held))
                wrong += "- " + path + " holds \"" + held + "\", not " + shapeShown(versions) + "\n";
        };
        for (const auto& [path, versions] : e.versions) {
            std::set<std::string> allowed = versions;
            if (othersBrought && path == e.others) allowed.insert(e.othersBytes);
            expectHeld(path, allowed);
        }
        if (othersBrought && !e.versions.count(e.others)) expectHeld(e.others, {e.othersBytes});
        expectHeld(kv::install::kPasswordFile, {e.password});
        expectHeld("kavelto", {"new program"});
        expectHeld("kavelto_sound.so", {"new player"});
        expectHeld("Guida.pdf", {"new manual"});
        if (readText(dst + "/Avviso.mp3") == "<missing>") wrong += "- Avviso.mp3, a shipped file, is missing\n";
        struct stat st {};
        if (!e.others.empty() && !othersBrought && !e.versions.count(e.others) &&
            ::lstat((w.build + "/" + e.others).c_str(), &st) == 0)
            wrong += "- " + w.build + "/" + e.others +
                     ", another user's earlier file, still stands in the build folder, and the program folder has "
                     "none of its name: no command the user ran brought it in or set it aside\n";
        if (!e.fifo.empty() && ::lstat((w.build + "/" + e.fifo).c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            wrong += "- " + w.build + "/" + e.fifo + " is still a FIFO at an earlier file's name\n";
        // Nothing hidden left in the program folder or beside it (the aside
        // folders are the user's to look at), and nothing of another user's
        // in it.
        std::istringstream beside(listing(tmp / "srv"));
        for (std::string line; std::getline(beside, line);) {
            const std::string path =
                line.substr(2, line.find(" -> ") == std::string::npos ? std::string::npos : line.find(" -> ") - 2);
            if (path.find("-da-controllare") == std::string::npos && hiddenPath(path))
                wrong += "- " + tmp / "srv" + "/" + path + " is left\n";
            if ((path == name_ || path.compare(0, name_.size() + 1, name_ + "/") == 0) &&
                ::lstat((tmp / "srv/" + path).c_str(), &st) == 0 && st.st_uid != ::geteuid())
                wrong += "- " + tmp / "srv" + "/" + path + " is another user's (" + std::to_string(st.st_uid) + ")\n";
        }
        if (!wrong.empty())
            ADD_FAILURE() << "the run ended 0 over a program folder that is not a whole workshop:\n"
                          << wrong << "the program folder holds:\n"
                          << listing(dst) << "the run said:\n"
                          << run.said << run.done << run.warned;
    }

    const std::string name_ = "Kavelto";  // the program folder's name, in the folder that holds it
    bool hadHome_ = false;
    std::string home_;
};

// ---- The table.

using ShapePair = std::tuple<ShapeFolderRow, ShapeEarlierRow, Disk>;

class FolderShapeTest : public ShapeRoundsTest, public ::testing::WithParamInterface<ShapePair> {};

// Where a shape leaves room, the row expects what the workshop's user would:
//   - Over the disk without links, whole means what it means elsewhere. The
//     user named the program folder, and the run command starts the program
//     from it: what an update brings must end there. Such a disk takes no file
//     into an existing folder by the install (a rename there could replace
//     what appears at its name), but it takes the program files' replacements
//     and the user's own copies (`cp -n`, as the by-hand advice gives them):
//     an advice that copies in what the install cannot leads to a run that
//     ends 0 there. An advice that copies the workshop to another folder, to
//     be started from there, leaves the folder the user named without the new
//     program: such a row does not end.
//   - A link among the earlier files leads to a file of the workshop's: its
//     bytes are what must come in (by a command of the advice; the install
//     never follows a link by itself).
//   - A FIFO at an earlier file's name holds nothing to bring, but no run
//     ends 0 while it stands there unnamed: the advice sets it aside.
//   - A folder at an earlier file's name is no earlier file (the earlier
//     program could not have used it as one): nothing of it need come in, and
//     nothing of it may be lost.
//   - Another user's earlier file is the workshop's only once the user ran the
//     commands that bring it; a run that ends 0 while it still stands in the
//     build folder, neither brought in nor set aside by the user, and with no
//     file of its name in the program folder, left it unsaid.
//   - The earlier password file equal to the shipped one is no password of
//     the workshop's: where none other stood, the shipped one is whole.
TEST_P(FolderShapeTest, EndsWholeAsTheCheckSaysWithinTwoRoundsOfAdvice) {
    const auto& [folder, earlier, disk] = GetParam();
    SCOPED_TRACE(std::string(folder.what) + "; " + earlier.what + "; on " + diskName(disk));
    if (earlier.shape == ShapeEarlier::OtherUsersSettings && !root())
        GTEST_SKIP() << "Not root: another user's file cannot be made.";
    ShapeEarlierMade made;
    ASSERT_NO_FATAL_FAILURE(made = makeEarlierShape(earlier.shape));
    ASSERT_NO_FATAL_FAILURE(makeFolderShape(folder.shape));
    const ShapeExpected e = expectFrom(made, folder.shape != ShapeFolder::WholeWorkshop);
    endsWhole(disk, e);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, FolderShapeTest,
                         ::testing::Combine(::testing::ValuesIn(kShapeFolders), ::testing::ValuesIn(kShapeEarliers),
                                            ::testing::ValuesIn(kDisks)),
                         [](const ::testing::TestParamInfo<ShapePair>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                    "_" + diskTestName(std::get<2>(info.param));
                         });

// ---- Two sequences of their own.

// On a disk without rename flags, an update cut between the link of
// Clienti.pro into the program folder and the unlink of its name in the copy
// (the old bytes stand in the program folder and in the copy, one file); then
// the earlier program saves Clienti.pro in the build folder anew. Either
// Clienti.pro may end in the program folder, the other kept on the disk; the
// runs end within two rounds, no round undoing another.
TEST_F(ShapeRoundsTest, AMoveCutBetweenItsLinkAndItsUnlinkThenASaveEndsWithinTwoRounds) {
    const kv::install::InstallRequest request = w.request(dst);
    ChildMaker afterLink(installEndedAfterLinking(request, "Clienti.pro"));
    ShapeEarlierMade made;
    ASSERT_NO_FATAL_FAILURE(made = makeEarlierShape(ShapeEarlier::All));
    ASSERT_NO_FATAL_FAILURE(makeFolderShape(ShapeFolder::ProgramNoArchive));
    const int status = afterLink.run("");
    ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 77) << status;
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &a), 0);
    ASSERT_EQ(::stat((dst + "/.archivi.copia/Clienti.pro").c_str(), &b), 0);
    ASSERT_EQ(a.st_ino, b.st_ino) << "not cut between the link and the unlink";
    ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/Clienti.pro", kNewerCustomers));
    made.files["Clienti.pro"] = kNewerCustomers;
    const ShapeExpected e = expectFrom(made, true);
    EXPECT_EQ(e.versions.at("Clienti.pro").size(), 2u);
    endsWhole(Disk::WithoutRenameFlags, e);
}

// A folder that never held the program, holding three of the earlier
// version's files with other bytes: all three are named in one refusal, and
// whatever the user sets aside goes into one aside folder. On a disk without
// links, the first refusal says first what the disk allows, before any
// advice about the files that differ.
class DifferingFilesShapeTest : public ShapeRoundsTest, public ::testing::WithParamInterface<Disk> {};

TEST_P(DifferingFilesShapeTest, SeveralDifferingFilesAreNamedInOneRefusalWithOneAsideFolder) {
    const Disk disk = GetParam();
    SCOPED_TRACE(std::string("three files of other bytes in a folder without the program; on ") + diskName(disk));
    ShapeEarlierMade made;
    ASSERT_NO_FATAL_FAILURE(made = makeEarlierShape(ShapeEarlier::All));
    ASSERT_NO_FATAL_FAILURE(makeFolderShape(ShapeFolder::Empty));
    const Files own = {{"Clienti.pro", "the folder's own customers"},
                       {"Kavelto.ini", "the folder's own settings"},
                       {"2026.lav", "the folder's own work cards"}};
    ASSERT_NO_FATAL_FAILURE(writeFiles(dst, own));
    const ShapeExpected e = expectFrom(made, true);
    std::vector<std::string> refusals;
    endsWhole(disk, e, &refusals);
    ASSERT_FALSE(refusals.empty()) << "three files of other bytes, and no refusal";
    const std::string& first = refusals.front();
    size_t named = std::string::npos;  // the first refusal that names one of them
    for (size_t k = 0; k < refusals.size() && named == std::string::npos; ++k)
        for (const auto& [path, bytes] : own)
            if (refusals[k].find(dst + "/" + path) != std::string::npos) named = k;
    ASSERT_NE(named, std::string::npos) << "no refusal names the files that differ:\n" << first;
    for (const auto& [path, bytes] : own)
        EXPECT_NE(refusals[named].find(dst + "/" + path), std::string::npos)
            << dst << "/" << path << " is not named in the refusal that names the files that differ:\n"
            << refusals[named];
    std::vector<std::string> asides;
    if (DIR* d = ::opendir((tmp / "srv").c_str())) {
        while (const dirent* entry = ::readdir(d))
            if (std::string(entry->d_name).find("-da-controllare") != std::string::npos)
                asides.push_back(entry->d_name);
        ::closedir(d);
    }
    EXPECT_LE(asides.size(), 1u) << "more than one aside folder:\n" << listing(tmp / "srv");
    if (disk == Disk::WithoutRenameFlagsOrLinks) {
        size_t diskSaid = std::string::npos;
        for (const char* words : {"su questo disco", "il disco della cartella del programma non permette"})
            diskSaid = std::min(diskSaid, first.find(words));
        const size_t differs = first.find("contenuto diverso");
        EXPECT_NE(diskSaid, std::string::npos) << "the first refusal does not say what the disk allows:\n" << first;
        if (diskSaid != std::string::npos && differs != std::string::npos)
            EXPECT_LT(diskSaid, differs) << "the first refusal gives the advice about the files that differ before "
                                            "it says what the disk allows:\n"
                                         << first;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, DifferingFilesShapeTest, ::testing::ValuesIn(kDisks),
                         [](const ::testing::TestParamInfo<Disk>& info) { return diskTestName(info.param); });

}  // namespace
}  // namespace kvinstall
