// Shapes no one wrote down: from a seed, a case draws what stands at each of
// the earlier version's names on both sides (the build folder and the
// program folder: a file, the same or other bytes, a link, a FIFO, a folder,
// a file the user may not read, another user's), the program folder around
// them, a first run cut off or failing at a random call (in a long run only),
// and then something
// the workshop does (a save, a restore with cp -p, a deletion, a new file).
// Then the check and the install run, and a way of each refusal's advice,
// drawn too, is followed, for up to four rounds, on a disk of the three kinds
// the table of shapes uses. Every case holds what every row of that table
// holds (shape_rounds.h), and so: no file that was a file's only copy is lost,
// the check says what the install does, and a run ends 0 only over a whole
// workshop with its own password file.
//
// The suite runs a few fixed seeds, each an entry of its own. A longer run,
// as long as asked, takes its seeds and time from the environment:
//   KAVELTO_EXPLORE_SEEDS=FIRST-LAST   the seeds to try (in place of the entry's)
//   KAVELTO_EXPLORE_SECONDS=N          and stop trying new ones after N seconds
// (scripts/explore.sh). Each case that fails is printed with its seed and its
// steps, and is tried again alone with KAVELTO_EXPLORE_SEEDS=SEED-SEED. A seed
// draws the same case for every user: as an ordinary user, who cannot make
// another user's things, a case that draws them is left out, and said (a
// suite's entry of such a seed is skipped); every other case is root's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install_faults.h"
#include "install_support.h"
#include "shape_rounds.h"

