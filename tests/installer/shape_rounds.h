#pragma once
// The rounds of a folder shape: the program folder and the earlier version's
// files made as a shape has them, then the check before the build and the
// install, and the first way of each refusal's advice followed, round after
// round, with what every round must hold (folder_shapes_test.cpp and
// shape_explorer_test.cpp run them). Only the test's own folders are touched.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install/earlier_plan.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "typing_shell.h"

namespace kvinstall {

// ---- What the disk holds, as the table compares it.

// What stands at `path` (as `st` shows it): a file's bytes, a link's target
// ("-> target"), another kind by its name; a file this user may not read,
// "<unreadable N bytes>". A FIFO is never opened.
inline std::string shapeHeld(const std::string& path, const struct stat& st) {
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

// What a program that opens `path` reads there: the bytes of the file it is
// or leads to; "<missing>" where there is none, and another kind by its name
// (a FIFO is never opened).
inline std::string shapeOpened(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "<missing>";
    if (S_ISFIFO(st.st_mode)) return "<fifo>";
    if (!S_ISREG(st.st_mode)) return "<other>";
    return readText(path);
}

// Everything below `dir` but folders, each path below it with what it holds
// (shapeHeld); none when `dir` is not there.
inline std::map<std::string, std::string> shapeFilesUnder(const std::string& dir) {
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

inline std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

inline bool hiddenPath(const std::string& path) { return path[0] == '.' || path.find("/.") != std::string::npos; }

// The file `held` (shapeHeld) is the one `wanted` told: the same bytes, or,
// for a file that could not be read when it was told, the same size.
inline bool shapeSame(const std::string& wanted, const std::string& held) {
    if (wanted == held) return true;
    if (wanted.compare(0, 12, "<unreadable ") != 0 || held[0] == '<' || held.compare(0, 3, "-> ") == 0) return false;
    return wanted == "<unreadable " + std::to_string(held.size()) + " bytes>";
}

inline std::string shapeShown(const std::set<std::string>& versions) {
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
    // Files that the user who runs the install may not read (this user's
    // without its read permission, or another user's not readable to all),
    // below the build folder.
    std::vector<std::string> unreadable;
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
    // Below the build folder: answered as to an ordinary user.
    std::vector<std::string> unreadable;
    // Another user's things stand where the install looks: no printed
    // command has an administrator's rights.
    bool othersThings = false;
    // Paths below the program folder that no run may bring back: what the
    // workshop deleted there after a run that said the program is installed.
    std::set<std::string> gone;
    // Every file that stood on the disk before the first run (but the
    // program files, which an update replaces): its name and what it held.
    // Each is somewhere on the disk after every run and every round.
    std::vector<std::pair<std::string, std::string>> stood;
    // The paths a file set aside may have stood at, below the program folder.
    std::set<std::string> names;
    // Another user's files in the program folder, with their owners: no
    // workshop's file, each is set aside beside where it stood by this
    // user's own rename, and named with its owner at the run that ends 0.
    std::map<std::string, uid_t> othersInFolder;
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
public:
    // What the makers of a shape reach.
    using InstallFaultsTest::dst;
    using InstallFaultsTest::shared;
    using InstallFaultsTest::tmp;
    using InstallFaultsTest::w;

    // The way of a refusal's advice that a round follows, of how many there
    // are: the first, unless a test chooses; and how many rounds may pass
    // before a run ends 0.
    std::function<size_t(size_t ways)> chooseWay;
    int roundsAllowed = 2;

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

public:
    // What a row ends with: the program folder's own files (as the shapes
    // made them; a whole workshop's folder gets none of the build folder's),
    // and, where `counted`, the earlier version's `earlier`.
    ShapeExpected expectFrom(const ShapeEarlierMade& earlier, bool counted) {
        ShapeExpected e;
        std::map<std::string, std::string> own;
        // A link of the folder's own counts by what it leads to; a FIFO or
        // anything else that is no file holds no file of the workshop's.
        // Another user's file is none of the workshop's: it is set aside,
        // and the install goes on without it.
        for (const auto& [path, held] : shapeFilesUnder(dst)) {
            struct stat st {};
            if (::lstat((dst + "/" + path).c_str(), &st) == 0 && st.st_uid != ::geteuid() && !S_ISDIR(st.st_mode)) {
                e.othersInFolder[path] = st.st_uid;
                continue;
            }
            if (!hiddenPath(path) && !kv::install::isProgramFile(path) && held != "<fifo>" && held != "<other>")
                own[path] = held.compare(0, 3, "-> ") == 0 ? shapeOpened(dst + "/" + path) : held;
        }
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
        e.othersThings = !earlier.others.empty();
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
        for (const auto& [path, owner] : e.othersInFolder) e.names.insert(path);
        e.names.insert(pw);
        return e;
    }

    // Runs the check and the install on `disk`, and the rounds of advice that
    // follow, as the file's head says; each refusal, in order, in
    // `refusals` when given.
    void endsWhole(Disk disk, const ShapeExpected& e, std::vector<std::string>* refusals = nullptr) {
        ShapeChoices choices(dst, w.build, tmp / "srv", tmp / "srv/.Kavelto.nuova", e.names);
        // (A copy of another user's file that the program folder held from
        // the start counts as brought: no run brought it.)
        bool othersBrought = !e.others.empty() && shapeOpened(dst + "/" + e.others) == e.othersBytes;
        std::string followed;                        // the refusal whose way the last round followed
        size_t followedWay = 0;                      // which way
        std::vector<std::string> followedCommands;   // and that way's commands
        std::vector<std::vector<std::string>> ways;  // every way followed, in order
        for (int round = 0;; ++round) {
            SCOPED_TRACE(round == 0 ? std::string("the first run")
                                    : "the run after round " + std::to_string(round) + ", which followed way " +
                                          std::to_string(followedWay + 1) + " of:\n" + followed);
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
            expectOwnRights(checked, e, "the check");
            expectOwnRights(run, e, "the install");
            choices.ran(round == 0 ? "the first run" : "the run after round " + std::to_string(round));
            expectNothingGone(e, "after the run");
            expectNotBack(e, "after the run");
            if (!e.others.empty() && !othersBrought && shapeOpened(dst + "/" + e.others) == e.othersBytes)
                ADD_FAILURE() << w.build << "/" << e.others << ", another user's, is in the program folder, though "
                              << "no command the user ran brought it";
            if (run.rc == 0) {
                expectWhole(e, othersBrought, run);
                expectWaysChangeNothingAgain(ways);
                return;
            }
            if (refusals) refusals->push_back(run.failed);
            if (round > 0 && followedWay < adviceWays(run) && adviceCommands(run, followedWay) == followedCommands) {
                // Another way than the first may leave the program folder as
                // it was on purpose (a copy of the workshop made elsewhere,
                // to be used from there): the user is done with this folder.
                if (followedWay == 0)
                    ADD_FAILURE() << "the advice after round " << round << " is the one round " << round
                                  << " followed: following it again cannot lead anywhere else";
                return;
            }
            if (round == roundsAllowed)
                ADD_FAILURE() << "not ended within " << roundsAllowed << " rounds: the advice, followed "
                              << roundsAllowed << " times, is still:\n"
                              << run.failed;
            // Past the rounds allowed (a failure already), the rounds go on
            // to the fourth, for what they would undo.
            if (round >= std::max(4, roundsAllowed) || (round < roundsAllowed && HasFailure())) return;
            const size_t offered = adviceWays(run);
            const size_t way = chooseWay && offered > 0 ? chooseWay(offered) % offered : 0;
            choices.before();
            if (!followCommands(run, way)) return;
            followed = run.failed;
            followedWay = way;
            followedCommands = adviceCommands(run, way);
            ways.push_back(followedCommands);
            choices.followed(round + 1);
            if (!e.others.empty() && shapeOpened(dst + "/" + e.others) == e.othersBytes) othersBrought = true;
            expectNothingGone(e, "after the commands of round " + std::to_string(round + 1));
            if (HasFailure() && round + 1 < roundsAllowed) return;
        }
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }

    // Whether the user who runs the install could read the file `st` shows,
    // were it an ordinary user (root reads all): its owner's read permission
    // for its own, the others' for another user's.
    static bool readableToUser(const struct stat& st) {
        return (st.st_mode & (st.st_uid == ::geteuid() ? S_IRUSR : S_IROTH)) != 0;
    }

protected:
    // The check (`checkOnly`) or the install, once (its call `failAt`, where
    // given, failing with `error`). Run as root, a file the
    // user may not read by its permissions is answered as it is to an
    // ordinary user: its opening refused (EACCES), and the look at what
    // passes over permissions failed, which the install takes as nothing
    // passing over them, as an ordinary user has (root's own capabilities
    // would let root read it).
    InstallRun runOnce(Disk disk, const ShapeExpected& e, bool checkOnly, long failAt = 0, int error = 0) {
        if (!e.unreadable.empty() && root()) {
            std::vector<std::pair<std::string, std::string>> files;  // path, and its last name
            for (const std::string& below : e.unreadable) files.emplace_back(w.build + "/" + below, baseOf(below));
            kv::install::sys::beforeCall = [files](const char* call, const char* about) {
                kv::install::sys::Faults* faults = kv::install::sys::faults;
                if (!faults) return;
                const std::string c = call;
                bool any = false;  // some file is unreadable still
                bool named = false;
                // The looks below leave errno as the call before them left
                // it: a readdir at the folder's end tells its end by errno
                // unchanged, and a file set aside meanwhile is looked for in
                // vain (ENOENT).
                const int called = errno;
                for (const auto& [path, name] : files) {
                    struct stat st {};
                    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || readableToUser(st)) continue;
                    any = true;
                    named = named || (c == "openat" && name == about);
                }
                errno = called;
                if (!any || (c != "capget" && !named)) return;
                faults->failAt = faults->calls + 1;
                faults->error = c == "capget" ? EPERM : EACCES;
            };
        }
        InstallRun run = installHere(w.request(dst, checkOnly), failAt, error, disk);
        kv::install::sys::beforeCall = nullptr;
        return run;
    }

private:
    // No printed line runs with another's rights: beside another user's
    // things, no administrator's command at all (what the user can do alone
    // is all that is printed); elsewhere, none whose paths run through a
    // folder this user can change (between the message and the command, the
    // user could put a link there). Root, whom "sudo" gives no more rights,
    // is held to the first only.
    void expectOwnRights(const Refusals& run, const ShapeExpected& e, const char* who) {
        for (const std::vector<std::string>& way : adviceOf(run))
            for (const std::string& line : way) {
                if (line.find("sudo ") == std::string::npos) continue;
                if (e.othersThings) {
                    ADD_FAILURE() << who << " prints an administrator's command beside another user's things:\n  "
                                  << line << "\nin:\n"
                                  << run.failed;
                    continue;
                }
                if (::geteuid() == 0) continue;
                for (const std::string& word : shellWords(line)) {
                    if (word.empty() || word[0] != '/') continue;
                    const std::string folder = changeableFolderOn(word);
                    if (!folder.empty())
                        ADD_FAILURE() << who << " prints an administrator's command whose path " << word
                                      << " runs through " << folder << ", which this user can change:\n  " << line
                                      << "\nin:\n"
                                      << run.failed;
                }
            }
    }

    // The first folder on the way to `path` (its own folder included) that
    // this user can change: its own, or one whose permissions let it write
    // there (the sticky bit keeps it to its own names); empty where none.
    static std::string changeableFolderOn(const std::string& path) {
        for (size_t end = 0; end != std::string::npos && end + 1 < path.size(); end = path.find('/', end + 1)) {
            const std::string folder = end == 0 ? "/" : path.substr(0, end);
            struct stat st {};
            if (::stat(folder.c_str(), &st) != 0) return "";
            const bool bits = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && ::group_member(st.st_gid));
            if (st.st_uid == ::geteuid() || (bits && !(st.st_mode & S_ISVTX))) return folder;
        }
        return "";
    }

    // No run brings back into the program folder what the workshop deleted
    // there after a run that said the program is installed.
    void expectNotBack(const ShapeExpected& e, const std::string& when) {
        for (const std::string& path : e.gone) {
            struct stat st {};
            if (::lstat((dst + "/" + path).c_str(), &st) == 0)
                ADD_FAILURE() << dst << "/" << path << ", which the workshop deleted after a run that said the "
                              << "program is installed, is back " << when;
        }
    }

    // Each way the rounds followed, run a second time (in the order they were
    // followed) after the workshop saved each of its files at the program
    // folder's top anew, changes no file anywhere: it replaces nothing, and
    // brings no older copy over a save. Its commands may fail (what they did
    // is done), and the user stops at the first that does, as when following
    // it; none may wait for ever.
    void expectWaysChangeNothingAgain(const std::vector<std::vector<std::string>>& ways) {
        if (ways.empty()) return;
        for (const auto& [path, held] : shapeFilesUnder(dst)) {
            if (path.find('/') != std::string::npos || hiddenPath(path) || kv::install::isProgramFile(path) ||
                held[0] == '<' || held.compare(0, 3, "-> ") == 0)
                continue;
            // Saved as a program saves: a new file put in the old one's place.
            const std::string saving = dst + "/." + path + ".salvataggio";
            writeText(saving, held + ", saved again by the workshop");
            EXPECT_EQ(::rename(saving.c_str(), (dst + "/" + path).c_str()), 0) << path;
        }
        const std::map<std::string, std::string> before = shapeFilesUnder(tmp.path());
        TypingShell shell("exec >/dev/null 2>&1");
        for (size_t k = 0; k < ways.size(); ++k)
            for (std::string command : ways[k]) {
                if (::geteuid() == 0 && command.compare(0, 5, "sudo ") == 0) command.erase(0, 5);
                const int status = shell.run(command, commandSeconds());
                EXPECT_NE(status, -2) << command << "\n(run a second time) did not end within " << commandSeconds()
                                      << " s";
                if (status != 0) break;  // as the user stops at a command that fails
            }
        const std::map<std::string, std::string> after = shapeFilesUnder(tmp.path());
        std::string changed;
        for (const auto& [path, held] : before)
            if (!after.count(path))
                changed += "- " + path + " (\"" + held + "\") is gone\n";
            else if (after.at(path) != held)
                changed += "- " + path + " held \"" + held + "\", now \"" + after.at(path) + "\"\n";
        for (const auto& [path, held] : after)
            if (!before.count(path)) changed += "- " + path + " (\"" + held + "\") is new\n";
        if (!changed.empty()) {
            std::string shown;
            for (const auto& way : ways)
                for (const std::string& command : way) shown += "  " + command + "\n";
            ADD_FAILURE() << "the ways followed, run a second time after the workshop saved its files, changed:\n"
                          << changed << "below " << tmp.path() << "; the commands:\n"
                          << shown;
        }
    }

    // Every file that stood before the first run is somewhere on the disk:
    // under its name, or under the name another user's thing gets where the
    // user sets it aside beside where it stood.
    void expectNothingGone(const ShapeExpected& e, const std::string& when) {
        std::multimap<std::string, std::string> all;
        for (const auto& [path, held] : shapeFilesUnder(tmp.path())) {
            const std::string name = baseOf(path);
            all.emplace(kv::install::isSetAsideName(name) ? name.substr(0, name.rfind(".da-controllare")) : name, held);
        }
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
            const std::string held = shapeOpened(dst + "/" + path);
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
        if (shapeOpened(dst + "/Avviso.mp3") == "<missing>") wrong += "- Avviso.mp3, a shipped file, is missing\n";
        struct stat st {};
        if (!e.others.empty() && !othersBrought && !e.versions.count(e.others) &&
            ::lstat((w.build + "/" + e.others).c_str(), &st) == 0 && ::lstat((dst + "/" + e.others).c_str(), &st) != 0)
            wrong += "- " + w.build + "/" + e.others +
                     ", another user's earlier file, still stands in the build folder, and the program folder has "
                     "none of its name: no command the user ran brought it in or set it aside\n";
        // Another user's file of the program folder: set aside beside where
        // it stood, still its owner's, and named with its owner.
        for (const auto& [path, owner] : e.othersInFolder) {
            const std::string folder =
                dst + (path.find('/') == std::string::npos ? "" : "/" + path.substr(0, path.rfind('/')));
            std::string aside;
            if (DIR* d = ::opendir(folder.c_str())) {
                while (const dirent* entry = ::readdir(d)) {
                    const std::string name = entry->d_name;
                    if (aside.empty() && kv::install::isSetAsideName(name) &&
                        name.substr(0, name.rfind(".da-controllare")) == baseOf(path) &&
                        ::lstat((folder + "/" + name).c_str(), &st) == 0 && st.st_uid == owner)
                        aside = folder + "/" + name;
                }
                ::closedir(d);
            }
            if (aside.empty())
                wrong += "- " + dst + "/" + path + ", another user's, was not set aside beside where it stood\n";
            else if ((run.said + run.done + run.warned)
                         .find(aside + " (dell'utente " + kv::install::userName(owner) + ")") == std::string::npos)
                wrong += "- " + aside + ", another user's set aside, is not named with its owner\n";
        }
        if (!e.fifo.empty() && ::lstat((w.build + "/" + e.fifo).c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            wrong += "- " + w.build + "/" + e.fifo + " is still a FIFO at an earlier file's name\n";
        // Nothing hidden left in the program folder or beside it (the aside
        // folders are the user's to look at), and nothing of another user's
        // at a name the workshop or the program uses in it (what the user set
        // aside under another name in the folder stays there, said).
        std::istringstream beside(listing(tmp / "srv"));
        for (std::string line; std::getline(beside, line);) {
            const std::string path =
                line.substr(2, line.find(" -> ") == std::string::npos ? std::string::npos : line.find(" -> ") - 2);
            if (path.find("-da-controllare") == std::string::npos && hiddenPath(path))
                wrong += "- " + tmp / "srv" + "/" + path + " is left\n";
            const std::string below =
                path.compare(0, name_.size() + 1, name_ + "/") == 0 ? path.substr(name_.size() + 1) : "";
            const bool used = below.empty() || e.names.count(below) || kv::install::isProgramFile(below);
            if ((path == name_ || !below.empty()) && used && ::lstat((tmp / "srv/" + path).c_str(), &st) == 0 &&
                st.st_uid != ::geteuid())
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

}  // namespace kvinstall