namespace kvinstall {
namespace {

// The names a case draws for, below either folder.
const char* const kExploredNames[] = {
    "Clienti.pro",
    "Clienti.pro.jrn",
    "2026.lav",
    "Kavelto.ini",
    kv::install::kPasswordFile,
    "Logo.bmp",
    "Documenti_Allegati/a.pdf",
    "Documenti_Allegati/2026/b.pdf",
};

// The numbers of a case, from its seed alone.
class ExploreDraws {
public:
    explicit ExploreDraws(uint64_t seed) : g_(seed) {}
    size_t below(size_t n) { return size_t(g_() % n); }
    bool chance(size_t in) { return below(in) == 0; }

private:
    std::mt19937_64 g_;
};

// What stands at a name in the build folder.
enum class BuildKind { File, Absent, LinkToFile, DanglingLink, Fifo, Folder, Unreadable, Others, OthersUnreadable };
const char* const kBuildKindWords[] = {"a file",
                                       "nothing",
                                       "a link to a file elsewhere",
                                       "a dangling link",
                                       "a FIFO",
                                       "a folder holding a file",
                                       "a file the user may not read",
                                       "another user's file, readable to all",
                                       "another user's file, unreadable to the user"};

// What stands at a name in the program folder.
enum class FolderKind { Absent, Same, Other, Fifo, Link, Others };
const char* const kFolderKindWords[] = {"nothing", "a file of the build folder's bytes", "a file of other bytes",
                                        "a FIFO",  "a link to a file elsewhere",         "another user's file"};

// The program folder around those names.
enum class FolderBase { None, Empty, ProgramNoArchive, Workshop, ProgramOwnPassword };
const char* const kFolderBaseWords[] = {
    "no program folder", "an empty program folder", "a program folder holding the program and no archive",
    "a whole workshop (program, archives)", "a program folder holding the program and its own password file"};

// Whether a case that draws another user's things is made: as root, who can
// make them, unless KAVELTO_EXPLORE_OTHERS=0 says not to. Where it is not, the
// case is left out, and said: a seed draws one case, whoever runs it.
bool othersMade() {
    const char* given = std::getenv("KAVELTO_EXPLORE_OTHERS");
    return root() && !(given && std::string(given) == "0");
}

class ShapeExplorerTest : public ShapeRoundsTest, public ::testing::WithParamInterface<std::pair<uint64_t, uint64_t>> {
protected:
    // Everything the last case made taken away, and the fixture made anew.
    void anew() {
        kv::install::sys::beforeCall = nullptr;
        for (const char* name : {"build", "data", "clone", "srv", "casa", "altrove"}) removeAll(tmp / name);
        w = Workshop(tmp.path());
        ASSERT_NO_FATAL_FAILURE(InstallFaultsTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "casa"));
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "altrove"));
    }

    // The failures the test has had so far.
    static int failures() {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int k = 0; k < result->total_part_count(); ++k) n += result->GetTestPartResult(k).failed() ? 1 : 0;
        return n;
    }

    // Whether the earlier version's files count for the program folder as
    // the draws made it: it is not a workshop's (there is none, it does not
    // hold the program, or it holds no archive: a name of one, whatever
    // stands there but a folder, and another user's file, which is set aside).
    bool earlierCount() const {
        struct stat st {};
        if (::lstat(dst.c_str(), &st) != 0 || ::lstat((dst + "/kavelto").c_str(), &st) != 0) return true;
        for (const auto& [path, held] : shapeFilesUnder(dst))
            if (path.find('/') == std::string::npos && kv::install::isArchiveName(path) &&
                ::lstat((dst + "/" + path).c_str(), &st) == 0 && st.st_uid == ::geteuid())
                return false;
        return true;
    }

    // The case of `seed`: its steps said in `steps` as they are drawn. False,
    // with nothing tried, for a case that draws another user's things where
    // they are not made (othersMade).
    bool explore(uint64_t seed, std::vector<std::string>* steps) {
        ExploreDraws d(seed);
        const auto step = [steps](const std::string& said) { steps->push_back(said); };
        const Disk disk = kDisks[d.below(3)];
        step(std::string("on ") + diskName(disk));
        const FolderBase base = FolderBase(d.below(5));
        step(kFolderBaseWords[int(base)]);
        ShapeEarlierMade m;
        m.files = earlierIn(w.build);
        // The program folder around the names.
        if (base != FolderBase::None) makeFolder(dst);
        if (base == FolderBase::ProgramNoArchive || base == FolderBase::Workshop ||
            base == FolderBase::ProgramOwnPassword)
            writeFiles(dst, {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}});
        if (base == FolderBase::Workshop) writeFiles(dst, {{"Fornitori.pro", "the workshop's suppliers"}});
        if (base == FolderBase::ProgramOwnPassword)
            writeFiles(dst, {{kv::install::kPasswordFile, "the workshop's new password"}});
        bool others = false;             // one of another user's at most (a shape tells one)
        std::vector<std::string> kinds;  // names inside the attachments where the build folder has a folder
        for (const char* name : kExploredNames) {
            const std::string b = w.build + "/" + name, f = dst + "/" + name;
            const bool password = std::string(name) == kv::install::kPasswordFile;
            const std::string bytes = m.files.count(name) ? m.files.at(name) : std::string("?");
            BuildKind bk = d.below(2) ? BuildKind::File : BuildKind(d.below(9));
            if ((bk == BuildKind::Others || bk == BuildKind::OthersUnreadable) && others) bk = BuildKind::File;
            if ((bk == BuildKind::Others || bk == BuildKind::OthersUnreadable) && !othersMade()) return false;
            // (A file the user may not read is answered so by its name, and the
            // shipped files hold one of the password file's.)
            if ((bk == BuildKind::Unreadable || bk == BuildKind::OthersUnreadable) && password) bk = BuildKind::File;
            if (bk != BuildKind::File) step(std::string("build folder: ") + name + " " + kBuildKindWords[int(bk)]);
            switch (bk) {
            case BuildKind::File:
                break;
            case BuildKind::Absent:
                removeAll(b);
                m.files.erase(name);
                break;
            case BuildKind::LinkToFile: {
                const std::string moved = tmp / "altrove" + "/" + baseOf(name) + ".spostato";
                writeText(moved, bytes + ", moved by the user");
                removeAll(b);
                makeLink(moved, b);
                m.files[name] = bytes + ", moved by the user";
                break;
            }
            case BuildKind::DanglingLink:
                removeAll(b);
                makeLink(tmp / "altrove/nessuno", b);
                m.files.erase(name);
                break;
            case BuildKind::Fifo:
                removeAll(b);
                EXPECT_EQ(::mkfifo(b.c_str(), 0644), 0) << b;
                m.files.erase(name);
                m.fifo = name;
                break;
            case BuildKind::Folder:
                if (std::string(name).find('/') != std::string::npos) kinds.push_back(name);
                removeAll(b);
                writeText(b + "/dentro", "a file kept in a folder at an earlier file's name");
                m.files.erase(name);
                break;
            case BuildKind::Unreadable:
                setMode(b, 0000);
                m.unreadable.push_back(name);
                break;
            case BuildKind::Others:
            case BuildKind::OthersUnreadable:
                giveTo(b, kOther, kOtherGroup);
                if (bk == BuildKind::OthersUnreadable) {
                    setMode(b, 0600);
                    m.unreadable.push_back(name);
                }
                m.others = name;
                m.othersBytes = bytes;
                m.files.erase(name);
                others = true;
                break;
            }
            if (base == FolderBase::None) continue;
            FolderKind fk = d.below(2) ? FolderKind::Absent : FolderKind(d.below(6));
            if (fk == FolderKind::Others && others) fk = FolderKind::Absent;
            if (fk == FolderKind::Others && !othersMade()) return false;
            // The password file of a folder that holds one is a file: what the
            // program opens at its start.
            if ((fk == FolderKind::Fifo || fk == FolderKind::Link) && password) fk = FolderKind::Absent;
            // As root, a file the user may not read is refused by its last
            // name, wherever it is opened: a file of the program folder at
            // the same name would be refused too, which no ordinary user
            // meets. (Left out for every user, so that a seed draws the case
            // root runs.)
            if ((bk == BuildKind::Unreadable || bk == BuildKind::OthersUnreadable) &&
                (fk == FolderKind::Same || fk == FolderKind::Other || fk == FolderKind::Others))
                fk = FolderKind::Absent;
            if (fk != FolderKind::Absent)
                step(std::string("program folder: ") + name + " " + kFolderKindWords[int(fk)]);
            const std::string folder = f.substr(0, f.rfind('/'));
            if (fk != FolderKind::Absent) removeAll(f);
            switch (fk) {
            case FolderKind::Absent:
                break;
            case FolderKind::Same:
                writeText(f, bytes);
                break;
            case FolderKind::Other:
                writeText(f, std::string(name) + " of the program folder's own");
                break;
            case FolderKind::Fifo:
                makeFolder(folder);
                EXPECT_EQ(::mkfifo(f.c_str(), 0644), 0) << f;
                break;
            case FolderKind::Link: {
                const std::string target = tmp / "altrove" + "/" + baseOf(name) + ".della-cartella";
                writeText(target, std::string(name) + " the program folder's link leads to");
                makeFolder(folder);
                makeLink(target, f);
                break;
            }
            case FolderKind::Others:
                writeText(f, std::string(name) + " of another user, in the program folder");
                giveTo(f, kOther, kOtherGroup);
                others = true;
                break;
            }
        }
        const bool counted = earlierCount();
        ShapeExpected e = expectFrom(m, counted);
        // Inside the attachments a folder is as much the workshop's as a
        // file: where the program folder holds a file of the name, either may
        // end there, the other set aside.
        for (const std::string& name : kinds) e.versions.erase(name);
        e.othersThings = others;
        // A first run, cut off or failing at a random call.
        // (Drawn always, so that a seed draws the same case either way; made
        // only in a run of seeds from the environment: how many calls an
        // install makes before a given one depends on the machine, a look
        // into every process among them, and the suite's cases must not.)
        const size_t drawn = d.below(3);
        const size_t fault = std::getenv("KAVELTO_EXPLORE_SEEDS") ? drawn : 0;
        const long call = long(1 + d.below(400));
        int first = -1;
        if (fault == 1 && e.unreadable.empty()) {
            Cutter cutter(w.request(dst));
            const bool cut = cutter.cut(call, disk);
            step("a first install cut off before its call " + std::to_string(call) +
                 (cut ? "" : " (it ran to its end first)"));
        } else if (fault != 0) {
            const int error = d.chance(2) ? EIO : ENOSPC;
            const InstallRun run = runOnce(disk, e, false, call, error);
            first = run.rc;
            step("a first install whose call " + std::to_string(call) + " fails with " +
                 (error == EIO ? "EIO" : "ENOSPC") + " (" + (run.failedCall.empty() ? "none made" : run.failedCall) +
                 "): it ended " + std::to_string(run.rc));
        }
        // Something the workshop does in the program folder.
        std::vector<std::string> files;  // the workshop's files at its top (but its password file)
        for (const auto& [path, held] : shapeFilesUnder(dst))
            if (path.find('/') == std::string::npos && !hiddenPath(path) && !kv::install::isProgramFile(path) &&
                path != kv::install::kPasswordFile && held[0] != '<' && held.compare(0, 3, "-> ") != 0)
                files.push_back(path);
        const size_t action = d.below(5);
        // The file an action takes, drawn first by each of them.
        const std::string chosen = action >= 1 && action <= 3 && !files.empty() ? files[d.below(files.size())] : "";
        const auto forget = [&e](const std::string& name, const std::string& held) {
            for (auto it = e.stood.begin(); it != e.stood.end(); ++it)
                if (it->first == name && it->second == held) {
                    e.stood.erase(it);
                    return;
                }
        };
        if ((action == 1 || action == 2) && e.othersInFolder.count(chosen)) {
            // The workshop saves into its own files, not into another
            // user's (a restore by cp -p would make it this user's).
            step("the workshop leaves " + chosen + ", another user's file, as it is");
        } else if (action == 1 && !files.empty()) {
            const std::string name = chosen;
            const std::string held = readText(dst + "/" + name), saved = held + ", saved by the workshop";
            step("the workshop saves " + name);
            writeText(dst + "/." + name + ".salvataggio", saved);
            EXPECT_EQ(::rename((dst + "/." + name + ".salvataggio").c_str(), (dst + "/" + name).c_str()), 0);
            forget(name, held);
            e.versions[name].insert(saved);
            e.stood.emplace_back(name, saved);
        } else if (action == 2 && !files.empty()) {
            const std::string name = chosen;
            const std::string held = readText(dst + "/" + name), restored = name + " from the workshop's backup";
            step("the workshop restores " + name + " in place from a backup with cp -p");
            const std::string backup = tmp / "casa/copia" + "/" + name;
            writeText(backup, restored);
            const struct timespec old[2] = {{1577836800, 0}, {1577836800, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, backup.c_str(), old, 0), 0);
            EXPECT_EQ(inBash("cp -p -- '" + backup + "' '" + dst + "/" + name + "'"), 0);
            forget(name, held);
            e.versions[name].insert(restored);
            e.stood.emplace_back(name, restored);
        } else if (action == 3 && !files.empty()) {
            const std::string name = chosen;
            step("the workshop deletes " + name);
            forget(name, readText(dst + "/" + name));
            EXPECT_EQ(::unlink((dst + "/" + name).c_str()), 0);
            e.versions.erase(name);
            // After a run that said the program is installed, over a folder
            // that is still a workshop's, it stays deleted.
            bool archive = false;
            for (const std::string& other : files)
                archive = archive || (other != name && kv::install::isArchiveName(other));
            if (first == 0 && archive && kv::install::isEarlierFile(name, {})) e.gone.insert(name);
            // Its last archive deleted, a folder that holds the program is
            // no workshop's any more: the earlier version's files count.
            // The earlier version's password file, where it is not the
            // shipped one, is the workshop's own then, over the shipped one
            // the folder holds.
            if (!counted && earlierCount()) {
                for (const auto& [path, held] : m.files)
                    if (path != kv::install::kPasswordFile &&
                        std::find(kinds.begin(), kinds.end(), path) == kinds.end())
                        e.versions[path].insert(held);
                const std::string password = kv::install::kPasswordFile;
                const std::string inFolder = readText(dst + "/" + password);
                const std::string shipped = readText(w.data + "/" + password);
                if (m.files.count(password) && m.files.at(password) != shipped &&
                    (inFolder == "<missing>" || inFolder == shipped))
                    e.password = m.files.at(password);
            }
        } else if (action == 4 && base != FolderBase::None) {
            // (No archive: one would make a folder with the program a
            // workshop's, whose earlier files no longer count.)
            step("the workshop adds Preventivo-2027.pdf");
            writeText(dst + "/Preventivo-2027.pdf", "an estimate of 2027");
            e.versions["Preventivo-2027.pdf"].insert("an estimate of 2027");
            e.stood.emplace_back("Preventivo-2027.pdf", "an estimate of 2027");
        }
        // The rounds, each following a way drawn.
        roundsAllowed = 4;
        chooseWay = [&d, step](size_t ways) {
            const size_t way = d.below(ways);
            step("a round follows way " + std::to_string(way + 1) + " of " + std::to_string(ways));
            return way;
        };
        std::string said;
        for (const std::string& s : *steps) said += "\n  " + s;
        SCOPED_TRACE("explored case of seed " + std::to_string(seed) + ":" + said);
        endsWhole(disk, e);
        chooseWay = nullptr;
        return true;
    }
};

// The suite's seeds whose case today's installer does not hold yet, with
// why: skipped by the suite (a run of seeds from the environment tries them),
// to be enabled here once it does.
const std::vector<std::pair<uint64_t, const char*>> kSeedsAwaitingFix = {};

TEST_P(ShapeExplorerTest, EachDrawnCaseHoldsWhatEveryRowHolds) {
    uint64_t first = GetParam().first, last = GetParam().second;
    long seconds = 0;
    if (const char* seeds = std::getenv("KAVELTO_EXPLORE_SEEDS")) {
        char* end = nullptr;
        first = std::strtoull(seeds, &end, 10);
        last = *end == '-' ? std::strtoull(end + 1, nullptr, 10) : first;
        if (const char* given = std::getenv("KAVELTO_EXPLORE_SECONDS")) seconds = std::atol(given);
    }
    const auto start = std::chrono::steady_clock::now();
    uint64_t tried = 0, seed = first;
    std::vector<uint64_t> failed, leftOut;
    for (; seed <= last; ++seed) {
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds)) break;
        bool awaiting = false;
        for (const auto& [which, why] : kSeedsAwaitingFix)
            awaiting = awaiting || (which == seed && !std::getenv("KAVELTO_EXPLORE_SEEDS"));
        if (awaiting) continue;
        ASSERT_NO_FATAL_FAILURE(anew());
        const int before = failures();
        std::vector<std::string> steps;
        if (!explore(seed, &steps)) {
            leftOut.push_back(seed);
            continue;
        }
        ++tried;
        if (failures() == before) continue;
        failed.push_back(seed);
        std::string said;
        for (const std::string& s : steps) said += "\n  " + s;
        std::cout << "explorer: seed " << seed << " failed; its steps:" << said << std::endl;
    }
    std::string seeds, notRun;
    for (uint64_t seed : failed) seeds += " " + std::to_string(seed);
    for (uint64_t seed : leftOut) notRun += " " + std::to_string(seed);
    std::cout << "explorer: " << tried << " cases tried (seeds " << first << " to " << seed - 1 << "), "
              << failed.size() << " failed" << (failed.empty() ? "" : ":" + seeds) << std::endl;
    if (!leftOut.empty() && tried == 0)
        GTEST_SKIP() << (root() ? "KAVELTO_EXPLORE_OTHERS=0" : "Not root")
                     << ": the cases that draw another user's things were not run (seeds" << notRun << ")";
    if (!leftOut.empty())
        std::cout << "explorer: " << leftOut.size() << " cases that draw another user's things not run ("
                  << (root() ? "KAVELTO_EXPLORE_OTHERS=0" : "not root") << "): seeds" << notRun << std::endl;
}

// A few seeds in the suite, each an entry of its own: a case's outcome is
// the same alone as among others only in a process of its own.
std::vector<std::pair<uint64_t, uint64_t>> suiteSeeds() {
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (uint64_t seed = 1; seed <= 40; ++seed) out.emplace_back(seed, seed);
    return out;
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ShapeExplorerTest, ::testing::ValuesIn(suiteSeeds()),
                         [](const ::testing::TestParamInfo<std::pair<uint64_t, uint64_t>>& info) {
                             return "Seed" + std::to_string(info.param.first);
                         });

}  // namespace
}  // namespace kvinstall
