// Every call the install makes to the system, made to fail in turn: the first,
// then the second, and so on until an install runs to its end with none
// failed. Each install ends one of two ways: refused, with the failure's cause
// named and every file that was there as it was, nothing temporary left; or
// done, with the folder as an install with no failure leaves it. Three kinds
// of install: a new folder that gets an earlier version's archives, an update
// of a folder with the workshop's archives, an update of a folder without.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <sstream>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/install_calls.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// The lines of `contents` but those of hidden files and folders and of what
// they hold.
std::string shown(const std::string& contents) {
    std::string out;
    size_t at = 0;
    while (at < contents.size()) {
        const size_t end = contents.find('\n', at);
        const std::string line = contents.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? contents.size() : end + 1;
        const size_t name = line.find(' ') + 1;
        const std::string path = line.substr(name, line.find(' ', name) - name);
        if (path[0] != '.' && path.find("/.") == std::string::npos) out += line;
    }
    return out;
}

// The descriptors this process holds, by number.
std::string openDescriptors() {
    std::string out;
    DIR* d = ::opendir("/proc/self/fd");
    const int own = d ? ::dirfd(d) : -1;  // the listing's own, asked while it is open
    std::vector<int> fds;
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (e->d_name[0] != '.') fds.push_back(std::atoi(e->d_name));
    if (d) ::closedir(d);
    std::sort(fds.begin(), fds.end());
    for (int fd : fds)
        if (fd != own) out += std::to_string(fd) + " ";
    return out;
}

// The calls that change what is on the disk: a cut just before any other call
// leaves what a cut just after the last of these left.
bool changesTheDisk(const std::string& call) {
    for (const char* c : {"openat", "open", "mkdirat", "unlinkat", "renameat2", "renameat", "linkat", "write",
                          "fchmod", "futimens"})
        if (call == c) return true;
    return false;
}

TEST_F(InstallFaultsTest, EveryCallThatFailsEndsRefusedWithNothingChangedOrDoneWhole) {
    for (const Disk disk : kDisks)
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        const std::string first = contents(tmp / "srv");
        std::vector<std::string> calls;
        kv::install::sys::beforeCall = [&](const char* call, const char*) { calls.push_back(call); };
        const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
        kv::install::sys::beforeCall = nullptr;
        // What confirms a done install once everything is in place: the syncs
        // after its last change, and the look at the program folder's place.
        size_t lastChange = calls.size();
        for (size_t i = calls.size(); i-- > 0;)
            if (changesTheDisk(calls[i])) {
                lastChange = i;
                break;
            }
        const auto confirming = [&](long n) {
            const size_t at = size_t(n - 1);
            return lastChange < calls.size() && at > lastChange && at < calls.size() &&
                   (calls[at] == "fsync" || calls[at] == "stat");
        };
        // Done, or refused with the folder as it was: one kind always; on a
        // disk without rename flags or links, every update that brings
        // files in, the disk named.
        const bool taken = whole.rc == 0;
        ASSERT_EQ(whole.rc, refusedOn(kind, disk) ? 1 : 0) << whole.failed;
        if (!taken && disk == Disk::WithoutRenameFlagsOrLinks && std::string(kind.what).find("not empty") == std::string::npos)
            EXPECT_NE(whole.failed.find(kv::install::causeOf(kv::install::kNoMoveWithoutReplace)), std::string::npos)
                << whole.failed;
        ASSERT_EQ(whole.warned, "");
        const std::string done = contents(tmp / "srv");
        if (!taken) ASSERT_EQ(done, first);
        ASSERT_GT(whole.calls, 50);

        // Every call with EIO; a sample with the other errors a failing
        // system gives (no memory, no permission, a disk gone read-only).
        struct Plan {
            int error;
            long every;
        };
        for (const Plan plan : {Plan{EIO, 1}, Plan{ENOMEM, 7}, Plan{EACCES, 5}, Plan{EROFS, 5}}) {
            const std::string cause = kv::install::causeOf(plan.error);
            long refused = 0;
            for (long n = 1;; n += plan.every) {
                ASSERT_NO_FATAL_FAILURE(fresh(kind));
                const std::string before = contents(tmp / "srv");
                const std::string descriptors = openDescriptors();
                const InstallRun run = installHere(w.request(dst), n, plan.error, disk);
                SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed with " + cause);
                EXPECT_EQ(openDescriptors(), descriptors) << "a descriptor was left open";
                if (run.failedCall.empty()) {
                    // No call of that number: the install ran to its end.
                    EXPECT_EQ(run.rc, whole.rc) << run.failed;
                    EXPECT_EQ(contents(tmp / "srv"), done);
                    break;
                }
                if (run.rc != 0 && run.rc != kv::install::kNotConfirmed) {
                    ++refused;
                    EXPECT_EQ(run.rc, 1);
                    // Named with its cause: the system's error in words (a
                    // refused permission may be told as the permission the
                    // user lacks, with what to do); or refused as without it.
                    const bool named = run.failed.find(cause) != std::string::npos ||
                                       (plan.error == EACCES && run.failed.find("permesso") != std::string::npos) ||
                                       (plan.error == EROFS && run.failed.find("sola lettura") != std::string::npos &&
                                        run.failed.find("permesso") == std::string::npos) ||
                                       (!taken && run.failed == whole.failed);
                    EXPECT_TRUE(named) << run.failed;
                    if (run.failed.find("che questa installazione aveva preparato e non è riuscita a eliminare") !=
                        std::string::npos) {
                        // Refused (as without the fault, or by it), and the
                        // fault struck while what the refusal prepared was
                        // removed: what is left, hidden, is said, and the
                        // next run removes it.
                        EXPECT_EQ(shown(contents(tmp / "srv")), shown(before)) << run.failed;
                        const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                        EXPECT_EQ(next.failed, whole.failed);
                        EXPECT_EQ(contents(tmp / "srv"), taken ? done : before) << next.failed;
                        continue;
                    }
                    EXPECT_EQ(contents(tmp / "srv"), before) << run.failed;
                    continue;
                }
                EXPECT_TRUE(taken) << "refused without the failure, taken with it";
                // Done, though a call failed: one whose failure changes nothing
                // (a user's name for a message), or one after the program was
                // in place, which is told, and which the next run ends. An
                // install whose confirmation failed (a last sync, the look at
                // its place) is one not confirmed, and says so by its status,
                // and by that alone: no program is started after it.
                // (A sync answered "read-only disk" has nothing to confirm.)
                const bool confirmedNot = confirming(n) && !(plan.error == EROFS && calls[size_t(n - 1)] == "fsync");
                EXPECT_EQ(run.rc == kv::install::kNotConfirmed, confirmedNot)
                    << run.failedCall << ": " << run.warned << run.failed;
                if (run.warned.empty()) {
                    EXPECT_EQ(run.rc, 0);
                    EXPECT_EQ(contents(tmp / "srv"), done) << run.said;
                    continue;
                }
                EXPECT_NE(run.warned.find(cause), std::string::npos) << run.warned;
                const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                EXPECT_EQ(next.rc, 0) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), done) << run.warned;
            }
            EXPECT_GT(refused, 0);

        }
    }
    EXPECT_EQ(contents(w.build) + contents(w.data), sources) << "the install wrote where it only reads";
}

// An install ended at any of its calls (a kill, a power cut) leaves what the
// next install, with no fault, makes whole: the folder ends as an install that
// was never cut leaves it, on either kind of disk. (A cut is made before each
// call that follows one that changes the disk: before any other, it leaves
// the same.) From states such a cut leaves, the next install meets every
// failure too: refused with its cause named, and what it says of the folder
// so; or done; and an install after it ends whole.
TEST_F(InstallFaultsTest, AnInstallCutAtAnyCallIsMadeWholeByTheNext) {
    // The folder that holds the program folder is written by no group here:
    // the install asks nothing of the user database, which changes nothing
    // on the disk.
    const mode_t holder = 0755;
    Cutter cutter(w.request(dst));
    for (const Disk disk : kDisks) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(kind, holder));
            const std::string first = contents(tmp / "srv");
            std::vector<std::string> calls;
            kv::install::sys::beforeCall = [&](const char* call, const char*) { calls.push_back(call); };
            const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
            kv::install::sys::beforeCall = nullptr;
            const std::string done = contents(tmp / "srv");
            ASSERT_EQ(long(calls.size()), whole.calls);
            ASSERT_GT(whole.calls, 50);
            // Each state a cut leaves, kept aside.
            ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "states"));
            std::vector<std::pair<std::string, long>> states;
            long cuts = 0;
            for (long cut = 1; cut <= whole.calls; ++cut) {
                if (cut > 1 && !changesTheDisk(calls[size_t(cut - 2)])) continue;
                ++cuts;
                ASSERT_NO_FATAL_FAILURE(fresh(kind, holder));
                ASSERT_TRUE(cutter.cut(cut, disk)) << "call " << cut;
                const std::string left = contents(tmp / "srv");
                SCOPED_TRACE("cut before call " + std::to_string(cut) + " (" + calls[size_t(cut - 1)] +
                             "), the state it left:\n" + left);
                if (left != first &&
                    std::none_of(states.begin(), states.end(), [&](const auto& st) { return st.first == left; })) {
                    ASSERT_NO_FATAL_FAILURE(
                        copyAsItIs(tmp / "srv", tmp / ("states/" + std::to_string(states.size()))));
                    states.emplace_back(left, cut);
                }
                const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                ASSERT_EQ(next.rc, whole.rc) << next.failed;
                ASSERT_EQ(next.warned, "");
                ASSERT_EQ(contents(tmp / "srv"), done);
            }
            EXPECT_GT(cuts, 20);
            // A refused install leaves nothing a cut could leave behind but
            // where it made its copy before it was refused.
            EXPECT_EQ(states.empty(), whole.rc != 0 && whole.failed.find(kv::install::causeOf(
                                                           kv::install::kNoMoveWithoutReplace)) == std::string::npos);

            // Failures from eight of those states, spread over the install's
            // course (every call with EIO, from the states in turn: each state
            // meets the failure of every few calls, the states together every
            // call).
            const size_t kept = std::min<size_t>(states.size(), 8);
            const long stride = 8;
            for (size_t k = 0; k < kept; ++k) {
                const size_t at = k * states.size() / kept;
                for (long n = 1 + long(k) % stride;; n += stride) {
                    removeAll(tmp / "srv");
                    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / ("states/" + std::to_string(at)), tmp / "srv"));
                    const std::string before = contents(tmp / "srv");
                    ASSERT_EQ(before, states[at].first);
                    const InstallRun run = installHere(w.request(dst), n, EIO, disk);
                    SCOPED_TRACE("from the state a cut before call " + std::to_string(states[at].second) +
                                 " left, call " + std::to_string(n) + " (" + run.failedCall + ") failed:\n" + before);
                    const std::string after = contents(tmp / "srv");
                    if (run.failedCall.empty()) {
                        EXPECT_EQ(run.rc, whole.rc) << run.failed;
                        EXPECT_EQ(after, done);
                        break;
                    }
                    if (run.rc == kv::install::kNotConfirmed) {
                        EXPECT_NE(run.warned.find(kv::install::causeOf(EIO)), std::string::npos) << run.warned;
                    } else if (run.rc != 0) {
                        // Named with its cause, or refused as without it.
                        if (run.failed != whole.failed)
                            EXPECT_NE(run.failed.find(kv::install::causeOf(EIO)), std::string::npos) << run.failed;
                        // What the refusal says of the folder is so: of the
                        // workshop's files, not of what an install leaves
                        // hidden for itself.
                        if (shown(after) != shown(before))
                            EXPECT_EQ(run.failed.find("è rimasta come era."), std::string::npos)
                                << run.failed << "It was:\n" << shown(before) << "It is:\n" << shown(after);
                    } else if (run.warned.empty()) {
                        EXPECT_EQ(after, done);
                    }
                    const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                    EXPECT_EQ(next.rc, whole.rc) << next.failed;
                    EXPECT_EQ(contents(tmp / "srv"), done) << run.failed << run.warned;
                }
            }
            removeAll(tmp / "states");
        }
    }
    EXPECT_EQ(contents(w.build) + contents(w.data), sources) << "the install wrote where it only reads";
}

// A copy is compared with what it copied before anything of it is used: a
// copied file changed, added, taken away or put in the place of a folder
// between the copy and the comparison stops the install, and the folder is
// as it was.
TEST_F(InstallFaultsTest, ACopyThatIsNotWhatWasCopiedIsRefused) {
    struct Change {
        const char* what;
        std::function<void(const std::string&)> make;  // in the copy's folder
    };
    const std::vector<Change> changes = {
        {"a copied file grown", [](const std::string& copy) { writeText(copy + "/Clienti.pro", "customers of years!"); }},
        {"a file added", [](const std::string& copy) { writeText(copy + "/Estranei.pro", "not copied"); }},
        {"a copied file taken away", [](const std::string& copy) { removeAll(copy + "/Clienti.pro"); }},
        {"a folder in a copied file's place",
         [](const std::string& copy) {
             removeAll(copy + "/Clienti.pro");
             makeFolder(copy + "/Clienti.pro");
         }},
    };
    const std::vector<Kind> all = kinds();
    for (const Kind* kind : {&all[0], &all[2]}) {
        const bool made = std::string(kind->what).find("new folder") != std::string::npos;
        const std::string copy = made ? tmp / "srv/.Kavelto.nuova" : dst + "/.archivi.copia";
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(kind->what) + ": " + change.what);
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            const std::string before = contents(tmp / "srv");
            bool changed = false;
            kv::install::installStep = [&](const std::string& step) {
                if (step == "copied Clienti.pro" && !changed) {
                    change.make(copy);
                    changed = true;
                }
            };
            const InstallRun run = installHere(w.request(dst), 0, 0);
            kv::install::installStep = nullptr;
            EXPECT_TRUE(changed);
            EXPECT_EQ(run.rc, 1);
            EXPECT_NE(run.failed.find("non corrisponde all'originale"), std::string::npos) << run.failed;
            if (std::string(change.what) != "a file added") {
                EXPECT_EQ(contents(tmp / "srv"), before);
                continue;
            }
            // The file added is no file of the install's, and the copy that
            // holds it is kept and named, whole: the next runs say what to do
            // with it, and done so, the install ends whole, the file kept.
            EXPECT_EQ(readText(copy + "/Estranei.pro"), "not copied");
            EXPECT_NE(run.failed.find(copy + "/Estranei.pro non è uguale a nessun originale"), std::string::npos)
                << run.failed;
            InstallRun next = installHere(w.request(dst), 0, 0);
            for (int round = 0; next.rc == 1 && round < 3; ++round) {
                ASSERT_TRUE(followCommands(next.failed));
                next = installHere(w.request(dst), 0, 0);
            }
            EXPECT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
            EXPECT_NE(contents(dst + "/Estranei.pro") + contents(tmp / "altrove"), "<missing><missing>");
            EXPECT_NE((contents(dst) + contents(tmp / "altrove")).find("[not copied]"), std::string::npos);
            removeAll(tmp / "altrove");
        }
    }
}

// An earlier version still saving into an archive while the install copies it
// rewrites it in place, at the same size: a copy of it would hold two versions
// of the file, and is refused. So is a FIFO put at a listed name after the
// listing: it is named at once, never opened in a way that waits for a writer.
TEST_F(InstallFaultsTest, AFileChangedWhileItIsCopiedOrAFifoInItsPlaceIsRefused) {
    // Larger than one read of the copy, and older than the install.
    const std::string archive = w.build + "/Clienti.pro";
    writeText(archive, std::string(200000, 'a'));
    const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, archive.c_str(), old, 0), 0);
    const std::vector<Kind> all = kinds();
    for (const Kind* kind : {&all[0], &all[2]}) {
        SCOPED_TRACE(kind->what);
        ASSERT_NO_FATAL_FAILURE(fresh(*kind));
        const std::string before = contents(tmp / "srv");
        int step = 0;  // 1: the archive is the last file opened (for its copy: then read); 2: rewritten
        int reads = 0;
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (step < 2 && std::string(call) == "openat") {
                step = std::string(name) == "Clienti.pro" ? 1 : 0;
                reads = 0;
            }
            if (step == 1 && std::string(call) == "read" && ++reads == 2) {
                const int fd = ::open(archive.c_str(), O_WRONLY);
                const std::string newer(200000, 'b');
                EXPECT_EQ(::pwrite(fd, newer.data(), newer.size(), 0), ssize_t(newer.size()));
                ::close(fd);
                step = 2;
            }
        };
        const InstallRun run = installHere(w.request(dst), 0, 0);
        kv::install::sys::beforeCall = nullptr;
        EXPECT_EQ(step, 2);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find("Causa: " + archive + " è cambiato mentre veniva copiato."), std::string::npos)
            << run.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        ASSERT_NO_FATAL_FAILURE(writeText(archive, std::string(200000, 'a')));
    }

    // What another program puts at the archive's name after the listing: a
    // FIFO (never opened so that a read could wait for a writer), a folder, a
    // link. Each is told as what it is, put in the place of the file.
    const struct {
        const char* what;
        std::function<bool(const std::string&)> plant;
        const char* kind;
    } planted[] = {
        {"a FIFO", [](const std::string& at) { return ::mkfifo(at.c_str(), 0644) == 0; },
         "un canale di comunicazione (FIFO)"},
        {"a folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0755) == 0; }, "una cartella"},
        {"a link", [](const std::string& at) { return ::symlink("Kavelto.ini", at.c_str()) == 0; },
         "un collegamento"},
    };
    for (const auto& p : planted)
        for (const Kind* kind : {&all[0], &all[2]}) {
            SCOPED_TRACE(std::string(kind->what) + ", " + p.what + " put in place after the listing");
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            const std::string before = contents(tmp / "srv");
            Child child;
            child.before = [&] {
                ::alarm(kvtest::kHangSeconds);  // a read that waits for a writer ends the child, and the test fails
                kv::install::sys::beforeCall = [planted = false, archive, plant = p.plant](const char* call,
                                                                                         const char* name) mutable {
                    if (planted || std::string(call) != "openat" || std::string(name) != "Clienti.pro") return;
                    planted = ::unlink(archive.c_str()) == 0 && plant(archive);
                    if (!planted) ::_exit(96);
                };
            };
            const Outcome out = runInstall(w.request(dst), child);
            EXPECT_EQ(out.signal, 0);
            EXPECT_EQ(out.rc, 1);
            EXPECT_NE(out.failed.find("al posto di " + archive + " ora c'è " + p.kind +
                                      ": è stato cambiato mentre veniva copiato"),
                      std::string::npos)
                << out.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
            removeAll(archive);
            ASSERT_NO_FATAL_FAILURE(writeText(archive, std::string(200000, 'a')));
        }
}

// The list of a copy (".copia-completa") with the numbers of its files left
// out, as earlier versions wrote it: its first line, its entries without their
// numbers, and its last line with the count and checksum made anew.
std::string listOfTheEarlierForm(const std::string& numbered) {
    std::string text = "Kavelto: copia completa e controllata\n";
    size_t at = numbered.find('\n') + 1;
    size_t count = 0;
    while (at < numbered.size() && numbered.compare(at, 5, "fine ") != 0) {
        const size_t end = numbered.find('\n', at);
        const std::string line = numbered.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 2, "c ") == 0) continue;
        // "<f|d> <size> <number> <length> <path>": the number goes.
        const size_t size = line.find(' ', 2);
        const size_t number = line.find(' ', size + 1);
        text += line.substr(0, size + 1) + line.substr(number + 1) + "\n";
        ++count;
    }
    unsigned long long h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char end[64];
    std::snprintf(end, sizeof end, "fine %zu %016llx\n", count, h);
    return text + end;
}

// A copy left whole by an install cut off is whole by its list alone. Once the
// list stands at its name, the copy's moves may have begun, and the list is the
// only record of what the copy held: a list there that cannot be read as whole
// (damaged by a bad sector or a hand edit: cut short, emptied, garbled, a line
// gone, a count, a size or the checksum changed) is damage, before the first
// move as after it: the copy is neither used nor removed, and named, with
// what to do. A copy that no longer agrees with its list (a file changed,
// added, put in the place of its own, one of its files neither in it nor moved
// into the folder as that very file) is named and kept too. Only a copy that
// never got its list (one cut off while the list was written, or before it got
// its name) is a part copy, removed and made again.
TEST_F(InstallFaultsTest, ALeftCopyIsWholeByItsListAlone) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(tmp / "srv");
    const std::string copy = dst + "/.archivi.copia";
    const std::string list = copy + "/.copia-completa";
    const char* const changed = "non è più come era quando la copia è stata controllata";
    const char* const damaged = "/.archivi.copia/.copia-completa, che l'installazione scrive quando la copia è "
                                "completa e controllata, è danneggiato";
    // The first install is cut once the copy is whole (before any move), or
    // after its first moves (2026.lav and Clienti.pro are in the folder then,
    // the rest still in the copy).
    const std::string wholeCopy = "copy whole";
    const std::string firstMoves = "moved Clienti.pro";
    const auto edit = [&](const std::function<void(std::string&)>& change) {
        return [&, change] {
            std::string text = readText(list);
            ASSERT_NE(text, "<missing>");
            change(text);
            ASSERT_NO_FATAL_FAILURE(writeText(list, text));
        };
    };
    // The line of the list that names `path`.
    const auto lineOf = [](const std::string& text, const std::string& path) {
        const size_t at = text.find(" " + path + "\n");
        EXPECT_NE(at, std::string::npos) << text;
        return at == std::string::npos ? std::string::npos : text.rfind('\n', at) + 1;
    };
    struct Damage {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Damage> damages = {
        {"the count changed",
         edit([](std::string& text) {
             const size_t at = text.rfind("fine ");
             text.replace(at, text.find(' ', at + 5) - at, "fine 99");
         })},
        {"a digit of the checksum changed",
         edit([](std::string& text) {
             char& digit = text[text.size() - 2];
             digit = digit == '0' ? '1' : '0';
         })},
        {"a size changed",
         edit([&](std::string& text) {
             const size_t line = lineOf(text, "Kavelto.ini");
             ASSERT_EQ(text.compare(line, 4, "f 8 "), 0) << text;
             text[line + 2] = '9';
         })},
        {"a line removed",
         edit([&](std::string& text) {
             const size_t line = lineOf(text, "Logo.bmp");
             text.erase(line, text.find('\n', line) - line + 1);
         })},
        {"the list cut short", edit([](std::string& text) { text.resize(text.size() / 2); })},
        {"the list emptied", edit([](std::string& text) { text.clear(); })},
        {"bytes garbled",
         edit([](std::string& text) {
             for (size_t i = text.size() / 3; i < text.size() / 3 + 8; ++i) text[i] = '\0';
         })},
        {"the list of the earlier form cut short",
         edit([](std::string& text) {
             text = listOfTheEarlierForm(text);
             text.resize(text.size() - 9);
         })},
        {"a link in the list's place",
         [&] {
             removeAll(list);
             makeLink("Kavelto.ini", list);
         }},
        {"a folder in the list's place",
         [&] {
             removeAll(list);
             makeFolder(list);
         }},
        {"a FIFO in the list's place",
         [&] {
             removeAll(list);
             ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
         }},
    };
    // The first install cut at the step `cutAt`, then what it left changed
    // by `change`: what the folder holds then, in `before`.
    const auto cutThenChange = [&](const std::string& cutAt, const std::function<void()>& change,
                                   std::string* before) {
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        Child cut;
        cut.killAt = cutAt;
        EXPECT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NE(readText(list), "<missing>");
        ASSERT_NO_FATAL_FAILURE(change());
        *before = contents(tmp / "srv");
    };
    // The advice of `refusal` run as printed: the next run ends done with
    // every earlier file in the folder, and nothing hidden left there.
    const auto followedEndsWhole = [&](const std::string& refusal) {
        ASSERT_TRUE(followCommands(refusal));
        const InstallRun after = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(after.rc, 0) << after.failed;
        for (const auto& [path, bytes] : earlierIn(w.build)) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
        removeAll(tmp / "srv/Kavelto-da-controllare");
    };
    // The check before the build refuses what the install refuses, saying
    // the same of it, and changes nothing either.
    const auto checkRefuses = [&](const std::string& before, const std::string& refusal) {
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_NE(checked.failed.find(refusal), std::string::npos) << checked.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
    };
    for (const std::string& cutAt : {wholeCopy, firstMoves})
        for (const Damage& damage : damages) {
            SCOPED_TRACE("cut at \"" + cutAt + "\", then " + damage.what);
            std::string before;
            ASSERT_NO_FATAL_FAILURE(cutThenChange(cutAt, damage.make, &before));
            const InstallRun next = installHere(w.request(dst), 0, 0);
            EXPECT_EQ(next.rc, 1);
            EXPECT_NE(next.failed.find(damaged), std::string::npos) << next.failed;
            EXPECT_NE(next.failed.find("Non eliminare " + copy + ": può contenere"), std::string::npos) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before) << next.failed;
            checkRefuses(before, damaged);
            // Followed to the letter, the advice leaves the workshop whole, and
            // nothing of the copy nor of its list in the folder.
            ASSERT_NO_FATAL_FAILURE(followedEndsWhole(next.failed));
        }

    // A list deleted, or standing only under the name it is written under,
    // once the moves began: nothing but the folder shows that the copy was
    // whole, and what it still holds is nowhere else. It is kept and named,
    // whatever is left of it (the last row: only the workshop's own password
    // file, whose name and size the shipped one has too).
    const char* const unlistedAfterMoves = "/.archivi.copia manca l'elenco .copia-completa";
    const struct {
        const char* what;
        std::function<void()> change;
        std::string cutAt = "moved Clienti.pro";
    } gone[] = {
        {"the list deleted", [&] { removeAll(list); }},
        {"the list only under its writing name",
         [&] { ASSERT_EQ(::rename(list.c_str(), (copy + "/.copia-completa.nuova").c_str()), 0); }},
        {"the list only under its writing name, cut short",
         [&] {
             const std::string writing = copy + "/.copia-completa.nuova";
             ASSERT_EQ(::rename(list.c_str(), writing.c_str()), 0);
             ASSERT_EQ(::truncate(writing.c_str(), 20), 0);
         }},
        {"the list deleted once all but the workshop's password file was moved in", [&] { removeAll(list); },
         "moved Logo.bmp"},
    };
    const std::string password = w.build + "/unins000.dll";
    const std::string ownPassword = readText(password);
    // The workshop's password file as long as the shipped one.
    writeText(password, "workshop's password 1");
    ASSERT_EQ(readText(password).size(), readText(w.data + "/unins000.dll").size());
    for (const auto& g : gone) {
        SCOPED_TRACE(std::string(g.what) + ", after the cut at \"" + g.cutAt + "\"");
        std::string before;
        ASSERT_NO_FATAL_FAILURE(cutThenChange(g.cutAt, g.change, &before));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 1);
        EXPECT_NE(next.failed.find(unlistedAfterMoves), std::string::npos) << next.failed;
        EXPECT_NE(next.failed.find("Non eliminare " + copy + ": può contenere"), std::string::npos) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), before) << next.failed;
        checkRefuses(before, unlistedAfterMoves);
        // Followed to the letter, the advice brings the workshop's own
        // password file in, never the shipped one.
        ASSERT_NO_FATAL_FAILURE(followedEndsWhole(next.failed));
    }
    writeText(password, ownPassword);

    struct Row {
        const char* what;
        std::function<void()> change;
        const char* refusal;  // null: the copy is still whole, moved in (or made again), and the install ends whole
        std::string cutAt = "copy whole";  // the step after which the first install is cut
    };
    const std::vector<Row> rows = {
        {"the list as it was written", [] {}, nullptr},
        // Earlier versions wrote lists without the files' numbers: one read
        // whole is a list still.
        {"the list of the earlier form", edit([](std::string& text) { text = listOfTheEarlierForm(text); }), nullptr},
        {"a copied file grown since", [&] { writeText(copy + "/Clienti.pro", "customers of years, and more"); },
         changed},
        {"a file added to the copy", [&] { writeText(copy + "/Estranei.pro", "not copied"); },
         "Estranei.pro non era nella copia quando è stata controllata, e non è uguale a nessun originale"},
        {"a copied file replaced by another of its size",
         [&] {
             removeAll(copy + "/Kavelto.ini");
             writeText(copy + "/Kavelto.ini", "SETTINGS");
         },
         changed},
        {"a copied file replaced by another of its size, after the first moves",
         [&] {
             removeAll(copy + "/Kavelto.ini");
             writeText(copy + "/Kavelto.ini", "SETTINGS");
         },
         changed, firstMoves},
        {"a file of the list taken out of the copy", [&] { removeAll(copy + "/Logo.bmp"); },
         "Logo.bmp non è più nella copia, né nella cartella del programma"},
        {"a file of a folder of the list taken out of the copy",
         [&] { removeAll(copy + "/Documenti_Allegati/2026/b.pdf"); },
         "Documenti_Allegati/2026/b.pdf non è più nella copia, né nella cartella del programma"},
        {"a file moved in, as it was", [] {}, nullptr, "moved 2026.lav"},
        // The folder's file at the name of one moved in is the workshop's (the
        // earlier program, started on the folder, saved it anew): the copy no
        // longer holds it, and the rest of the copy goes in.
        {"a file moved in, then another put at its name",
         [&] {
             const std::string moved = dst + "/2026.lav";
             const std::string text = readText(moved);
             removeAll(moved);
             writeText(moved, text);
         },
         nullptr, "moved 2026.lav"},
        // Copied elsewhere and back, every file has another number: the
        // copy is judged by names, kinds and sizes.
        {"a file moved in, and the folder copied elsewhere and back",
         [&] {
             const std::string command = "cp -a '" + dst + "' '" + dst + ".altrove' && rm -r '" + dst + "' && mv '" +
                                         dst + ".altrove' '" + dst + "'";
             ASSERT_EQ(std::system(command.c_str()), 0);
         },
         nullptr, "moved 2026.lav"},
        {"a file moved in, then taken away", [&] { removeAll(dst + "/2026.lav"); },
         "2026.lav non è più nella copia, né nella cartella del programma", "moved 2026.lav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string before;
        ASSERT_NO_FATAL_FAILURE(cutThenChange(row.cutAt, row.change, &before));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        if (!row.refusal) {
            EXPECT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), done);
            continue;
        }
        EXPECT_EQ(next.rc, 1);
        EXPECT_NE(next.failed.find(row.refusal), std::string::npos) << next.failed;
        EXPECT_NE(next.failed.find("Non eliminare né spostare " + copy), std::string::npos) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        checkRefuses(before, row.refusal);
    }

    // Cut off before any move, at each call that writes or names the list:
    // the list not made yet, made empty, cut short, written whole but not
    // synced or closed, or not yet at its name. The copy never got its list,
    // nothing of it was moved, and it is made again.
    const std::string writing = copy + "/.copia-completa.nuova";
    const struct {
        const char* what;
        const char* call;  // the call about the list being written that the cut comes before
        bool written;      // the cut comes once the list holds its text (else once it stands, empty or not)
        bool cutShort;     // the list cut in half too
    } unlisted[] = {
        {"before the list is made", "openat", false, false},
        {"the list made, nothing written yet", "write", false, false},
        {"the list cut short while it is written", "fsync", true, true},
        {"the list written, not yet synced", "fsync", true, false},
        {"the list written and synced, not yet closed", "close", true, false},
        {"the list written, not yet at its name", "renameat2", true, false},
    };
    for (const auto& u : unlisted) {
        SCOPED_TRACE(u.what);
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        Child cut;
        cut.before = [&u, writing] {
            kv::install::sys::beforeCall = [&u, writing](const char* call, const char* name) {
                if (std::string(call) != u.call) return;
                struct stat st {};
                if (std::string(call) == "openat") {
                    if (!name || std::string(name) != ".copia-completa.nuova") return;
                } else if (::stat(writing.c_str(), &st) != 0 || (u.written && st.st_size == 0)) {
                    return;
                }
                if (u.cutShort && ::truncate(writing.c_str(), st.st_size / 2) != 0) ::_exit(96);
                ::raise(SIGKILL);
            };
        };
        EXPECT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_EQ(readText(writing) == "<missing>", std::string(u.call) == "openat");
        ASSERT_EQ(readText(list), "<missing>");
        EXPECT_EQ(installHere(w.request(dst, true), 0, 0).rc, 0);
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), done);
    }
}

// The look at a copy an install cut off left, without its list, with every
// call failing in turn, by the install and by the check before the build: a
// copy whose moves had begun (its list deleted by hand) is never removed, and
// a part copy is removed only as a whole install goes on; each failure is
// named by its cause, and the next run ends as without it.
TEST_F(InstallFaultsTest, EveryCallThatFailsWhileALeftCopyIsLookedAtIsAFailure) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(tmp / "srv");
    const std::string saved = tmp / "saved";
    const std::string cause = kv::install::causeOf(EIO);
    const std::string copy = dst + "/.archivi.copia";
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const struct {
        const char* what;
        const char* cutAt;
        std::function<void()> change;
        bool begun;  // refused, whatever fails (else done, as without a fault)
    } states[] = {
        {"the list deleted after the first moves", "moved Clienti.pro", [&] { removeAll(copy + "/.copia-completa"); },
         true},
        {"a part copy", "copied Kavelto.ini", [&] { removeAll(copy + "/.copia-completa"); }, false},
        // The files the removal and the comparison with the list read.
        {"a part copy holding a file seen nowhere else", "copied Kavelto.ini",
         [&] { writeText(copy + "/appunti.txt", "notes"); }, true},
        {"a whole copy with a file put back as told, and a copy cut off beside the folder", "moved Clienti.pro",
         [&] {
             removeAll(dst + "/Clienti.pro");
             ASSERT_EQ(std::system(("cp -p '" + w.build + "/Clienti.pro' '" + copy + "/'").c_str()), 0);
             writeFiles(stage, {{"Clienti.pro", "customers"}, {"kavelto", "a program"}, {"Avviso.mp3", "shipped"}});
         },
         false},
    };
    for (const auto& state : states) {
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        removeAll(stage);
        Child cut;
        cut.killAt = state.cutAt;
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NO_FATAL_FAILURE(state.change());
        removeAll(saved);
        ASSERT_EQ(std::system(("cp -a '" + tmp / "srv" + "' '" + saved + "'").c_str()), 0);
        const std::string before = contents(tmp / "srv");
        const auto restore = [&] {
            removeAll(dst);
            removeAll(stage);
            ASSERT_EQ(std::system(("cp -a '" + saved + "/.' '" + tmp / "srv" + "/'").c_str()), 0);
            ASSERT_EQ(contents(tmp / "srv"), before);
        };
        for (const bool checkOnly : {true, false}) {
            SCOPED_TRACE(std::string(state.what) + (checkOnly ? ", checked before the build" : ", installed"));
            const InstallRun whole = installHere(w.request(dst, checkOnly), 0, 0);
            ASSERT_EQ(whole.rc, state.begun ? 1 : 0) << whole.failed;
            ASSERT_NO_FATAL_FAILURE(restore());
            for (long n = 1;; ++n) {
                const InstallRun run = installHere(w.request(dst, checkOnly), n, EIO);
                SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
                if (run.failedCall.empty()) break;
                if (run.rc != 0 && run.failed != whole.failed)
                    EXPECT_NE(run.failed.find(cause), std::string::npos) << run.failed;
                if (state.begun) {
                    EXPECT_NE(run.rc, 0);
                    EXPECT_EQ(contents(tmp / "srv"), before) << run.failed;
                }
                const InstallRun next = installHere(w.request(dst), 0, 0);
                EXPECT_EQ(next.rc, state.begun ? 1 : 0) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), state.begun ? before : done);
                ASSERT_NO_FATAL_FAILURE(restore());
            }
        }
    }
    removeAll(saved);
}


// The calls before which a cut leaves a state of its own: each file made
// empty (its write) or whole (its sync), each folder made, each name given or
// taken. (A cut before the other calls that change the disk leaves one of
// these states, but for a file's permissions or dates.)
bool cutsMatter(const std::string& call) {
    for (const char* c : {"write", "fsync", "mkdirat", "renameat2", "renameat", "linkat", "unlinkat"})
        if (call == c) return true;
    return false;
}

// What a user may do between an install cut off and the next run.
struct UserAction {
    const char* what;
    bool dropList = false;     // deletes the copy's list
    bool listWriting = false;  // leaves the copy's list only under its writing name
    int dropEarlier = 0;       // removes the build folder's earlier files: 1 some (settings, an attachment), 2 all
    bool saveAnew = false;     // the earlier program saves the build folder's Clienti.pro anew
    bool addToStage = false;   // adds a file of the user's to a folder prepared beside the program folder's place
};

// Walks every state an install cut off leaves: the install of `request` cut
// just before each call that changes the disk, on `disk`, from the program
// folder as `before` makes it, each state once; then each of `actions`. The
// next run ends done with every file of the workshop that is still on the
// disk (in the build folder, the program folder, or what the cut left) in the
// program folder, or it refuses with each of them still on the disk, as the
// check before the build does; its advice, run as printed, leads to a run
// that ends so. The password file is the workshop's own wherever one stood,
// never the shipped one over it. A folder prepared whole, with its list, is
// finished, never refused. Counts the refusals in `refused`.
class StateWalk {
public:
    StateWalk(const TempFolder& tmp, const Workshop& w, const std::string& dst)
        : tmp_(tmp), w_(w), dst_(dst), cutter_(w.request(dst)) {}

    void walk(Disk disk, const std::function<void()>& before, const std::map<std::string, std::string>& earlier,
              const std::vector<UserAction>& actions, long* refused) {
        const auto setEarlier = [&](const std::map<std::string, std::string>& files) {
            for (const auto& [path, bytes] : earlierIn(w_.build))
                removeAll(w_.build + "/" + path.substr(0, path.find('/')));
            for (const auto& [path, bytes] : files) writeText(w_.build + "/" + path, bytes);
        };
        setEarlier(earlier);
        ASSERT_NO_FATAL_FAILURE(before());
        std::vector<std::string> calls;
        kv::install::sys::beforeCall = [&](const char* call, const char*) { calls.push_back(call); };
        const InstallRun whole = installHere(w_.request(dst_), 0, 0, disk);
        kv::install::sys::beforeCall = nullptr;
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        std::vector<std::pair<std::string, long>> states;
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp_ / "states"));
        for (long cut = 1; cut <= long(calls.size()); ++cut) {
            if (!cutsMatter(calls[size_t(cut - 1)])) continue;
            ASSERT_NO_FATAL_FAILURE(before());
            ASSERT_TRUE(cutter_.cut(cut, disk)) << "call " << cut;
            const std::string left = contents(tmp_ / "srv");
            if (std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.first == left; })) continue;
            ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp_ / "srv", tmp_ / ("states/" + std::to_string(states.size()))));
            states.emplace_back(left, cut);
        }
        EXPECT_GT(states.size(), 10u);
        const std::string copy = dst_ + "/.archivi.copia";
        const std::string stage = tmp_ / "srv/.Kavelto.nuova";
        const std::string own = earlier.count("unins000.dll") ? earlier.at("unins000.dll") : "";
        const std::string shipped = readText(w_.data + "/unins000.dll");
        for (size_t k = 0; k < states.size(); ++k)
            for (const UserAction& action : actions) {
                SCOPED_TRACE("cut before call " + std::to_string(states[k].second) + " (" +
                             calls[size_t(states[k].second - 1)] + "), then " + action.what +
                             "; the state the cut left:\n" + states[k].first);
                removeAll(tmp_ / "srv");
                ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp_ / ("states/" + std::to_string(k)), tmp_ / "srv"));
                setEarlier(earlier);
                const std::string list = copy + "/.copia-completa";
                if (action.dropList) removeAll(list);
                if (action.listWriting && readText(list) != "<missing>")
                    ASSERT_EQ(::rename(list.c_str(), (copy + "/.copia-completa.nuova").c_str()), 0);
                if (action.dropEarlier == 1) {
                    removeAll(w_.build + "/Kavelto.ini");
                    removeAll(w_.build + "/Documenti_Allegati/a.pdf");
                }
                if (action.dropEarlier == 2) setEarlier({});
                std::map<std::string, std::string> added;
                if (action.addToStage && readText(stage + "/kavelto") != "<missing>") {
                    writeText(stage + "/Appunti.txt", "the user's notes");
                    added["Appunti.txt"] = "the user's notes";
                }
                // Saved anew in the build folder while a copy or a prepared
                // folder still holds the older one: the newer bytes are the
                // workshop's, and must come in. Where the older one was moved
                // into the program folder already, the install cannot tell it
                // from one saved there since (its number, which does, is not
                // kept by the copy of the state this walk starts from): either
                // may end in the folder, the other kept.
                std::map<std::string, std::string> files = earlier;
                const bool done = readText(dst_ + "/Clienti.pro") != "<missing>";
                if (action.saveAnew && files.count("Clienti.pro")) {
                    writeText(w_.build + "/Clienti.pro", "customers saved again by the earlier program");
                    if (!done) files["Clienti.pro"] = "customers saved again by the earlier program";
                }
                // The workshop: each of its files still somewhere on the disk.
                const auto onDisk = [&](const std::string& path, const std::string& bytes) {
                    for (const std::string& at : {w_.build, dst_, copy, stage, tmp_ / "srv/Kavelto-da-controllare"})
                        if (readText(at + "/" + path) == bytes) return true;
                    return false;
                };
                std::map<std::string, std::string> workshop;
                for (const auto& [path, bytes] : files)
                    if (onDisk(path, bytes)) workshop[path] = bytes;
                for (const auto& [path, bytes] : added) workshop[path] = bytes;
                const bool prepared =
                    readText(stage + "/.copia-completa") != "<missing>" && !action.saveAnew && added.empty();
                const InstallRun checked = installHere(w_.request(dst_, true), 0, 0, disk);
                InstallRun next = installHere(w_.request(dst_), 0, 0, disk);
                ASSERT_TRUE(next.rc == 0 || next.rc == 1) << next.failed << next.warned;
                EXPECT_EQ(checked.rc, next.rc) << "checked: " << checked.failed << "\ninstalled: " << next.failed;
                // Refused by both: the same commands, whole.
                if (checked.rc == 1 && next.rc == 1)
                    EXPECT_EQ(adviceCommands(checked.failed), adviceCommands(next.failed))
                        << "checked: " << checked.failed << "\ninstalled: " << next.failed;
                if (prepared) EXPECT_EQ(next.rc, 0) << "a whole prepared folder refused:\n" << next.failed;
                for (int round = 0; next.rc == 1 && round < 3; ++round) {
                    ++*refused;
                    for (const auto& [path, bytes] : workshop)
                        EXPECT_TRUE(onDisk(path, bytes)) << path << " is gone, after:\n" << next.failed;
                    // On a disk that takes no links, no advice asks for one.
                    if (disk == Disk::WithoutRenameFlagsOrLinks)
                        for (const std::string& c : adviceCommands(next.failed))
                            EXPECT_NE(c.rfind("ln ", 0), 0u) << next.failed;
                    ASSERT_TRUE(followCommands(next.failed));
                    next = installHere(w_.request(dst_), 0, 0, disk);
                }
                EXPECT_EQ(next.rc, 0) << next.failed;
                for (const auto& [path, bytes] : workshop) {
                    // Where nothing on the disk still said that the install's
                    // work went on, the newer file of the build folder may
                    // come in all the same: then the older one, set aside,
                    // is kept too.
                    const std::string newer = "customers saved again by the earlier program";
                    if (done && action.saveAnew && path == "Clienti.pro" && readText(dst_ + "/" + path) == newer) {
                        EXPECT_TRUE(onDisk("cartella-del-programma/Clienti.pro", bytes) ||
                                    onDisk("Clienti.pro", bytes));
                        continue;
                    }
                    EXPECT_EQ(readText(dst_ + "/" + path), bytes) << path;
                }
                if (workshop.count("unins000.dll")) EXPECT_NE(readText(dst_ + "/unins000.dll"), shipped);
                EXPECT_EQ(readText(dst_ + "/kavelto"), "new program");
                EXPECT_EQ(readText(dst_ + "/Guida.pdf"), "new manual");
                EXPECT_NE(readText(dst_ + "/Avviso.mp3"), "<missing>");
                EXPECT_NE(readText(dst_ + "/unins000.dll"), "<missing>");
                EXPECT_EQ(listing(dst_).find(" ."), std::string::npos) << listing(dst_);
                // (What the advice set aside is the user's to look at, as it was.)
                removeAll(tmp_ / "srv/Kavelto-da-controllare");
                EXPECT_EQ(listing(tmp_ / "srv").find("/."), std::string::npos) << listing(tmp_ / "srv");
                if (HasFailure()) return;
            }
        removeAll(tmp_ / "states");
        setEarlier(earlier);
        (void)own;
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFailure(); }
    const TempFolder& tmp_;
    const Workshop& w_;
    const std::string dst_;
    Cutter cutter_;
};

// An update that brings the earlier version's files into a folder that holds
// only an earlier program's, cut off before each call that changes the disk,
// on a disk with rename flags and on one without. Before the next run the
// user does nothing, deletes the copy's list, leaves the list only under its
// writing name, removes some or all of the earlier version's files from the
// build folder (rebuilt from a clean clone), or deletes the list and removes
// them. Two earlier versions: the fixture's, whose first file is an archive,
// and one with no archive whose name comes before the shipped sound's (the
// first move brings in a shipped file alone).
TEST_F(InstallFaultsTest, EveryStateACutUpdateLeavesEndsWholeOrIsRefusedWithAdviceThatLeadsThere) {
    const std::map<std::string, std::string> fixture = earlierIn(w.build);
    const std::map<std::string, std::string> noArchiveFirst = {{"Clienti.pro", "customers"},
                                                               {"Kavelto.ini", "settings"},
                                                               {"Logo.bmp", "the logo"},
                                                               {"Documenti_Allegati/a.pdf", "an attachment"}};
    const std::vector<UserAction> actions = {
        {"nothing"},
        {"the list deleted", true},
        {"the list left only under its writing name", false, true},
        {"some of the build folder's earlier files removed", false, false, 1},
        {"the build folder's earlier files removed", false, false, 2},
        {"the list deleted and the build folder's earlier files removed", true, false, 2},
        {"the build folder's Clienti.pro saved anew", false, false, 0, true},
        {"the list deleted and the build folder's Clienti.pro saved anew", true, false, 0, true},
    };
    const auto olderProgram = [&] {
        removeAll(dst);
        setMode(tmp / "srv", 0755);
        writeFiles(dst, {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}});
    };
    StateWalk walk(tmp, w, dst);
    long refused = 0;
    for (const auto* earlier : {&fixture, &noArchiveFirst})
        for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
            SCOPED_TRACE(std::string(earlier == &fixture ? "the fixture's earlier version"
                                                         : "no archive before the shipped sound") +
                         ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(walk.walk(disk, olderProgram, *earlier, actions, &refused));
        }
    // Some states are refused (a list deleted after the moves began), and
    // followed out of.
    EXPECT_GT(refused, 0);
}

// A first install into a new folder, which gets the earlier version's files,
// cut off before each call that changes the disk, on a disk with rename flags
// and on one without; then the user does nothing, or removes some or all of
// the earlier version's files from the build folder. A new folder prepared
// whole is finished by the next run, whatever the build folder holds since; a
// part of one that holds files seen nowhere else is refused with advice that,
// run as printed, leads to a whole workshop.
TEST_F(InstallFaultsTest, EveryStateACutFirstInstallLeavesEndsWholeOrIsRefusedWithAdviceThatLeadsThere) {
    const std::map<std::string, std::string> fixture = earlierIn(w.build);
    const std::vector<UserAction> actions = {
        {"nothing"},
        {"some of the build folder's earlier files removed", false, false, 1},
        {"the build folder's earlier files removed", false, false, 2},
        {"the build folder's Clienti.pro saved anew", false, false, 0, true},
        {"a file of the user's added to the prepared folder", false, false, 0, false, true},
    };
    const auto noFolder = [&] {
        removeAll(tmp / "srv");
        makeFolder(tmp / "srv", 0755);
    };
    StateWalk walk(tmp, w, dst);
    long refused = 0;
    for (const Disk disk : kDisks) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(walk.walk(disk, noFolder, fixture, actions, &refused));
    }
    EXPECT_GT(refused, 0);
}

// A program folder that never held the program gets the earlier version's
// files it lacks, whatever it holds already: one the user copied in by hand
// with the same bytes is no reason to leave the others out, nor to take the
// shipped password file for the workshop's. One it holds with other bytes is
// named, by the check and the install alike, with the two ways as commands;
// each way, run as printed, leads to a run that ends with every file of the
// workshop in the program folder.
TEST_F(InstallFaultsTest, AFolderThatNeverHeldTheProgramGetsTheEarlierFilesItLacks) {
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string shipped = readText(w.data + "/unins000.dll");
    const struct {
        const char* what;
        Files inFolder;        // what the program folder holds before the install
        bool refused;          // refused first, with advice
        const char* kept;      // the program folder's own Clienti.pro after the advice ("": the build folder's)
        bool secondWay = false;  // the advice's second way followed
    } rows[] = {
        {"an archive copied in by hand", {{"Clienti.pro", "customers of years"}}, false, ""},
        {"an archive and the attachments copied in by hand",
         {{"Clienti.pro", "customers of years"}, {"Documenti_Allegati/a.pdf", "an attachment"}}, false, ""},
        {"the shipped password file", {{"unins000.dll", shipped}}, true, ""},
        {"an archive of other bytes, the earlier one taken", {{"Clienti.pro", "the folder's own customers"}}, true,
         ""},
        {"an archive of other bytes, kept", {{"Clienti.pro", "the folder's own customers"}}, true,
         "the folder's own customers", true},
        // The workshop's own password file stays, whatever the earlier one.
        {"a password file of its own", {{"unins000.dll", "a newer password"}}, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(dst);
        removeAll(tmp / "srv/Kavelto-da-controllare");
        for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
        setMode(tmp / "srv", shared);
        makeFolder(dst);
        writeFiles(dst, row.inFolder);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        InstallRun run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(checked.rc, run.rc) << checked.failed;
        EXPECT_EQ(checked.failed, run.failed);
        ASSERT_EQ(run.rc, row.refused ? 1 : 0) << run.failed;
        if (row.refused) {
            ASSERT_TRUE(followCommands(run.failed, row.secondWay ? 1 : 0));
            run = installHere(w.request(dst), 0, 0);
            ASSERT_EQ(run.rc, 0) << run.failed;
        }
        const std::string ownPassword = row.inFolder[0].first == "unins000.dll" && row.inFolder[0].second != shipped
                                            ? row.inFolder[0].second
                                            : "";
        for (const auto& [path, bytes] : earlier)
            EXPECT_EQ(readText(dst + "/" + path),
                      path == "Clienti.pro" && *row.kept      ? std::string(row.kept)
                      : path == "unins000.dll" && !ownPassword.empty() ? ownPassword
                                                                        : bytes)
                << path;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_NE(readText(dst + "/unins000.dll"), shipped);
        if (*row.kept)
            EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/versione-precedente/Clienti.pro"),
                      "customers of years");
        else if (row.refused && row.inFolder[0].first == "Clienti.pro")
            EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/Clienti.pro"), "the folder's own customers");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// A whole prepared folder whose file was written over in place, at its size
// and with its time of last write put back, is not the folder its list
// proves: its bytes are compared with the build folder's original, which it
// no longer holds. Not finished, by the check and the install alike; the
// advice, run as printed, brings the original in, and the next run finishes
// the folder with it, the changed file kept aside.
TEST_F(InstallFaultsTest, APreparedFileWrittenOverAtItsSizeIsNotTakenForWhole) {
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    removeAll(dst);
    Child cut;
    cut.killAt = "stage whole";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    const std::string file = stage + "/Clienti.pro";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string original = readText(file);
    std::string other = original;
    other[0] = other[0] == 'X' ? 'Y' : 'X';
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), ssize_t(other.size()));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }
    const InstallRun checked = installHere(w.request(dst, true), 0, 0);
    const InstallRun run = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(checked.rc, 1);
    ASSERT_EQ(run.rc, 1) << run.done;
    EXPECT_EQ(checked.failed, run.failed);
    EXPECT_EQ(checked.said.find("è completa: l'installazione la metterà"), std::string::npos) << checked.said;
    EXPECT_NE(run.failed.find(file + " e " + w.build + "/Clienti.pro"), std::string::npos) << run.failed;
    EXPECT_EQ(readText(dst), "<missing>");
    ASSERT_TRUE(followCommands(run.failed));
    const InstallRun next = installHere(w.request(dst), 0, 0);
    ASSERT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(readText(dst + "/Clienti.pro"), original);
    EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/Kavelto.nuova/Clienti.pro"), other);
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// An earlier version's file that is a link or a FIFO, met where the user must
// move a left copy in by hand: the advice names it, sets it aside, and still
// brings every other earlier file, the workshop's own password file among
// them; run as printed, it leads to a run that ends 0 with none of the shipped
// password file in its place, and with no empty file taken for the logo.
TEST_F(InstallFaultsTest, AnEarlierFileThatIsNoFileIsNamedAndTheOthersStillCome) {
    const std::vector<Kind> all = kinds();
    const std::string shipped = readText(w.data + "/unins000.dll");
    for (const bool fifo : {false, true})
        for (const char* cutAt : {"copied Logo.bmp", "copied unins000.dll"}) {
            SCOPED_TRACE(std::string(fifo ? "a FIFO" : "a link") + ", cut at " + cutAt);
            ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
            removeAll(tmp / "srv/Kavelto-da-controllare");
            removeAll(tmp / "moved");
            writeFiles(w.build, {{"Logo.bmp", "the logo"}});
            Child cut;
            cut.killAt = cutAt;
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
            // The user moves the logo away, and leaves a link (or a FIFO) at its name.
            writeText(tmp / "moved/Logo.bmp", "the logo");
            removeAll(w.build + "/Logo.bmp");
            if (fifo)
                ASSERT_EQ(::mkfifo((w.build + "/Logo.bmp").c_str(), 0600), 0);
            else
                makeLink(tmp / "moved/Logo.bmp", w.build + "/Logo.bmp");
            InstallRun run = installHere(w.request(dst), 0, 0);
            const InstallRun checked = installHere(w.request(dst, true), 0, 0);
            EXPECT_EQ(checked.rc, run.rc);
            for (int round = 0; run.rc == 1 && round < 3; ++round) {
                EXPECT_NE(run.failed.find(w.build + "/Logo.bmp"), std::string::npos) << run.failed;
                ASSERT_TRUE(followCommands(run.failed));
                run = installHere(w.request(dst), 0, 0);
            }
            ASSERT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(dst + "/unins000.dll"), "the workshop's own password");
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
            EXPECT_NE(readText(dst + "/Logo.bmp"), "");
            EXPECT_EQ(readText(tmp / "moved/Logo.bmp"), "the logo");
            removeAll(w.build + "/Logo.bmp");
        }
    writeFiles(w.build, {{"Logo.bmp", "the logo"}});
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// The earlier version's files of another user (readable to all) are never
// taken into this user's new workshop by the install alone: named with their
// owner, by the check and the install alike; the advice copies them for a
// user who says they are the workshop's, and its other way has their owner
// set them aside. Either way, run as printed, leads to a run that ends 0 with
// no file of that user's in the program folder.
TEST_F(InstallFaultsTest, AnotherUsersEarlierFilesAreTakenInOnlyByTheCommandsTheAdviceGives) {
    if (!root()) GTEST_SKIP() << "Not root: another user's files cannot be made.";
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::vector<Kind> all = kinds();
    for (const bool secondWay : {false, true})
        for (const Kind* kind : {&all[0], &all[2]}) {
            SCOPED_TRACE(std::string(kind->what) + (secondWay ? ", set aside by their owner" : ", copied in"));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            removeAll(tmp / "srv/Kavelto-da-controllare");
            for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
            for (const auto& [path, bytes] : earlier) giveAllToNobody(w.build + "/" + path.substr(0, path.find('/')));
            const std::string before = contents(tmp / "srv");
            const InstallRun checked = installHere(w.request(dst, true), 0, 0);
            InstallRun run = installHere(w.request(dst), 0, 0);
            EXPECT_EQ(checked.failed, run.failed);
            ASSERT_EQ(run.rc, 1) << run.done;
            EXPECT_EQ(contents(tmp / "srv"), before);
            EXPECT_NE(run.failed.find("appartiene all'utente " + kv::install::userName(kNobody)), std::string::npos)
                << run.failed;
            for (const char* never : {"chown", "rm "}) EXPECT_EQ(run.failed.find(never), std::string::npos) << never;
            ASSERT_EQ(adviceWays(run.failed), 2u) << run.failed;
            ASSERT_TRUE(followCommands(run.failed, secondWay ? 1 : 0));
            run = installHere(w.request(dst), 0, 0);
            ASSERT_EQ(run.rc, 0) << run.failed;
            std::istringstream files(listing(dst));
            for (std::string line; std::getline(files, line);) {
                struct stat st {};
                const std::string path = dst + "/" + line.substr(2);
                if (::lstat(path.c_str(), &st) == 0) EXPECT_NE(st.st_uid, kNobody) << path;
            }
            if (!secondWay)
                for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
            else
                EXPECT_EQ(readText(dst + "/Clienti.pro"), "<missing>");
            ASSERT_NO_FATAL_FAILURE(removeAll(tmp / "srv/Kavelto-da-controllare"));
        }
    for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
    ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
}

// A copy without its list whose moves began shows it by any one of the
// earlier version's files in the folder, wherever it comes among them: here
// the first to be moved in was taken out of the folder since, and a later one
// is still there; the folder holds no archive (the earlier version's first
// files are the attachments and the logo). The copy is kept and named, by the
// check as by the install.
TEST_F(InstallFaultsTest, AMoveThatBeganIsSeenByAnyFileItBroughtIn) {
    const std::map<std::string, std::string> fixture = earlierIn(w.build);
    for (const auto& [path, bytes] : fixture) removeAll(w.build + "/" + path.substr(0, path.find('/')));
    writeFiles(w.build, {{"Documenti_Allegati/a.pdf", "an attachment"},
                         {"Logo.bmp", "the logo"},
                         {"Magazzino.pro", "the warehouse"}});
    removeAll(dst);
    writeFiles(dst, {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}});
    Child cut;
    cut.killAt = "moved Logo.bmp";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    ASSERT_EQ(readText(dst + "/.archivi.copia/Magazzino.pro"), "the warehouse");
    removeAll(dst + "/.archivi.copia/.copia-completa");
    ASSERT_EQ(::rename((dst + "/Documenti_Allegati").c_str(), (tmp / "Documenti_Allegati").c_str()), 0);
    const std::string before = contents(tmp / "srv");
    const std::string shown = "nella cartella del programma c'è già " + dst + "/Logo.bmp";
    for (const bool checkOnly : {true, false}) {
        const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find(shown), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        if (checkOnly) continue;
        ASSERT_TRUE(followCommands(run.failed));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/Magazzino.pro"), "the warehouse");
        EXPECT_EQ(readText(dst + "/Logo.bmp"), "the logo");
    }
    removeAll(w.build + "/Magazzino.pro");
    removeAll(w.build + "/Documenti_Allegati");
    removeAll(tmp / "Documenti_Allegati");
    removeAll(tmp / "altrove");
    writeFiles(w.build, {fixture.begin(), fixture.end()});
}

// A file of a copy an install cut off left (without its list, in a folder
// without archives), or of the folder a new folder was prepared in beside its
// place, that holds its original's bytes and more after them (an archive
// with records added since the copy was made) is no copy of the original:
// it is kept and named, by the check before the build as by the install, and
// nothing is removed.
TEST_F(InstallFaultsTest, AFileThatGrewPastItsOriginalIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> rows = leftPlaces(all);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        Child cut;
        cut.killAt = "verified";
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        const std::string grown = row.copy + "/Clienti.pro";
        ASSERT_EQ(readText(grown), readText(w.build + "/Clienti.pro"));
        ASSERT_NO_FATAL_FAILURE(writeText(grown, readText(grown) + ", and the ones added since"));
        const std::string before = contents(tmp / "srv");
        for (const bool checkOnly : {true, false}) {
            SCOPED_TRACE(checkOnly ? "checked before the build" : "installed");
            const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
            EXPECT_EQ(run.rc, 1);
            EXPECT_NE(run.failed.find(grown + " non è uguale"), std::string::npos) << run.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    }
}

// A read that fails while a file of a copy an install cut off left (without
// its list) is compared with its original is an error, never the same bytes:
// the copy, which holds a file of other bytes than its original, is kept, by
// the check before the build as by the install, and the refusal names the
// file that could not be read (the copy's, or the original), with the cause.
TEST_F(InstallFaultsTest, AReadThatFailsWhileALeftCopyIsComparedKeepsItAndIsNamed) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    Child cut;
    cut.killAt = "verified";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    // Of its original's size, with other bytes: read, it is told apart.
    const std::string original = readText(w.build + "/Clienti.pro");
    std::string other = original;
    for (char& c : other) c = char(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(other, original);
    ASSERT_NO_FATAL_FAILURE(writeText(copy + "/Clienti.pro", other));
    const std::string before = contents(tmp / "srv");
    const struct {
        const char* what;
        int read;              // which read of Clienti.pro and its original fails (1, 2: the copy's, to its end; 3: the original's); 0: every read
        std::string named;     // the file the refusal says it could not read
        std::string notNamed;  // the file it never says it could not read
    } rows[] = {
        {"every read failing", 0, copy + "/2026.lav", w.build + "/2026.lav"},
        {"the read of the copy's file failing", 1, copy + "/Clienti.pro", w.build + "/Clienti.pro"},
        {"the read of the original failing", 3, w.build + "/Clienti.pro", copy + "/Clienti.pro"},
    };
    for (const auto& row : rows)
        for (const bool checkOnly : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (checkOnly ? ", checked before the build" : ", installed"));
            kv::install::sys::Faults faults;
            faults.error = EIO;
            if (row.read == 0) faults.every = "pread";
            int opened = 0;  // the copy's Clienti.pro, then its original
            int reads = 0;
            kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                if (std::string(call) == "openat" && std::string(name) == "Clienti.pro") ++opened;
                if (row.read != 0 && opened == 2 && std::string(call) == "pread" && ++reads == row.read)
                    faults.failAt = faults.calls + 1;
            };
            std::string failed;
            EXPECT_EQ(installWith(w.request(dst, checkOnly), &faults, &failed), 1);
            EXPECT_NE(faults.failed, "");
            EXPECT_NE(failed.find("Non è stato possibile leggere " + row.named), std::string::npos) << failed;
            EXPECT_EQ(failed.find("Non è stato possibile leggere " + row.notNamed), std::string::npos) << failed;
            EXPECT_NE(failed.find(kv::install::causeOf(EIO)), std::string::npos) << failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
}

// An original that the user cannot read, met while a copy an install cut off
// left (without its list at its name) is compared with it, is named, not the
// copy's file, which can be read: with the commands that let the user read
// it, the same by the check before the build as by the install; typed as
// given, the copy is seen to be made of copies, and the install goes through.
// The user nobody runs them: an earlier version's file in the build folder,
// and a shipped one.
TEST_F(InstallFaultsTest, AnOriginalTheUserCannotReadIsNamedWhereALeftCopyIsCompared) {
    if (!root()) GTEST_SKIP() << "Not root: the install cannot be run as another user.";
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const struct {
        const char* what;
        const Kind* kind;
        const char* cutAt;
        std::string original;  // made unreadable
        std::string copied;    // its copy, which is readable
    } rows[] = {
        {"an earlier version's file, the copy's list under its writing name", &all[2], "copy whole",
         w.build + "/Kavelto.ini", copy + "/Kavelto.ini"},
        {"a shipped file, the copy cut before its list", &all[1], "verified", w.data + "/Avviso.mp3",
         copy + "/Avviso.mp3"},
    };
    Child nobody;
    nobody.asNobody = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind, 0755));
        giveAllToNobody(tmp.path());
        Child cut = nobody;
        cut.killAt = row.cutAt;
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        if (readText(copy + "/.copia-completa") != "<missing>")
            ASSERT_EQ(::rename((copy + "/.copia-completa").c_str(), (copy + "/.copia-completa.nuova").c_str()), 0);
        ASSERT_EQ(readText(row.copied), readText(row.original));
        ASSERT_NO_FATAL_FAILURE(setMode(row.original, 0000));
        const std::string before = contents(tmp / "srv");
        const Outcome checked = runInstall(w.request(dst, true), nobody);
        const Outcome installed = runInstall(w.request(dst), nobody);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(installed.rc, 1);
        EXPECT_EQ(checked.failed, installed.failed);
        EXPECT_NE(installed.failed.find("Non è stato possibile leggere " + row.original +
                                        ", l'originale con cui va confrontato " + row.copied +
                                        ".\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
                                        "0000). Ridarsi il permesso con il comando\n  chmod u+r '" +
                                        row.original + "'\npoi avviare di nuovo."),
                  std::string::npos)
            << installed.failed;
        EXPECT_EQ(installed.failed.find("Non è stato possibile leggere " + row.copied), std::string::npos)
            << installed.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        EXPECT_EQ(typeAsNobody(installed.failed), 1);
        EXPECT_EQ(runInstall(w.request(dst, true), nobody).rc, 0);
        const Outcome next = runInstall(w.request(dst), nobody);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(copy), "<missing>");
        ASSERT_NO_FATAL_FAILURE(setMode(row.original, 0644));
    }
}

// Something made in a folder the install removes, between the look at the
// folder and its removal, keeps the folder: the emptied copy of an update, or
// a folder of it, where a file appears just before the folder goes, stays
// with the file, named, and the install does not end as done, though the
// program is in place.
TEST_F(InstallFaultsTest, AFolderInWhichSomethingAppearsAsItGoesIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const struct {
        const char* what;
        const char* folder;  // the folder of the copy, as unlinkat names it
        std::string at;      // its path
    } rows[] = {
        {"a file made in the emptied copy just before it goes", ".archivi.copia", copy},
        {"a file made in an emptied folder of the copy just before it goes", "Documenti_Allegati",
         copy + "/Documenti_Allegati"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        bool inPlace = false;  // the program files are in place: the emptied copy goes next
        bool made = false;
        kv::install::installStep = [&](const std::string& step) { inPlace = inPlace || step == "replaced Guida.pdf"; };
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!inPlace || made || std::string(call) != "unlinkat" || name != std::string(row.folder)) return;
            writeText(row.at + "/nuovo.txt", "a file of someone's");
            made = true;
        };
        kv::install::sys::Faults faults;
        std::string failed;
        const int rc = installWith(w.request(dst), &faults, &failed);
        kv::install::installStep = nullptr;
        EXPECT_TRUE(made);
        EXPECT_NE(rc, 0);
        EXPECT_NE(failed.find(row.at + " è cambiato"), std::string::npos) << failed;
        EXPECT_EQ(readText(row.at + "/nuovo.txt"), "a file of someone's");
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
    }
}

// What is written into a file of a copy an install cut off left, between the
// comparison that found it the original's and its removal, is no copy of
// anything: the file is kept with what was written, named, and the install
// ends refused. Written just before the last call the install makes before
// the file's unlink (as a run without the write shows it), at its end or in
// place at the same size (the file older than the install).
TEST_F(InstallFaultsTest, AFileWrittenBetweenItsComparisonAndItsRemovalIsKept) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> places = leftPlaces(all);
    const struct {
        const char* what;
        std::function<void(const std::string&)> write;
    } writes[] = {
        {"bytes added at its end",
         [](const std::string& file) {
             const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             EXPECT_EQ(::write(fd, " and one more", 13), 13);
             ::close(fd);
         }},
        {"bytes written in place",
         [](const std::string& file) {
             const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
             EXPECT_EQ(::pwrite(fd, "C", 1, 0), 1);
             ::close(fd);
         }},
    };
    for (const auto& place : places)
        for (const auto& write : writes) {
            SCOPED_TRACE(std::string(place.what) + ", " + write.what);
            const std::string file = place.copy + "/Clienti.pro";
            const auto leave = [&] {
                removeAll(place.copy);
                ASSERT_NO_FATAL_FAILURE(fresh(*place.kind));
                Child cut;
                cut.killAt = "verified";
                ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
                const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
            };
            // The number of the call that unlinks the file, in a run without
            // the write.
            ASSERT_NO_FATAL_FAILURE(leave());
            kv::install::sys::Faults counted;
            long unlinked = 0;
            kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                if (!unlinked && std::string(call) == "unlinkat" && std::string(name) == "Clienti.pro")
                    unlinked = counted.calls + 1;
            };
            std::string ignored;
            installWith(w.request(dst), &counted, &ignored);
            ASSERT_GT(unlinked, 1);

            ASSERT_NO_FATAL_FAILURE(leave());
            kv::install::sys::Faults faults;
            std::string written;
            kv::install::sys::beforeCall = [&](const char*, const char*) {
                if (!written.empty() || faults.calls + 1 != unlinked - 1) return;
                write.write(file);
                written = readText(file);
            };
            std::string failed;
            EXPECT_NE(installWith(w.request(dst), &faults, &failed), 0);
            ASSERT_NE(written, "");
            EXPECT_NE(written, readText(w.build + "/Clienti.pro"));
            EXPECT_EQ(readText(file), written);
            EXPECT_NE(failed.find(file + " è cambiato mentre veniva controllato"), std::string::npos) << failed;
        }
}

// Each refusal about a copy an install cut off left says what to do; done as
// the message words it (followCommands), the next run ends done, with every
// file of the workshop that is still somewhere in the program folder. Before
// that, the check before the build refuses for the same cause, and neither
// changes anything.
TEST_F(InstallFaultsTest, EveryRefusalAboutALeftCopySaysWhatLeadsToAWholeWorkshop) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string copy = dst + "/.archivi.copia";
    const std::string list = copy + "/.copia-completa";
    struct Row {
        const char* what;
        const char* cutAt;  // the step at which the first install is cut
        std::function<void()> change;
        const char* refusal;
        std::map<std::string, std::string> differs = {};  // what the folder ends with instead of the original
        size_t way = 0;  // the way of the advice followed, where it offers more than one
        bool needsRoot = false;
        const char* setAside = nullptr;  // what the advice sets aside, out of the folder
    };
    const std::vector<Row> rows = {
        {"the list damaged after the first moves", "moved Clienti.pro",
         [&] {
             std::string text = readText(list);
             text.resize(text.size() / 2);
             writeText(list, text);
         },
         "è danneggiato: non si può leggere per intero"},
        {"a socket in the list's place after the first moves", "moved Clienti.pro",
         [&] {
             removeAll(list);
             ASSERT_NO_FATAL_FAILURE(makeSocket(list));
         },
         "è danneggiato: al suo posto c'è un canale di comunicazione (socket)"},
        {"the list deleted after the first moves", "moved Clienti.pro", [&] { removeAll(list); },
         "manca l'elenco .copia-completa"},
        {"a copy whose list was never written, the build folder's earlier files removed since", "verified",
         [&] {
             for (const auto& [path, bytes] : earlier) removeAll(w.build + "/" + path.substr(0, path.find('/')));
         },
         "non è uguale a nessun originale"},
        {"a copy whose list was never written, an archive saved again in the build folder since", "verified",
         [&] { writeText(w.build + "/Clienti.pro", "the customers saved again"); },
         "/.archivi.copia/Clienti.pro non è uguale all'originale",
         {{"Clienti.pro", "the customers saved again"}}},
        {"a file moved in, then deleted from the folder", "moved Clienti.pro",
         [&] { removeAll(dst + "/Clienti.pro"); },
         "Clienti.pro non è più nella copia, né nella cartella del programma"},
        {"a file moved in, then a folder put at its name", "moved Clienti.pro",
         [&] {
             removeAll(dst + "/Clienti.pro");
             makeFolder(dst + "/Clienti.pro");
         },
         "Clienti.pro non è nella copia, e al suo nome nella cartella del programma c'è una cartella invece del file"},
        {"a copied file replaced by another of its size", "copy whole",
         [&] {
             removeAll(copy + "/Kavelto.ini");
             writeText(copy + "/Kavelto.ini", "SETTINGS");
         },
         "Kavelto.ini non è più come era quando la copia è stata controllata"},
        {"a folder in the place of a copied file", "copy whole",
         [&] {
             removeAll(copy + "/Logo.bmp");
             writeText(copy + "/Logo.bmp/other.bmp", "another logo");
         },
         "Logo.bmp non è più come era quando la copia è stata controllata"},
        {"a file added to the copy", "copy whole", [&] { writeText(copy + "/Estranei.pro", "not copied"); },
         "Estranei.pro non era nella copia quando è stata controllata"},
        {"a file of the list taken out of the copy", "copy whole", [&] { removeAll(copy + "/Logo.bmp"); },
         "Logo.bmp non è più nella copia, né nella cartella del programma"},
        {"a folder of the list taken out of the copy", "copy whole",
         [&] { removeAll(copy + "/Documenti_Allegati/2026"); },
         "Documenti_Allegati/2026 non è più nella copia, né nella cartella del programma"},
        {"a file of the list taken out of the copy and out of the build folder", "copy whole",
         [&] {
             removeAll(copy + "/Logo.bmp");
             removeAll(w.build + "/Logo.bmp");
         },
         "Logo.bmp non è più nella copia, né nella cartella del programma", {{"Logo.bmp", "<missing>"}}},
        {"a link in the copy", "copy whole", [&] { makeLink("Kavelto.ini", copy + "/collegamento"); },
         "/.archivi.copia/collegamento è un collegamento, non un file né una cartella"},
        {"a FIFO in a copy whose moves began", "moved Clienti.pro",
         [&] { ASSERT_EQ(::mkfifo((copy + "/Documenti_Allegati/canale").c_str(), 0600), 0); },
         "/.archivi.copia/Documenti_Allegati/canale è un canale di comunicazione (FIFO)"},
        {"another user's file in the copy", "copy whole",
         [&] {
             writeText(copy + "/Appunti.txt", "nobody's notes");
             giveAllToNobody(copy + "/Appunti.txt");
         },
         "/.archivi.copia/Appunti.txt appartiene all'utente ", {}, {}, true},
        // Two ways out where the folder has a file of the copy's name: either
        // set aside, as the message says, the first way or the other.
        {"the folder's own file at a name the copy holds, the copy's kept", "copy whole",
         [&] { writeText(dst + "/Kavelto.ini", "the folder's own settings"); },
         "c'è già @/Kavelto.ini, e la copia ne ha un altro, @/.archivi.copia/Kavelto.ini", {}, 1, false,
         "the folder's own settings"},
        {"the folder's own file at a name the copy holds, the folder's kept", "copy whole",
         [&] { writeText(dst + "/Kavelto.ini", "the folder's own settings"); },
         "c'è già @/Kavelto.ini, e la copia ne ha un altro, @/.archivi.copia/Kavelto.ini",
         {{"Kavelto.ini", "the folder's own settings"}}, 0, false, "settings"},
        {"a file at the copy's name", nullptr, [&] { writeText(copy, "a user's notes"); },
         "al nome @/.archivi.copia, dove l'installazione prepara la copia", {}, 0, false, "a user's notes"},
    };
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    RowsNeedingRoot notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(aside);
        for (const auto& [path, bytes] : earlierIn(w.build)) removeAll(w.build + "/" + path.substr(0, path.find('/')));
        writeFiles(w.build, {earlier.begin(), earlier.end()});
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        if (row.cutAt) {
            Child cut;
            cut.killAt = row.cutAt;
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        }
        ASSERT_NO_FATAL_FAILURE(row.change());
        std::string refusal = row.refusal;
        for (size_t at; (at = refusal.find('@')) != std::string::npos;) refusal.replace(at, 1, dst);
        const std::string before = contents(tmp / "srv") + contents(w.build);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        const InstallRun run = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find(refusal), std::string::npos) << run.failed;
        const size_t cause = run.failed.find("Causa:");
        EXPECT_NE(checked.failed.find(run.failed.substr(std::min(cause, run.failed.size()))), std::string::npos)
            << checked.failed << "\n" << run.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before);
        if (!followCommands(run.failed, row.way)) continue;
        if (row.setAside)
            EXPECT_NE(contents(aside).find("[" + std::string(row.setAside) + "]"), std::string::npos)
                << contents(aside);
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        for (const auto& [path, bytes] : earlier) {
            const auto it = row.differs.find(path);
            EXPECT_EQ(readText(dst + "/" + path), it == row.differs.end() ? bytes : it->second) << path;
        }
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    removeAll(aside);
    writeFiles(w.build, {earlier.begin(), earlier.end()});
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands where a new folder's install looks before it copies anything:
// among the earlier version's files in the build folder, and at the name the
// new folder is prepared under (".Kavelto.nuova", beside its place). The
// check before the build refuses it as the install does, for the same cause,
// and neither changes anything; only a folder of this user's that holds
// nothing but copies of the originals (one cut short included) is what an
// install cut off left, and goes.
TEST_F(InstallFaultsTest, WhatANewFolderIsPreparedBesideIsLookedAtByTheCheckAsByTheInstall) {
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;  // null: what is there goes, and the install ends done
        bool needsRoot = false;
    } rows[] = {
        {"a link among the earlier version's files", [&] { removeAll(w.build + "/Logo.bmp");
                                                            makeLink("Kavelto.ini", w.build + "/Logo.bmp"); },
         "/build/Logo.bmp è un collegamento, non un file né una cartella"},
        {"a FIFO among the earlier version's files",
         [&] {
             removeAll(w.build + "/Logo.bmp");
             ASSERT_EQ(::mkfifo((w.build + "/Logo.bmp").c_str(), 0600), 0);
         },
         "/build/Logo.bmp è un canale di comunicazione (FIFO), non un file né una cartella"},
        {"a user's file at the name", [&] { writeText(stage, "a user's notes"); },
         "c'è un file, @, che nessuna installazione vi ha messo"},
        {"a link at the name", [&] { makeLink(w.build, stage); }, "c'è un collegamento, @, che nessuna installazione"},
        {"a FIFO at the name", [&] { ASSERT_EQ(::mkfifo(stage.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO), @, che nessuna installazione"},
        {"a socket at the name", [&] { makeSocket(stage); },
         "c'è un canale di comunicazione (socket), @, che nessuna installazione"},
        {"a user's folder holding a file seen nowhere else", [&] { writeText(stage + "/appunti.txt", "notes"); },
         "@/appunti.txt non è uguale a nessun originale"},
        {"a copy cut short of an archive, with a file seen nowhere else",
         [&] {
             writeText(stage + "/Clienti.pro", "customers");
             writeText(stage + "/Documenti_Allegati/appunti.txt", "notes");
         },
         "@/Documenti_Allegati/appunti.txt non è uguale a nessun originale"},
        {"a copy an install cut off left, its last file cut short",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             writeText(stage + "/Avviso.mp3", "shipped sound");
             writeText(stage + "/kavelto", "an older program");
             writeText(stage + "/Documenti_Allegati/a.pdf", "an att");
         },
         nullptr},
        {"another user's folder at the name",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             giveAllToNobody(stage);
         },
         "c'è la cartella @, che appartiene all'utente ", true},
        {"another user's file at the name",
         [&] {
             writeText(stage, "nobody's notes");
             giveAllToNobody(stage);
         },
         "c'è il file @, che appartiene all'utente ", true},
        {"a user's folder holding another user's file",
         [&] {
             writeText(stage + "/Clienti.pro", "customers of years");
             giveAllToNobody(stage + "/Clienti.pro");
         },
         "@/Clienti.pro appartiene all'utente ", true},
    };
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    RowsNeedingRoot notRun;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(dst);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(row.make());
        std::string said = row.said ? row.said : "";
        for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, stage);
        const std::string before = contents(tmp / "srv") + contents(w.build);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before) << "the check changed something";
        const InstallRun run = installHere(w.request(dst), 0, 0);
        if (!row.said) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(dst + "/Documenti_Allegati/a.pdf"), "an attachment");
            EXPECT_EQ(readText(stage), "<missing>");
            continue;
        }
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find(said), std::string::npos) << run.failed;
        EXPECT_NE(checked.failed.find(said), std::string::npos) << checked.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before);
        removeAll(stage);
        removeAll(w.build + "/Logo.bmp");  // a FIFO, a link
        writeFiles(w.build, {earlier.begin(), earlier.end()});
    }
    // Beside a folder that exists, what an install cut off left there goes as
    // well, where it holds nothing but copies; one that holds a file seen
    // nowhere else stops the update, by the check as by the install, until it
    // is moved aside as told.
    const std::vector<Kind> all = kinds();
    for (const bool seenElsewhere : {true, false}) {
        SCOPED_TRACE(seenElsewhere ? "an update, beside it a copy cut off" : "an update, beside it a file of someone's");
        ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
        writeText(stage + "/Clienti.pro", "customers");
        if (!seenElsewhere) writeText(stage + "/appunti.txt", "notes");
        const std::string before = contents(tmp / "srv");
        for (const bool checkOnly : {true, false}) {
            const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
            EXPECT_EQ(run.rc, seenElsewhere ? 0 : 1) << run.failed;
            if (seenElsewhere) continue;
            EXPECT_NE(run.failed.find(stage + "/appunti.txt non è uguale a nessun originale"), std::string::npos)
                << run.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
            if (!checkOnly) ASSERT_TRUE(followCommands(run.failed));
        }
        EXPECT_EQ(readText(stage), "<missing>");
        EXPECT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "the workshop's customers");
        removeAll(tmp / "srv/Kavelto-da-controllare");
    }

    // A program folder whose own folder is not there yet: the earlier
    // version's files are looked at all the same, and nothing is made.
    removeAll(w.build + "/Logo.bmp");
    makeLink("Kavelto.ini", w.build + "/Logo.bmp");
    const InstallRun deep = installHere(w.request(tmp / "srv/nuova/Kavelto", true), 0, 0);
    EXPECT_EQ(deep.rc, 1);
    EXPECT_NE(deep.failed.find("/build/Logo.bmp è un collegamento"), std::string::npos) << deep.failed;
    EXPECT_EQ(readText(tmp / "srv/nuova"), "<missing>");
    removeAll(w.build + "/Logo.bmp");
    writeText(w.build + "/Logo.bmp", earlier.at("Logo.bmp"));
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands where the check before the build tries the disk
// (".prova-disco", in the program folder) and that no trial left there is
// named and left, by the check and by the install alike; what a trial cut
// off left (this user's folder, holding at most its empty file) goes, by
// both. A folder that has no program yet is one to install into, and is
// told so.
TEST_F(InstallFaultsTest, WhatStandsWhereTheDiskIsTriedIsNamedAndLeftByTheCheckAndTheInstall) {
    const std::vector<Kind> all = kinds();
    const std::string trial = dst + "/.prova-disco";
    const struct {
        const char* what;
        std::function<void()> make;
        const char* said;  // null: a trial's own, which goes
        bool needsRoot = false;
    } rows[] = {
        {"a file", [&] { writeText(trial, "a user's notes"); }, "c'è un file, che nessun controllo vi ha messo"},
        {"a link", [&] { makeLink(w.build, trial); }, "c'è un collegamento, che nessun controllo"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(trial.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO), che nessun controllo"},
        {"a socket", [&] { makeSocket(trial); }, "c'è un canale di comunicazione (socket), che nessun controllo"},
        {"a user's folder holding a file", [&] { writeText(trial + "/appunti.txt", "notes"); },
         "c'è una cartella, e @/appunti.txt non è uguale a nessun originale"},
        {"a trial cut off", [&] { writeText(trial + "/.prova", ""); }, nullptr},
        {"another user's folder",
         [&] {
             makeFolder(trial);
             giveAllToNobody(trial);
         },
         "c'è una cartella dell'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const Kind* kind : {&all[1], &all[2]})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", in " + kind->what);
            if (notRun.leftOut(row.needsRoot, row.what)) continue;
            for (const bool checkOnly : {true, false}) {
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                ASSERT_NO_FATAL_FAILURE(row.make());
                const std::string before = contents(tmp / "srv");
                const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
                if (!row.said) {
                    EXPECT_EQ(run.rc, 0) << run.failed;
                    EXPECT_EQ(readText(trial + "/.prova"), "<missing>");
                    continue;
                }
                std::string said = row.said;
                for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, trial);
                EXPECT_EQ(run.rc, 1);
                EXPECT_NE(run.failed.find("Causa: al nome " + trial + ", dove il controllo del disco prova a "
                                          "spostare un file, " + said),
                          std::string::npos)
                    << run.failed;
                EXPECT_EQ(contents(tmp / "srv"), before);
            }
        }

    // No program in the folder yet: the refusal is of an install (the
    // build folder holding no earlier version's files, which would come
    // first).
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const auto& [path, bytes] : earlier) removeAll(w.build + "/" + path.substr(0, path.find('/')));
    ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
    removeAll(dst + "/kavelto");
    makeFolder(dst + "/kavelto_sound.so");
    for (const bool checkOnly : {true, false}) {
        const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.failed.find("Impossibile installare il programma nella cartella del programma " + dst + ":"), 0u)
            << run.failed;
    }
    for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands at a name under which the install prepares its copy or a
// program file, or where an earlier version left its whole copy, and that no
// install of this user's put there: a user's file, a link (what it leads to is
// not the install's either), a FIFO, another user's folder with that user's
// files, another user's file, a folder of this user's that holds another
// user's file. It is named and left, by the install and by the check before
// the build: nothing of it is moved into the program folder or removed.
TEST_F(InstallFaultsTest, WhatStandsAtANameTheInstallUsesAndNoInstallOfThisUserMadeIsNamedAndLeft) {
    const std::vector<Kind> all = kinds();
    const std::string elsewhere = tmp / "altrove";
    const struct {
        const char* name;
        const char* where;
        bool folder;         // the install makes a folder there (else a file)
        bool never = false;  // no install of this user's makes anything there
    } places[] = {
        {".archivi.copia", "dove l'installazione prepara la copia dei file che porta nella cartella del programma",
         true},
        {".archivi.pronti", "dove una versione precedente lasciava la cartella degli archivi copiati", true},
        {".kavelto.nuovo", "dove l'installazione prepara la nuova versione di kavelto", false},
        {".Guida.pdf.vecchio", "dove l'installazione tiene la versione precedente di Guida.pdf mentre la sostituisce",
         false},
        // Nothing an install makes stands there but a second name of the
        // list beside it.
        {".copia-completa.nuova",
         "dove l'installazione tiene l'elenco di ciò che ha preparato per una nuova cartella del programma", false,
         true},
    };
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* said;
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"a user's file", [&](const std::string& at) { writeText(at, "a user's notes"); }, "c'è un file,"},
        {"a user's folder", [&](const std::string& at) { writeText(at + "/note.txt", "a user's notes"); },
         "c'è una cartella,"},
        {"a link to a folder with files",
         [&](const std::string& at) {
             writeText(elsewhere + "/Clienti.pro", "someone else's customers");
             makeLink(elsewhere, at);
         },
         "c'è un collegamento,"},
        {"a FIFO", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "c'è un canale di comunicazione (FIFO),"},
        {"another user's folder with that user's files",
         [&](const std::string& at) {
             writeText(at + "/Clienti.pro", "nobody's customers");
             giveAllToNobody(at);
         },
         "c'è una cartella dell'utente ", true},
        {"another user's file",
         [&](const std::string& at) {
             writeText(at, "nobody's notes");
             giveAllToNobody(at);
         },
         "c'è un file dell'utente ", true},
        // (Told by what it holds where a folder is what the install makes.)
        {"a user's folder that holds another user's file and folder",
         [&](const std::string& at) {
             writeText(at + "/Kavelto.ini", "a user's settings");
             writeText(at + "/Clienti.pro", "nobody's customers");
             writeText(at + "/Documenti_Allegati/n.pdf", "nobody's attachment");
             giveAllToNobody(at + "/Clienti.pro");
             giveAllToNobody(at + "/Documenti_Allegati");
         },
         "c'è una cartella,", true},
    };
    RowsNeedingRoot notRun;
    for (const auto& place : places)
        for (const Kind* kind : {&all[1], &all[2]})
            for (const Row& row : rows) {
                const std::string at = dst + "/" + place.name;
                SCOPED_TRACE(std::string(row.what) + " at " + place.name + ", in " + kind->what);
                // Only root can make another user's files; a folder of this
                // user's is what the install makes at the copy's name, a
                // file of this user's what it makes at a program file's.
                if (notRun.leftOut(row.needsRoot, row.what) ||
                    (!place.never && std::string(row.what) == (place.folder ? "a user's folder" : "a user's file")))
                    continue;
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                removeAll(elsewhere);
                ASSERT_NO_FATAL_FAILURE(row.make(at));
                const std::string before = contents(tmp / "srv") + contents(elsewhere);
                for (const bool checkOnly : {true, false}) {
                    const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
                    EXPECT_EQ(run.rc, 1) << run.done;
                    if (place.folder && std::string(row.what).find("holds another user's") != std::string::npos) {
                        EXPECT_NE(run.failed.find("Causa: " + at + "/Clienti.pro appartiene all'utente "),
                                  std::string::npos)
                            << run.failed;
                        EXPECT_NE(run.failed.find("non lo sposta nella cartella del programma né lo elimina"),
                                  std::string::npos)
                            << run.failed;
                    } else {
                        EXPECT_NE(run.failed.find("Causa: al nome " + at + ", " + place.where + ", " + row.said),
                                  std::string::npos)
                            << run.failed;
                        EXPECT_NE(run.failed.find("non usa né elimina ciò che vi si trova"), std::string::npos)
                            << run.failed;
                    }
                    EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before);
                }
            }
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// As an ordinary user, what another user (here root) left at a name the
// install uses (the copy's, an earlier version's copy's, the disk trial's, the
// name a new folder is prepared under) is named as that user's, by the check
// and by the install alike, never taken for a part of the folder to be given
// to this user: no command gives this user another user's files, nor deletes
// them. The advice, that user's or an administrator's, run as printed, leads
// to an install that ends with none of that user's files in the program
// folder, all of them kept where it set them aside.
TEST_F(InstallFaultsTest, AnotherUsersThingAtAnInstallNameIsSetAsideByItsOwnerOrAnAdministrator) {
    if (!root()) GTEST_SKIP() << "Not root: another user's files cannot be made.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* name;
        bool beside;  // beside the program folder's place (a new folder), else in the folder
    } places[] = {{".archivi.copia", false}, {".archivi.pronti", false}, {".prova-disco", false},
                  {".Kavelto.nuova", true}};
    Child nobody;
    nobody.asNobody = true;
    // The earlier version's files are the user's own (another user's are
    // never taken in by the install alone).
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    for (const auto& [path, bytes] : earlier) giveAllToNobody(w.build + "/" + path.substr(0, path.find('/')));
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        removeAll(dst);
        removeAll(tmp / "srv");
        makeFolder(tmp / "srv", 0755);
        if (place.beside) {
            giveTo(tmp / "srv", kNobody, kNobody);
        } else {
            fresh(all[1]);
            setMode(tmp / "srv", 0755);
            giveAllToNobody(dst);
        }
        const std::string at = place.beside ? tmp / ("srv/" + std::string(place.name)) : dst + "/" + place.name;
        writeText(at + "/Appunti.txt", "root's notes");  // root's, as it was made
        const std::string before = contents(tmp / "srv");
        const Outcome checked = runInstall(w.request(dst, true), nobody);
        const Outcome out = runInstall(w.request(dst), nobody);
        EXPECT_EQ(checked.rc, 1);
        ASSERT_EQ(out.rc, 1) << out.said;
        EXPECT_EQ(checked.failed, out.failed);
        EXPECT_EQ(contents(tmp / "srv"), before);
        EXPECT_NE(out.failed.find(at), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("utente root"), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("sudo mv -n -T -- '" + at + "'"), std::string::npos) << out.failed;
        for (const char* never : {"chown", "rm ", "rmdir"})
            EXPECT_EQ(out.failed.find(never), std::string::npos) << never << " in:\n" << out.failed;
        ASSERT_TRUE(followCommands(out.failed));
        const Outcome again = runInstall(w.request(dst), nobody);
        ASSERT_EQ(again.rc, 0) << again.failed;
        std::string foreign;
        std::istringstream files(listing(dst));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = dst + "/" + line.substr(2);
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != kNobody) foreign += path + "\n";
        }
        EXPECT_EQ(foreign, "");
        EXPECT_EQ(readText(tmp / ("srv/Kavelto-da-controllare/" + std::string(place.name + 1) + "/Appunti.txt")),
                  "root's notes");
    }
    ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
}

// The check before the build refuses whatever the install refuses when it
// looks at the program folder, before it copies anything, for the same cause,
// and neither changes anything.
TEST_F(InstallFaultsTest, TheCheckBeforeTheBuildRefusesWhatTheInstallRefusesBeforeItCopies) {
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        const Kind* kind;
        std::function<void()> make;
        std::string said;
    } rows[] = {
        {"a file where an earlier version left its copy", &all[1],
         [&] { writeText(dst + "/.archivi.pronti", "a user's notes"); },
         "/.archivi.pronti, dove una versione precedente lasciava la cartella degli archivi copiati, c'è un file"},
        {"a folder in the place of a program file", &all[1], [&] { makeFolder(dst + "/kavelto_sound.so"); },
         "/kavelto_sound.so c'è una cartella"},
        {"a file of the earlier version's in a folder without archives", &all[2],
         [&] { writeText(dst + "/Logo.bmp", "another logo"); },
         "/Logo.bmp e " + w.build + "/Logo.bmp hanno lo stesso nome e un contenuto diverso"},
        {"an attachments folder that holds files, in a folder without archives", &all[3], [] {},
         "/Documenti_Allegati contiene già dei file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        ASSERT_NO_FATAL_FAILURE(row.make());
        const std::string before = contents(tmp / "srv");
        const InstallRun update = installHere(w.request(dst), 0, 0);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(update.rc, 1);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_NE(update.failed.find(row.said), std::string::npos) << update.failed;
        const size_t cause = update.failed.find("Causa:");
        ASSERT_NE(cause, std::string::npos) << update.failed;
        EXPECT_NE(checked.failed.find(update.failed.substr(cause)), std::string::npos)
            << checked.failed << "\n" << update.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }
}

// An earlier version's file in the build folder that the user cannot read
// stops the check before the build as it stops the install, with the same
// message, before anything is copied: the file named, with the commands that
// let the user read it; typed as they are given, the check and the install
// go through. The user nobody runs both, for a new folder and for one without
// archives.
TEST_F(InstallFaultsTest, AnEarlierFileTheUserCannotReadStopsTheCheckAsItStopsTheInstall) {
    if (!root()) GTEST_SKIP() << "Not root: the install cannot be run as another user, nor another user's file made.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::string file;  // below the build folder
        uid_t owner;
        mode_t mode;
        std::string said;  // @: the file's path; '@': quoted
    } rows[] = {
        {"the user's settings file, which the user may not read", "Kavelto.ini", kNobody, 0000,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
         "0000). Ridarsi il permesso con il comando\n  chmod u+r '@'\npoi avviare di nuovo."},
        {"the user's attachment in a folder of a folder, which the user may not read",
         "Documenti_Allegati/2026/b.pdf", kNobody, 0200,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
         "0200). Ridarsi il permesso con il comando\n  chmod u+r '@'\npoi avviare di nuovo."},
        // Never given to this user: only let read, and then taken in only
        // by the commands the next refusal gives.
        {"root's settings file", "Kavelto.ini", 0, 0600,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è dell'utente "
         "root, permessi 0600). Il file resta dell'utente root: se serve all'installazione, un amministratore "
         "permetta di leggerlo con il comando\n  sudo chmod a+r '@'\npoi avviare di nuovo."},
        {"root's settings file, which not even its owner's permissions let read", "Kavelto.ini", 0, 0000,
         "un amministratore permetta di leggerlo con il comando\n  sudo chmod a+r '@'\npoi avviare di nuovo."},
    };
    Child nobody;
    nobody.asNobody = true;
    for (const Kind* kind : {&all[0], &all[2]})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(kind->what) + ": " + row.what);
            const std::string file = w.build + "/" + row.file;
            const std::string bytes = readText(file);
            ASSERT_NO_FATAL_FAILURE(fresh(*kind, 0755));
            giveAllToNobody(tmp.path());
            ASSERT_NO_FATAL_FAILURE(giveTo(file, row.owner, row.owner));
            ASSERT_NO_FATAL_FAILURE(setMode(file, row.mode));
            std::string said = row.said;
            for (size_t at; (at = said.find('@')) != std::string::npos;) said.replace(at, 1, file);
            const std::string before = contents(tmp / "srv");
            const Outcome checked = runInstall(w.request(dst, true), nobody);
            const Outcome installed = runInstall(w.request(dst), nobody);
            EXPECT_EQ(checked.rc, 1) << checked.failed;
            EXPECT_EQ(installed.rc, 1) << installed.failed;
            EXPECT_EQ(checked.failed, installed.failed);
            EXPECT_NE(installed.failed.find("Impossibile copiare nella cartella del programma " + dst +
                                            " gli archivi della versione precedente trovati in " + w.build),
                      std::string::npos)
                << installed.failed;
            EXPECT_NE(installed.failed.find(said), std::string::npos) << installed.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
            EXPECT_GT(typeAsNobody(installed.failed), 0);
            if (row.owner != kNobody) {
                // Readable now, and still root's: named with its owner, and
                // copied in by the first way the advice gives.
                const Outcome again = runInstall(w.request(dst, true), nobody);
                EXPECT_EQ(again.rc, 1);
                EXPECT_NE(again.failed.find(file + " appartiene all'utente root"), std::string::npos) << again.failed;
                EXPECT_GT(typeAsNobody(again.failed.substr(0, again.failed.find("; oppure"))), 0);
            }
            EXPECT_EQ(runInstall(w.request(dst, true), nobody).rc, 0);
            const Outcome next = runInstall(w.request(dst), nobody);
            EXPECT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(readText(dst + "/" + row.file), bytes);
            ASSERT_NO_FATAL_FAILURE(giveTo(file, 0, 0));
            ASSERT_NO_FATAL_FAILURE(setMode(file, 0644));
        }
}

// A call that signals cut short every time it is asked (flock, read, write,
// fsync) is asked again a bounded number of times, then named as the cause:
// the install never asks for ever.
TEST_F(InstallFaultsTest, ACallThatSignalsAlwaysCutShortEndsTheInstallNamed) {
    const std::vector<Kind> all = kinds();
    for (const char* call : {"flock", "read", "write", "fsync"}) {
        SCOPED_TRACE(call);
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        Child child;
        child.before = [call] {
            ::alarm(kvtest::kHangSeconds);  // asked for ever: the child ends, and the test fails
            static kv::install::sys::Faults faults;
            faults = {};
            faults.every = call;
            faults.error = EINTR;
            kv::install::sys::faults = &faults;
        };
        const Outcome out = runInstall(w.request(dst), child);
        EXPECT_EQ(out.signal, 0);
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find(kv::install::causeOf(EINTR)), std::string::npos) << out.failed;
        EXPECT_EQ(contents(tmp / "srv"), "");
    }
}

// A copy is whole by its list, so the list must never be on the disk before
// what it names: every file and folder of the copy is synced before the list
// is made, and the list and then the copy's folder are synced before anything
// moves in. A copy is removed list first: the list's removal is synced before
// anything else of the copy goes, so no removal cut half way leaves a list over
// a part of a copy.
TEST_F(InstallFaultsTest, TheListOfACopyIsOnTheDiskAfterWhatItNamesAndGoesFirst) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    const std::string copy = dst + "/.archivi.copia";
    const std::vector<std::string> copied = {"2026.lav", "Clienti.pro", "Clienti.pro.jrn",
                                             "Documenti_Allegati", "Documenti_Allegati/2026",
                                             "Documenti_Allegati/2026/b.pdf", "Documenti_Allegati/a.pdf",
                                             "Kavelto.ini", "Logo.bmp", "unins000.dll"};
    const auto isMove = [](const CallLog::Call& c) {
        return c.call == "renameat2" || c.call == "renameat" || c.call == "linkat";
    };
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        CallLog log;
        log.start();
        const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        // The list is written under a name of its own, and takes its name once
        // it is on the disk.
        const std::string writing = ".copia-completa.nuova";
        const size_t listMade =
            log.find(0, [&](const CallLog::Call& c) { return c.call == "openat" && c.name == writing; });
        ASSERT_LT(listMade, log.calls.size());
        // Nothing is opened at the list's own name before the list takes it
        // (the removal of the emptied copy looks at the list it removes).
        const size_t listRenamed =
            log.find(listMade, [&](const CallLog::Call& c) { return isMove(c) && c.name == writing; });
        EXPECT_GE(log.find(0, [](const CallLog::Call& c) {
                      return c.call == "openat" && c.name == ".copia-completa";
                  }),
                  listRenamed)
            << "the list is made at its own name";
        for (const std::string& name : copied) {
            const std::string path = copy + "/" + name;
            EXPECT_LT(log.find(0, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == path; }),
                      listMade)
                << path << " is not synced before the list is made";
        }
        const size_t listSynced = log.find(listMade, [&](const CallLog::Call& c) {
            return c.call == "fsync" && c.name == copy + "/" + writing;
        });
        ASSERT_LT(listSynced, log.calls.size());
        // Its naming: a rename, or on a disk without rename flags a link and
        // the unlink of its writing name.
        size_t listNamed = log.find(listSynced, [&](const CallLog::Call& c) { return isMove(c) && c.name == writing; });
        ASSERT_LT(listNamed, log.calls.size());
        for (size_t i = listNamed + 1; i < log.calls.size() && (log.calls[i].name == writing || !isMove(log.calls[i]));
             ++i)
            if (log.calls[i].name == writing) listNamed = i;
        // The first move of the copy's files, after the list's naming.
        const size_t firstMove = log.find(listNamed + 1, isMove);
        ASSERT_LT(firstMove, log.calls.size());
        const size_t copySynced =
            log.find(listNamed, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; });
        EXPECT_LT(copySynced, firstMove) << "something moves in before the list's name and its folder are synced";
        // Moved in, the emptied copy goes list first too (its emptied folders,
        // merged into the folder's own, would be missing from a list left).
        const size_t wholeGone = log.find(firstMove, [](const CallLog::Call& c) {
            return c.call == "unlinkat" && c.name == ".copia-completa";
        });
        const size_t foldersGone = log.find(firstMove, [](const CallLog::Call& c) {
            return c.call == "unlinkat" && (c.name == "Documenti_Allegati" || c.name == "2026");
        });
        EXPECT_LT(wholeGone, foldersGone);
        EXPECT_LT(log.find(wholeGone, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; }),
                  foldersGone);

        // The first move fails: what was prepared is removed, the list first.
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        log.start();
        const InstallRun refused = installHere(w.request(dst), long(firstMove) + 1, EIO, disk);
        CallLog::stop();
        ASSERT_EQ(refused.rc, 1);
        EXPECT_EQ(readText(copy + "/.copia-completa"), "<missing>");
        const size_t listGone = log.find(firstMove, [](const CallLog::Call& c) {
            return c.call == "unlinkat" && c.name == ".copia-completa";
        });
        ASSERT_LT(listGone, log.calls.size());
        for (size_t i = firstMove + 1; i < listGone; ++i)
            if (log.calls[i].call == "unlinkat")
                EXPECT_EQ(std::find(copied.begin(), copied.end(), log.calls[i].name), copied.end())
                    << log.calls[i].name << " of the copy removed before its list";
        const size_t goneSynced =
            log.find(listGone, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == copy; });
        const size_t nextRemoved =
            log.find(listGone + 1, [](const CallLog::Call& c) { return c.call == "unlinkat"; });
        EXPECT_LT(goneSynced, nextRemoved) << "the copy's files go before the list's removal is synced";
    }
}

// On a disk without rename flags, a file moved in by a link whose old name
// cannot be unlinked, nor the new one taken back, is in the folder under both
// names: the refusal says that part of the copy is in the folder, never that
// the folder is as it was; the next install ends the move.
TEST_F(InstallFaultsTest, AFileLeftUnderBothNamesIsToldAsInTheFolder) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlags).rc, 0);
    const std::string done = contents(tmp / "srv");
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    kv::install::sys::Faults faults = planOn(Disk::WithoutRenameFlags);
    faults.error = EIO;
    // Once the first file of the copy is linked into the folder, no unlink works.
    kv::install::sys::beforeCall = [&faults](const char* call, const char* name) {
        if (std::string(call) == "linkat" && std::string(name) == "2026.lav") faults.every = "unlinkat";
    };
    std::string failed;
    EXPECT_EQ(installWith(w.request(dst), &faults, &failed), 1);
    EXPECT_EQ(readText(dst + "/2026.lav"), "work cards of 2026");
    EXPECT_EQ(failed.find("rimasta come era"), std::string::npos) << failed;
    EXPECT_NE(failed.find("Una parte dei file copiati è già nella cartella del programma"), std::string::npos)
        << failed;
    EXPECT_NE(failed.find(kv::install::causeOf(EIO)), std::string::npos) << failed;
    const InstallRun next = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlags);
    EXPECT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(contents(tmp / "srv"), done);
}

// A first install whose last sync failed (that of the folder that holds the
// new program folder, which confirms the folder's name) ends not confirmed;
// the run that repeats it finds the folder there, and updates it: it confirms
// that name too, and ends done only once the system confirmed it.
TEST_F(InstallFaultsTest, ARepeatedInstallConfirmsWhatTheFailedSyncLeft) {
    const std::vector<Kind> all = kinds();
    const std::string holder = tmp / "srv";
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        CallLog log;
        log.start();
        ASSERT_EQ(installHere(w.request(dst), 0, 0, disk).rc, 0);
        CallLog::stop();
        const std::string done = contents(holder);
        size_t lastSync = log.calls.size();
        for (size_t i = 0; i < log.calls.size(); ++i)
            if (log.calls[i].call == "fsync") lastSync = i;
        ASSERT_LT(lastSync, log.calls.size());
        ASSERT_EQ(log.calls[lastSync].name, holder);

        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        const InstallRun unconfirmed = installHere(w.request(dst), long(lastSync) + 1, EIO, disk);
        ASSERT_EQ(unconfirmed.rc, kv::install::kNotConfirmed) << unconfirmed.failed;
        log.start();
        const InstallRun repeat = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        EXPECT_EQ(repeat.rc, 0) << repeat.failed << repeat.warned;
        EXPECT_EQ(contents(holder), done);
        const size_t synced =
            log.find(0, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == holder; });
        EXPECT_LT(synced, log.calls.size()) << "the folder that holds the program folder is never synced";

        // Its failure is the repeat's: not confirmed.
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        ASSERT_EQ(installHere(w.request(dst), long(lastSync) + 1, EIO, disk).rc, kv::install::kNotConfirmed);
        const InstallRun again = installHere(w.request(dst), long(synced) + 1, EIO, disk);
        EXPECT_EQ(again.rc, kv::install::kNotConfirmed) << again.failed;
        EXPECT_NE(again.warned.find(kv::install::causeOf(EIO)), std::string::npos) << again.warned;
    }
}

// A call that fails every time (a disk that has begun to fail: every sync,
// every removal) refuses the install, and what the refusal then cannot remove
// of what it prepared is said, never a folder "as it was" with a copy left in
// it; the next run, on a disk that works again, removes it and ends whole.
TEST_F(InstallFaultsTest, APersistentFailureSaysWhatItLeaves) {
    const std::vector<Kind> all = kinds();
    for (const Disk disk : kDisks)
        for (const Kind* kind : {&all[1], &all[2]})
            for (const char* call : {"fsync", "unlinkat", "renameat2", "linkat"}) {
                SCOPED_TRACE(std::string(kind->what) + ", on " + diskName(disk) + ", every " + call + " failing");
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
                const std::string done = contents(tmp / "srv");
                ASSERT_NO_FATAL_FAILURE(fresh(*kind));
                const std::string before = contents(tmp / "srv");
                kv::install::sys::Faults faults = planOn(disk);
                faults.every = call;
                faults.error = EIO;
                std::string failed;
                const int rc = installWith(w.request(dst), &faults, &failed);
                if (faults.failed.empty()) continue;  // no such call made
                const std::string after = contents(tmp / "srv");
                if (rc == 1 && after != before && shown(after) == shown(before))
                    EXPECT_NE(failed.find("che questa installazione aveva preparato e non è riuscita a eliminare"),
                              std::string::npos)
                        << failed << "It was:\n" << before << "It is:\n" << after;
                if (after != before) EXPECT_EQ(failed.find("rimasta come era."), std::string::npos) << failed;
                const InstallRun next = installHere(w.request(dst), 0, 0, disk);
                EXPECT_EQ(next.rc, whole.rc) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), done) << failed;
            }
}

// A left copy that cannot be moved in, or not whole, is told as it is: what of
// it is in the folder already (moved by this run, or by the install cut off),
// and, on a disk that can take no file into the folder, that no run there will
// complete the move, with what to do instead: the whole program folder copied
// to a disk of this computer, where the next run completes it.
TEST_F(InstallFaultsTest, ALeftCopyThatCannotBeMovedInIsToldAsItIs) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const std::string promise = "il prossimo avvio";
    const std::string noRun = "Su questo disco nessun avvio può completare lo spostamento";

    // An earlier version's whole copy that holds a file the folder has too:
    // refused before anything of it moves, by the check before the build as
    // well, and both files named; the one moved aside, as told, the rest goes
    // in.
    {
        SCOPED_TRACE("an earlier version's copy, one of its files already in the folder");
        ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
        const std::string ready = dst + "/.archivi.pronti";
        ASSERT_NO_FATAL_FAILURE(
            writeFiles(ready, {{"2026.lav", "work cards of 2026"}, {"Clienti.pro", "other customers"}}));
        const std::string before = contents(tmp / "srv");
        const std::string conflict = "nella cartella del programma c'è già " + dst +
                                     "/Clienti.pro, e la copia ne ha un altro, " + ready +
                                     "/Clienti.pro, che non lo sostituisce: nessuno dei due è stato toccato";
        for (const bool checkOnly : {true, false}) {
            const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
            EXPECT_EQ(run.rc, 1);
            EXPECT_NE(run.failed.find(conflict), std::string::npos) << run.failed;
            // Nothing of it was moved, and the message says so.
            EXPECT_NE(run.failed.find("Nulla è stato spostato."), std::string::npos) << run.failed;
            EXPECT_EQ(run.failed.find("già nella cartella del programma, spostata"), std::string::npos) << run.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
            if (checkOnly) continue;
            // Two ways: the first keeps the folder's own file and sets the
            // copy's aside, the other keeps the copy's and sets the folder's
            // aside. Each is followed, from the same state, and leads to a
            // run that ends done with every file of the workshop kept.
            ASSERT_EQ(adviceWays(run.failed), 2u) << run.failed;
            removeAll(tmp / "state");
            ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "srv", tmp / "state"));
            const std::string aside = tmp / "srv/Kavelto-da-controllare";
            const struct {
                const char* kept;      // the Clienti.pro the folder ends with
                std::string setAside;  // where the other one is kept
            } ways[] = {{"the workshop's customers", aside + "/archivi.pronti/Clienti.pro"},
                        {"other customers", aside + "/Clienti.pro"}};
            for (size_t way = 0; way < 2; ++way) {
                SCOPED_TRACE("the advice's way " + std::to_string(way + 1) + " followed");
                removeAll(tmp / "srv");
                ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "state", tmp / "srv"));
                ASSERT_EQ(contents(tmp / "srv"), before);
                ASSERT_TRUE(followCommands(run.failed, way));
                const InstallRun next = installHere(w.request(dst), 0, 0);
                EXPECT_EQ(next.rc, 0) << next.failed;
                EXPECT_EQ(readText(dst + "/2026.lav"), "work cards of 2026");
                EXPECT_EQ(readText(dst + "/Clienti.pro"), ways[way].kept);
                EXPECT_EQ(readText(ways[way].setAside), way == 0 ? "other customers" : "the workshop's customers");
                EXPECT_EQ(readText(dst + "/Kavelto.ini"), "the workshop's settings");
                EXPECT_EQ(readText(dst + "/unins000.dll"), "the workshop's new password");
                EXPECT_EQ(readText(dst + "/Documenti_Allegati/c.pdf"), "the workshop's attachment");
                EXPECT_EQ(readText(dst + "/kavelto"), "new program");
                EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
            }
            removeAll(tmp / "state");
            removeAll(aside);
        }
    }

    // A whole copy left on a disk that takes it, then met on one that does not.
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(dst);
    const struct {
        const char* what;
        const char* cutAt;
        const char* state;
    } cases[] = {
        {"cut once the copy is whole", "copy whole", "Nulla è stato spostato."},
        {"cut after the first moves", "moved Clienti.pro",
         "Una parte dei file di @ è già nella cartella del programma, spostata da un'installazione interrotta; il "
         "resto è ancora lì."},
    };
    const std::string elsewhere = tmp / "locale/Kavelto";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        Child cut;
        cut.killAt = c.cutAt;
        EXPECT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        const std::string before = contents(tmp / "srv");
        const InstallRun run = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks);
        EXPECT_EQ(run.rc, 1);
        std::string state = c.state;
        if (state.find('@') != std::string::npos) state.replace(state.find('@'), 1, copy);
        EXPECT_NE(run.failed.find(state), std::string::npos) << run.failed;
        EXPECT_NE(run.failed.find(noRun), std::string::npos) << run.failed;
        EXPECT_EQ(run.failed.find(promise), std::string::npos) << run.failed;
        EXPECT_NE(run.failed.find("  mkdir -- ~/Kavelto-locale\n  cp -a -T -- '" + dst + "' ~/Kavelto-locale\n"),
                  std::string::npos)
            << run.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        // As the message says: the whole folder copied to a disk that takes
        // it, the next run there completes the move.
        removeAll(tmp / "locale");
        ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "locale"));
        ASSERT_EQ(std::system(("cp -a '" + dst + "' '" + elsewhere + "'").c_str()), 0);
        const InstallRun there = installHere(w.request(elsewhere), 0, 0);
        EXPECT_EQ(there.rc, 0) << there.failed;
        EXPECT_EQ(contents(elsewhere), done);
    }
    removeAll(tmp / "locale");

    // An update refused on such a disk says to take the whole folder along.
    ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
    const InstallRun refused = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks);
    EXPECT_EQ(refused.rc, 1);
    EXPECT_NE(flat(refused.failed).find("copiare tutta la cartella del programma " + dst +
                                        ", con tutto quello che contiene (archivi, impostazioni, allegati e "
                                        "cartelle nascoste)"),
              std::string::npos)
        << refused.failed;
    EXPECT_NE(refused.failed.find("Una cartella nuova e vuota non basta"), std::string::npos) << refused.failed;
}

// On a disk that takes no file into the program folder, the advice copies the
// whole folder to a disk of this computer, into a folder its first command
// makes. Typed a second time, the commands stop at that first one, which fails
// where the folder is: the copy, which the workshop may have used since, is
// left as it is (cp would copy the program folder into it, or over it).
TEST_F(InstallFaultsTest, TheCopyToALocalDiskIsMadeOnce) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
    const InstallRun refused = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks);
    ASSERT_EQ(refused.rc, 1);
    const std::vector<std::string> commands = adviceCommands(refused.failed);
    ASSERT_EQ(commands,
              (std::vector<std::string>{"mkdir -- ~/Kavelto-locale",
                                        "cp -a -T -- " + kv::install::shellQuoted(dst) + " ~/Kavelto-locale"}))
        << refused.failed;
    EXPECT_NE(flat(refused.failed).find("eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi"),
              std::string::npos)
        << refused.failed;
    const std::string home = tmp / "casa";
    ASSERT_NO_FATAL_FAILURE(makeFolder(home));
    const std::string copy = home + "/Kavelto-locale";
    // The commands typed one after the other, up to the first that fails: which
    // one it is, or -1.
    const auto type = [&] {
        for (size_t i = 0; i < commands.size(); ++i) {
            const int status = inBash("HOME=" + kv::install::shellQuoted(home) + "; " + commands[i]);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return int(i);
        }
        return -1;
    };
    const std::string folder = contents(dst);
    ASSERT_EQ(type(), -1);
    EXPECT_EQ(contents(copy), folder);
    // The workshop goes on in the copy; the program folder, taken up again
    // meanwhile, changes too.
    ASSERT_NO_FATAL_FAILURE(writeText(copy + "/Clienti.pro", "customers saved in the copy"));
    ASSERT_NO_FATAL_FAILURE(writeText(dst + "/2027.lav", "work cards saved in the program folder"));
    const std::string used = contents(copy);
    EXPECT_EQ(type(), 0);
    EXPECT_EQ(contents(copy), used);
}

// The check before the build (--controlla) of an existing folder tries the
// disk when an update would bring files into it: on a disk that can take
// none, it refuses at once, as the update would after the build; elsewhere,
// and where nothing is to come in, it takes the folder. It leaves the folder
// as it was, whichever call fails or cuts it off.
TEST_F(InstallFaultsTest, TheCheckBeforeTheBuildTriesTheDisk) {
    const std::vector<Kind> all = kinds();
    const kv::install::InstallRequest check = w.request(dst, true);
    const std::string cause = kv::install::causeOf(kv::install::kNoMoveWithoutReplace);
    for (const Disk disk : kDisks)
        for (const Kind* kind : {&all[1], &all[2]}) {
            SCOPED_TRACE(std::string(kind->what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            const std::string before = contents(tmp / "srv");
            const InstallRun checked = installHere(check, 0, 0, disk);
            const InstallRun update = installHere(w.request(dst), 0, 0, disk);
            EXPECT_EQ(checked.rc, update.rc) << checked.failed << update.failed;
            EXPECT_EQ(checked.failed.find(cause) != std::string::npos, disk == Disk::WithoutRenameFlagsOrLinks)
                << checked.failed;
            if (checked.rc != 0) EXPECT_NE(checked.failed.find("cp -a"), std::string::npos) << checked.failed;
            ASSERT_NO_FATAL_FAILURE(fresh(*kind));
            EXPECT_EQ(installHere(check, 0, 0, disk).rc, checked.rc);
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    // A folder that has all it needs takes an update of its program files on
    // any disk, and its check says so.
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    EXPECT_EQ(installHere(check, 0, 0, Disk::WithoutRenameFlagsOrLinks).rc, 0);
    EXPECT_EQ(installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks).rc, 0);

    // Every call failing in turn, and a cut before each: the folder is left as
    // it was (a trial folder left by a cut goes with the next check).
    Cutter cutter(check);
    for (const Disk disk : kDisks) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        const std::string before = contents(tmp / "srv");
        const InstallRun whole = installHere(check, 0, 0, disk);
        for (long n = 1;; ++n) {
            const InstallRun run = installHere(check, n, EIO, disk);
            SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
            if (run.failedCall.empty()) break;
            // Named with its cause, or refused as without it, and what it
            // could not remove said.
            if (run.rc != 0 && run.failed != whole.failed)
                EXPECT_NE(run.failed.find(kv::install::causeOf(EIO)), std::string::npos) << run.failed;
            if (contents(tmp / "srv") != before)
                EXPECT_NE(run.failed.find("che questa installazione aveva preparato e non è riuscita a eliminare"),
                          std::string::npos)
                    << run.failed;
            const InstallRun next = installHere(check, 0, 0, disk);
            EXPECT_EQ(next.rc, whole.rc) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
        for (long cut = 1;; ++cut) {
            SCOPED_TRACE("cut before call " + std::to_string(cut));
            if (!cutter.cut(cut, disk)) break;
            const InstallRun next = installHere(check, 0, 0, disk);
            EXPECT_EQ(next.rc, whole.rc) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    }
}

// A program folder renamed or moved while the install works in it (or another
// folder put at its name) holds the new program, but the folder its path names
// does not: the install says so, and does not end done, so that no program is
// started from the path.
TEST_F(InstallFaultsTest, AProgramFolderRenamedDuringTheInstallIsNotTakenForInPlace) {
    const std::vector<Kind> all = kinds();
    const std::string away = tmp / "srv/Kavelto-rinominata";
    const struct {
        const char* what;
        const Kind* kind;
        const char* at;      // the step after which the folder is renamed
        bool another;        // another folder put at its name
    } cases[] = {
        {"an update, renamed", &all[1], "replaced Guida.pdf", false},
        {"an update, renamed and another folder made at its name", &all[1], "replaced Guida.pdf", true},
        {"a new folder, renamed", &all[0], "renamed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*c.kind));
        removeAll(away);
        bool renamed = false;
        kv::install::installStep = [&](const std::string& step) {
            if (step != c.at || renamed) return;
            renamed = ::rename(dst.c_str(), away.c_str()) == 0;
            if (c.another) ASSERT_NO_FATAL_FAILURE(makeFolder(dst));
        };
        const InstallRun run = installHere(w.request(dst), 0, 0);
        kv::install::installStep = nullptr;
        ASSERT_TRUE(renamed);
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.done, "");
        EXPECT_NE(run.failed.find("la cartella " + dst + " è stata rinominata o spostata: ora a quel nome " +
                                  (c.another ? "c'è un'altra cartella" : "non c'è nulla")),
                  std::string::npos)
            << run.failed;
        EXPECT_EQ(readText(away + "/kavelto"), readText(w.build + "/kavelto"));
    }
    removeAll(away);
}

// What the install finds in the program folder, or cannot look at, is told as
// it is: a look that fails is no removal that failed; a file where an earlier
// version left its copy's folder is named with what to do.
TEST_F(InstallFaultsTest, WhatIsFoundOrCannotBeLookedAtIsToldAsItIs) {
    const std::vector<Kind> all = kinds();
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* failing;  // the call ("fstatat .Guida.pdf.vecchio") that fails with EIO; null: none
        std::vector<std::string> said;
    } cases[] = {
        {"a look for what an install cut off left that fails", [] {}, ".Guida.pdf.vecchio",
         {"Impossibile controllare se nella cartella del programma " + dst +
              " è rimasto .Guida.pdf.vecchio da un'installazione interrotta. La cartella del programma è rimasta "
              "come era",
          kv::install::causeOf(EIO)}},
        {"a file where an earlier version left its copy",
         [&] { writeText(dst + "/.archivi.pronti", "someone's notes"); }, nullptr,
         {"al nome " + dst + "/.archivi.pronti", "c'è un file, che nessuna installazione di questo utente vi ha messo",
          "Metterlo da parte, fuori dalla cartella del programma, senza eliminarlo, eseguendo uno dopo l'altro, "
          "fermandosi al primo che dà errore, i comandi\n  mkdir -- "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const std::string before = contents(tmp / "srv");
        kv::install::sys::Faults faults;
        faults.error = EIO;
        const std::string failing = c.failing ? c.failing : "";
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!failing.empty() && std::string(call) == "fstatat" && name == failing)
                faults.failAt = faults.calls + 1;
        };
        std::string failed;
        EXPECT_EQ(installWith(w.request(dst), &faults, &failed), 1);
        EXPECT_EQ(failed.find("Impossibile eliminare"), std::string::npos) << failed;
        for (const std::string& text : c.said) EXPECT_NE(failed.find(text), std::string::npos) << failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
    }
}

// A lock of flock on a folder held by a file that no process has open: the
// folder opened, locked, its descriptor sent through a socket and closed, and
// the message not read yet. So a look into /proc/PID/fdinfo holds the file of
// an install's lock for a moment, on a busy machine long enough for the next
// install to find the lock taken: the file, closed by the install, goes (and
// its lock with it) only once that look lets it go. Released by release(), or
// with the object.
class LockHeldByNoOne {
public:
    explicit LockHeldByNoOne(const std::string& dir) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_) != 0) {
            ADD_FAILURE() << "no socket pair";
            return;
        }
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* passed = CMSG_FIRSTHDR(&message);
        passed->cmsg_level = SOL_SOCKET;
        passed->cmsg_type = SCM_RIGHTS;
        passed->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(passed), &fd, sizeof fd);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::sendmsg(sockets_[0], &message, 0) != 1)
            ADD_FAILURE() << "the lock of " << dir << " could not be taken and handed on: " << std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
    ~LockHeldByNoOne() { release(); }
    LockHeldByNoOne(const LockHeldByNoOne&) = delete;
    LockHeldByNoOne& operator=(const LockHeldByNoOne&) = delete;

    // The message read, and the descriptor it brings closed: the lock goes.
    void release() {
        if (sockets_[0] < 0) return;
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(sockets_[1], &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT) == 1)
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                    int fd = -1;
                    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
                    ::close(fd);
                }
        ::close(sockets_[0]);
        ::close(sockets_[1]);
        sockets_[0] = sockets_[1] = -1;
    }

private:
    int sockets_[2] = {-1, -1};
};

// A signal that cuts a call short once (as a terminal's resize, a child that
// ends, a timer of another library may) is no failure: the call is asked again,
// and the install ends as one without the signal, on every kind of disk,
// whichever call it cut. A call is known by what it is (its name, the name it
// is about, and how many such calls of the install's own course came before
// it), never by its number in another run. A wait for the folder's lock does
// not belong to that course: it comes where another process holds the lock, and
// looks into every process of the machine for the holder (thousands of calls,
// as many as the processes there). On a busy machine a look into
// /proc/PID/fdinfo by any other process (an install's search for the holder of
// its own lock) can hold the file of an install's lock a moment past that
// install's end, and the next install waits: the run whose calls this test
// records meets such a wait here, every time. Counted by number, the calls
// after a wait came thousands later in that run than in the others, and the
// cuts fell on other calls, some of which a signal cannot cut short (a look-up
// of a user): the test failed for what it does not test. Each run says that the
// very call was cut.
TEST_F(InstallFaultsTest, ACallCutShortOnceByASignalIsAskedAgain) {
    // What a call is, as any run tells it: a sync is about a descriptor's
    // number, and so is a look through /proc/self/fd, numbers that the files
    // open meanwhile choose.
    const auto callOf = [](const char* call, const char* name) {
        const std::string about = name;
        return std::string(call) +
               (std::string(call) == "fsync" || about.compare(0, 6, "/proc/") == 0 ? "" : " " + about);
    };
    // Whether a call is of the install's own course: none from the first try
    // of the folder's lock (itself one) to its taking.
    bool waiting = false;
    kv::install::installStep = [&](const std::string& step) {
        if (step == "locked") waiting = false;
    };
    struct StepsUnwatched {
        ~StepsUnwatched() { kv::install::installStep = nullptr; }
    } unwatched;
    const auto ownCourse = [&](const char* call) {
        if (waiting) return false;
        waiting = std::string(call) == "flock";
        return true;
    };
    for (const Disk disk : kDisks)
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + ", on " + diskName(disk));
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
            const std::string done = contents(tmp / "srv");
            // Its calls, in a run that finds the lock held a moment, let go
            // once the install has looked for who holds it: it ends the same.
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            std::vector<std::string> calls;
            int tries = 0;
            {
                LockHeldByNoOne held(tmp / "srv");
                waiting = false;
                kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                    if (std::string(call) == "flock" && ++tries == 2) held.release();
                    if (ownCourse(call)) calls.push_back(callOf(call, name));
                };
                const InstallRun waited = installHere(w.request(dst), 0, 0, disk);
                kv::install::sys::beforeCall = nullptr;
                ASSERT_EQ(tries, 2) << "the lock was not found held, or not taken once let go";
                ASSERT_EQ(waited.rc, whole.rc) << waited.failed;
                ASSERT_EQ(waited.failed, whole.failed);
                ASSERT_EQ(contents(tmp / "srv"), done);
            }
            long tried = 0;
            std::map<std::string, long> seen;  // how many of each call came so far
            for (const std::string& call : calls) {
                const long nth = ++seen[call];
                if (!kvtest::signalsCanCutShort(call.substr(0, call.find(' ')))) continue;
                ++tried;
                ASSERT_NO_FATAL_FAILURE(fresh(kind));
                // The call is cut where it comes: the seam counts it next.
                long met = 0;
                bool cut = false;
                waiting = false;
                kv::install::sys::beforeCall = [&](const char* c, const char* name) {
                    if (!ownCourse(c) || cut || callOf(c, name) != call || ++met != nth) return;
                    cut = true;
                    kv::install::sys::faults->failAt = kv::install::sys::faults->calls + 1;
                };
                const InstallRun run = installHere(w.request(dst), 0, EINTR, disk);
                kv::install::sys::beforeCall = nullptr;
                SCOPED_TRACE(call + " (" + std::to_string(nth) + " of its kind) cut short once");
                EXPECT_TRUE(cut) << "the install never made that call";
                EXPECT_NE(run.failedCall, "");
                EXPECT_EQ(run.rc, whole.rc) << run.failed;
                EXPECT_EQ(run.failed, whole.failed);
                EXPECT_EQ(run.warned, "");
                EXPECT_EQ(contents(tmp / "srv"), done);
                if (HasFailure()) return;
            }
            EXPECT_GT(tried, 20);
        }
}

// A disk without rename flags: a whole copy cut off while it was moved in by
// links and unlinks leaves a file under both its names. The next install, on
// either kind of disk, ends the move, never asks the user to choose between
// one file and itself, and leaves nothing temporary.
TEST_F(InstallFaultsTest, AMoveCutBetweenItsLinkAndItsUnlinkIsEnded) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    Cutter cutter(w.request(dst));
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(tmp / "srv");
    // The call after the link of Clienti.pro into the folder: the unlink of
    // its name in the copy.
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    long linked = 0;
    {
        kv::install::sys::Faults faults = planOn(Disk::WithoutRenameFlags);
        kv::install::sys::faults = &faults;
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!linked && std::string(call) == "linkat" && std::string(name) == "Clienti.pro")
                linked = faults.calls + 2;
        };
        kv::install::InstallTalk talk;
        talk.say = talk.fail = talk.warn = talk.done = [](const std::string&) {};
        kv::install::install(w.request(dst), talk);
        kv::install::sys::beforeCall = nullptr;
        kv::install::sys::faults = nullptr;
    }
    ASSERT_GT(linked, 0);
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_TRUE(cutter.cut(linked, Disk::WithoutRenameFlags));
    struct stat a {}, b {};
    ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &a), 0);
    ASSERT_EQ(::stat((dst + "/.archivi.copia/Clienti.pro").c_str(), &b), 0);
    ASSERT_EQ(a.st_ino, b.st_ino) << "not cut between the link and the unlink";
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        if (disk == Disk::WithoutRenameFlags) {
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            ASSERT_TRUE(cutter.cut(linked, Disk::WithoutRenameFlags));
        }
        const InstallRun next = installHere(w.request(dst), 0, 0, disk);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), done);
    }
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// A disk whose rename neither refuses to replace nor swaps (EINVAL, as some
// network disks answer): every kind of install ends as on any other disk.
TEST_F(InstallFaultsTest, ADiskWithoutRenameFlagsGivesTheSameInstall) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        const InstallRun whole = installHere(w.request(dst), 0, 0);
        const std::string done = contents(tmp / "srv");
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        kv::install::InstallTalk talk;
        std::string failed;
        talk.say = [](const std::string&) {};
        talk.fail = [&](const std::string& text) { failed += text; };
        kv::install::sys::Faults faults;
        faults.every = "renameat2";
        faults.error = EINVAL;
        kv::install::sys::faults = &faults;
        const int rc = kv::install::install(w.request(dst), talk);
        kv::install::sys::faults = nullptr;
        EXPECT_EQ(rc, whole.rc) << failed;
        if (whole.rc == 0) EXPECT_NE(faults.failed, "");  // a refused install renames nothing
        EXPECT_EQ(contents(tmp / "srv"), done);
    }
}

// A folder the check must refuse stays refused whatever call fails: a failure
// is never taken for "nobody else can write it" or "it is not inside the build
// folder". Each call of the check is made to fail in turn.
TEST_F(InstallFaultsTest, AFolderTheCheckRefusesIsNeverTakenWhenACallFails) {
    struct Row {
        const char* what;
        std::string folder;
        std::function<void()> make;
        bool rootOnly;
    };
    const std::vector<Row> rows = {
        {"inside the build folder", w.build + "/officina", [] {}, false},
        {"inside the source folder", w.clone + "/officina", [] {}, false},
        // Written by its group, which holds another user (nobody, whose own
        // group it is).
        {"in a folder that other users of its group can write", tmp / "gruppo/Kavelto",
         [this] {
             makeFolder(tmp / "gruppo", 0775);
             ASSERT_EQ(::chown((tmp / "gruppo").c_str(), 0, kNobody), 0);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && !root()) {
            std::cout << "Not root: a folder of a group holding another user cannot be made: " << row.what
                      << " left out\n";
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(row.make());
        const kv::install::InstallRequest request = w.request(row.folder, true);
        const InstallRun plain = installHere(request, 0, 0);
        ASSERT_EQ(plain.rc, 1);
        const std::string before = contents(tmp.path());
        for (long n = 1;; ++n) {
            const InstallRun run = installHere(request, n, EIO);
            SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
            EXPECT_EQ(run.rc, 1) << "taken: " << run.failed;
            if (run.failedCall.empty()) break;
            EXPECT_NE(run.failed, "");
        }
        EXPECT_EQ(contents(tmp.path()), before);
    }
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// The questions the installer's start asks: the folder the command runs in,
// and the source folder the build folder's cache names. A failure is named,
// never taken for "/" or for no cache; what is no file at the cache's place is
// named without being opened in a way that could wait.
TEST(InstallStartTest, AFolderOrACacheThatCannotBeReadIsAnError) {
    kv::install::sys::Faults faults;
    faults.every = "getcwd";
    faults.error = EIO;
    kv::install::sys::faults = &faults;
    int error = 0;
    const std::string relative = kv::install::absolutePath("officina", &error);
    kv::install::sys::faults = nullptr;
    EXPECT_EQ(relative, "");
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(kv::install::absolutePath("/srv/officina", &error), "/srv/officina");
    EXPECT_EQ(error, 0);

    TempFolder tmp;
    const std::string build = tmp / "build";
    makeFolder(build);
    std::string refusal;
    EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "");  // none: no cache there
    EXPECT_EQ(refusal, "");
    writeText(build + "/CMakeCache.txt", "X:STRING=1\nCMAKE_HOME_DIRECTORY:INTERNAL=/src/kavelto\nY:BOOL=ON\n");
    EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "/src/kavelto");
    EXPECT_EQ(refusal, "");
    for (const char* call : {"open", "fstat", "read"}) {
        SCOPED_TRACE(call);
        faults = {};
        faults.every = call;
        faults.error = EIO;
        kv::install::sys::faults = &faults;
        EXPECT_EQ(kv::install::sourceOfBuild(build, &refusal), "");
        kv::install::sys::faults = nullptr;
        EXPECT_EQ(refusal, "Impossibile leggere " + build +
                               "/CMakeCache.txt, che indica la cartella dei sorgenti da cui è stato compilato il "
                               "programma.\nCausa: errore di lettura o scrittura del disco.");
    }
    // A pipe no one writes: read as it opens, the answer would never come.
    removeAll(build + "/CMakeCache.txt");
    ASSERT_EQ(::mkfifo((build + "/CMakeCache.txt").c_str(), 0644), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(kvtest::kHangSeconds);  // a read that waits ends the child, and the test fails
        std::string said;
        kv::install::sourceOfBuild(build, &said);
        ::_exit(said == "Impossibile leggere " + build +
                            "/CMakeCache.txt, che indica la cartella dei sorgenti da cui è stato compilato il "
                            "programma: al suo posto c'è un canale di comunicazione (FIFO)."
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// Each error the system gives is told by its own cause, in Italian: a disk
// gone read-only is no missing permission, a full disk no read error. Too
// many open files says what to do.
TEST(InstallWordsTest, EachErrorIsToldByItsCause) {
    const struct {
        int error;
        const char* cause;
    } rows[] = {
        {ENOSPC, "il disco è pieno"},
        {EDQUOT, "è esaurito lo spazio su disco concesso all'utente"},
        {EACCES, "permesso negato: l'utente non può scrivere o leggere una cartella o un file"},
        {EPERM, "permesso negato: l'utente non può scrivere o leggere una cartella o un file"},
        {EROFS, "il disco è in sola lettura"},
        {ENOTDIR, "al posto di una cartella c'è un file"},
        {EISDIR, "al posto di un file c'è una cartella"},
        {ENOTEMPTY, "una cartella da sostituire non è vuota"},
        {EEXIST, "esiste già un file con lo stesso nome"},
        {ENOENT, "un file o una cartella non esiste (un disco tolto?)"},
        {EIO, "errore di lettura o scrittura del disco"},
        {ELOOP, "i collegamenti del percorso rimandano l'uno all'altro senza fine"},
        {ENAMETOOLONG, "un nome di file o di cartella è troppo lungo"},
        {EXDEV, "i file stanno su due dischi diversi"},
        {ENOMEM, "la memoria del computer è esaurita"},
        {EINTR, "la richiesta al sistema viene interrotta di continuo da un segnale (un altro programma manda segnali "
                "a questo senza sosta)"},
        {ENFILE, "il sistema ha aperto tutti i file che può tenere aperti insieme, per tutti i programmi: chiudere "
                 "qualche programma e avviare di nuovo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::strerror(row.error));
        EXPECT_EQ(kv::install::causeOf(row.error), row.cause);
    }
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const std::string many = kv::install::causeOf(EMFILE);
    EXPECT_NE(many.find("il comando ha aperto tutti i file che il sistema gli concede (il limite impostato con ulimit "
                        "-n, ora di " +
                        std::to_string(limit.rlim_cur) + " file). Aprire un nuovo terminale e avviare di nuovo"),
              std::string::npos)
        << many;
    EXPECT_NE(many.find("chiedergli di alzarlo"), std::string::npos) << many;
}

// A refusal of the system that the permission bits do not explain (a network
// disk, a security module) is told as the system's, with no chmod that would
// change nothing: for each folder the check asks about.
TEST(FolderCheckRefusalTest, ARefusalThePermissionsDoNotExplainIsTheSystems) {
    TempFolder tmp;
    makeFolder(tmp / "srv/Kavelto");
    makeFolder(tmp / "vuota");
    const struct {
        const char* what;
        std::string folder;
        std::string call;  // the call that is refused
        std::string name;  // about this name (any, when empty)
        std::string said;
    } rows[] = {
        {"an existing folder", tmp / "srv/Kavelto", "faccessat", "",
         "Impossibile scrivere nella cartella del programma " + tmp / "srv/Kavelto" + ": il sistema nega all'utente "},
        {"a folder to be made", tmp / "vuota/a/Kavelto", "faccessat", "",
         "Impossibile creare la cartella del programma " + tmp / "vuota/a/Kavelto" +
             ": il sistema nega all'utente "},
        {"a folder on the path", tmp / "srv/Kavelto", "openat", "Kavelto",
         "Impossibile raggiungere la cartella del programma " + tmp / "srv/Kavelto" + ": il sistema nega all'utente "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        kv::install::sys::Faults faults;
        faults.error = EACCES;
        kv::install::sys::faults = &faults;
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (call == row.call && (row.name.empty() || name == row.name)) faults.failAt = faults.calls + 1;
        };
        const kv::install::FolderCheck check = kv::install::checkProgramFolder(row.folder);
        kv::install::sys::beforeCall = nullptr;
        kv::install::sys::faults = nullptr;
        EXPECT_NE(check.refusal.find(row.said), std::string::npos) << check.refusal;
        EXPECT_NE(check.refusal.find("anche se i permessi della cartella lo consentirebbero"), std::string::npos)
            << check.refusal;
        EXPECT_NE(check.refusal.find("chmod non serve"), std::string::npos) << check.refusal;
        EXPECT_EQ(check.refusal.find("chmod u+"), std::string::npos) << check.refusal;
        EXPECT_EQ(check.refusal.find("sudo chmod"), std::string::npos) << check.refusal;
    }
}

}  // namespace
}  // namespace kvinstall

namespace kvinstall {
namespace {

// The calls an install makes, each with the name it is about ("unlinkat
// Clienti.pro"), in a run of `request` with no fault.
std::vector<std::string> namedCalls(const kv::install::InstallRequest& request) {
    std::vector<std::string> calls;
    kv::install::sys::Faults counted;
    kv::install::sys::beforeCall = [&](const char* call, const char* name) {
        calls.push_back(std::string(call) + " " + name);
    };
    std::string ignored;
    installWith(request, &counted, &ignored);
    return calls;
}

// The removal looks at a file of what an install cut off left once more on
// what it opened, and once more just before its unlink. A file whose bytes are
// written in place, at its size, and whose time of last write is set back (as
// a program that keeps a file's dates does), between the comparison that found
// it its original's and its unlink, is told by its time of change; a file put
// in its place between the look at it and its opening, another user's that
// holds the original's bytes, is told by its owner, seen on what was opened.
// Either stays, with what it holds, named, and the install ends refused: in a
// copy left in a folder without archives, and in a new folder left prepared
// beside its place.
TEST_F(InstallFaultsTest, AFileRewrittenWithItsDateSetBackOrSwappedForAnotherUsersStays) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> places = leftPlaces(all);
    const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
    const std::string original = readText(w.build + "/Clienti.pro");
    struct Row {
        const char* what;
        bool atOpen;  // just before the removal opens the file it compares; else just before its last look
        std::function<void(const std::string& file)> act;
        std::string left;  // what the file holds after it
        const char* said;  // what the refusal says of the file
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"bytes written in place at its size, its time of last write set back", false,
         [&](const std::string& file) {
             struct stat before {};
             ASSERT_EQ(::stat(file.c_str(), &before), 0);
             // The system's clock is let pass the file's time of change, so
             // that the write gives it another.
             for (struct timespec now {};;) {
                 ASSERT_EQ(::clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
                 if (now.tv_sec > before.st_ctim.tv_sec ||
                     (now.tv_sec == before.st_ctim.tv_sec && now.tv_nsec > before.st_ctim.tv_nsec))
                     break;
                 ::usleep(1000);
             }
             const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(::pwrite(fd, "C", 1, 0), 1);
             ::close(fd);
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
             struct stat after {};
             ASSERT_EQ(::stat(file.c_str(), &after), 0);
             ASSERT_EQ(after.st_size, before.st_size);
             ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
             ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
             ASSERT_NE(after.st_ctim.tv_sec * 1000000000LL + after.st_ctim.tv_nsec,
                       before.st_ctim.tv_sec * 1000000000LL + before.st_ctim.tv_nsec);
         },
         "C" + original.substr(1), " è cambiato mentre veniva controllato"},
        {"another user's file of the original's bytes put in its place", true,
         [&](const std::string& file) {
             const std::string swapped = tmp / "scambiato";
             ASSERT_NO_FATAL_FAILURE(writeText(swapped, original));
             ASSERT_NO_FATAL_FAILURE(giveTo(swapped, kNobody, kNobody));
             ASSERT_EQ(::rename(swapped.c_str(), file.c_str()), 0);
         },
         original, " appartiene all'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const LeftPlace& place : places)
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(place.what) + ", " + row.what);
            if (notRun.leftOut(row.needsRoot, row.what)) continue;
            const std::string file = place.copy + "/Clienti.pro";
            const auto leave = [&] {
                removeAll(place.copy);
                ASSERT_NO_FATAL_FAILURE(fresh(*place.kind));
                Child cut;
                cut.killAt = "verified";
                ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
            };
            // Where the removal of the file is, in a run without the act: its
            // unlink, the last look just before it, and its opening after the
            // look before the comparison; each known by how many such calls
            // came before it (none of which a wait for the folder's lock makes).
            ASSERT_NO_FATAL_FAILURE(leave());
            const std::vector<std::string> calls = namedCalls(w.request(dst));
            const auto unlinked = std::find(calls.begin(), calls.end(), "unlinkat Clienti.pro");
            ASSERT_NE(unlinked, calls.end());
            const size_t unlink = size_t(unlinked - calls.begin());
            ASSERT_EQ(calls[unlink - 1], "fstatat Clienti.pro");
            size_t opened = 0;
            for (size_t i = unlink - 1; i > 1 && !opened; --i)
                if (calls[i - 1] == "openat Clienti.pro" && calls[i - 2] == "fstatat Clienti.pro") opened = i - 1;
            ASSERT_GT(opened, 0u);
            const size_t at = row.atOpen ? opened : unlink - 1;
            const std::string call = calls[at];
            const long nth = long(std::count(calls.begin(), calls.begin() + long(at) + 1, call));

            ASSERT_NO_FATAL_FAILURE(leave());
            kv::install::sys::Faults faults;
            bool acted = false;
            long met = 0;
            kv::install::sys::beforeCall = [&](const char* c, const char* name) {
                if (acted || std::string(c) + " " + name != call || ++met != nth) return;
                acted = true;
                row.act(file);
            };
            std::string failed;
            EXPECT_NE(installWith(w.request(dst), &faults, &failed), 0);
            ASSERT_TRUE(acted);
            EXPECT_EQ(readText(file), row.left);
            EXPECT_NE(failed.find(file + row.said), std::string::npos) << failed;
        }
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// What stands at the top of a program folder at the name of a new folder's
// list (".copia-completa", which comes in with the folder when an install is
// cut off just after giving it its name) and is not that list, this user's
// file that reads as a whole list, is no record of an install's: a file that
// is no whole list, a link (to a whole list), a folder, another user's file
// (that reads as a whole list). Each is named and left, by the install and by
// the check before the build alike, and nothing is removed; set aside as the
// advice says, the next run ends done, what was set aside kept. The list
// itself goes with the install; the check leaves it.
TEST_F(InstallFaultsTest, WhatStandsAtANewFoldersListNameAndIsNotItsListIsNamedAndLeft) {
    const std::vector<Kind> all = kinds();
    const std::string list = dst + "/.copia-completa";
    const std::string elsewhere = tmp / "altrove";
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    const std::string state = tmp / "state";
    // A first install cut once the new folder has its name: its list is in it.
    ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
    Child cut;
    cut.killAt = "renamed";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    const std::string whole = readText(list);
    ASSERT_NE(whole, "<missing>");
    removeAll(state);
    ASSERT_NO_FATAL_FAILURE(copyAsItIs(tmp / "srv", state));
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    struct Row {
        const char* what;
        std::function<void()> make;  // what stands at the list's name, made from the list
        const char* said;            // what it is, as the refusal says; null: the list, which goes
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"the list the folder came with", [] {}, nullptr},
        {"a user's file that is no list",
         [&] {
             removeAll(list);
             writeText(list, "a user's notes");
         },
         "un file"},
        {"the list cut short", [&] { writeText(list, whole.substr(0, whole.size() / 2)); }, "un file"},
        {"a link to a whole list",
         [&] {
             writeText(elsewhere + "/elenco", whole);
             removeAll(list);
             makeLink(elsewhere + "/elenco", list);
         },
         "un collegamento"},
        {"a folder",
         [&] {
             removeAll(list);
             writeText(list + "/appunti.txt", "a user's notes");
         },
         "una cartella"},
        {"another user's file that reads as a whole list", [&] { giveTo(list, kNobody, kNobody); },
         "un file dell'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(tmp / "srv");
        removeAll(elsewhere);
        ASSERT_NO_FATAL_FAILURE(copyAsItIs(state, tmp / "srv"));
        ASSERT_NO_FATAL_FAILURE(row.make());
        struct stat there {};
        ASSERT_EQ(::lstat(list.c_str(), &there), 0);
        const std::string held = S_ISREG(there.st_mode) ? readText(list) : listing(list);
        const std::string before = contents(tmp / "srv") + contents(elsewhere);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before) << "the check changed something";
        const InstallRun run = installHere(w.request(dst), 0, 0);
        if (!row.said) {
            EXPECT_EQ(checked.rc, 0) << checked.failed;
            EXPECT_EQ(run.rc, 0) << run.failed;
            EXPECT_EQ(readText(list), "<missing>");
            continue;
        }
        const std::string cause = "Causa: al nome " + list +
                                  ", dove l'installazione tiene l'elenco di ciò che ha preparato per una nuova "
                                  "cartella del programma, c'è " +
                                  row.said;
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(checked.failed.find(cause), std::string::npos) << checked.failed;
        EXPECT_NE(run.failed.find(cause), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(elsewhere), before) << run.failed;
        // Set aside as told, it is kept, the same kind and owner, holding
        // the same; the next run ends done.
        ASSERT_TRUE(followCommands(run.failed));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(list), "<missing>");
        const std::string setAside = aside + "/copia-completa";
        struct stat kept {};
        ASSERT_EQ(::lstat(setAside.c_str(), &kept), 0) << listing(aside);
        EXPECT_EQ(kept.st_mode, there.st_mode);
        EXPECT_EQ(kept.st_uid, there.st_uid);
        EXPECT_EQ(S_ISREG(kept.st_mode) ? readText(setAside) : listing(setAside), held);
        for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        removeAll(aside);
    }
    removeAll(state);
    removeAll(elsewhere);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

// A new folder prepared beside its place is whole by its list, and the next
// run finishes it: so the list must never be on the disk before what it names.
// Every file and folder of the prepared folder, and the folder itself, is
// synced before the list is made; the list is synced before it takes its name,
// and the folder after that, before it takes the program folder's name.
TEST_F(InstallFaultsTest, TheListOfANewFolderIsOnTheDiskAfterWhatItNames) {
    const std::vector<Kind> all = kinds();
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const std::string writing = ".copia-completa.nuova";
    const auto isMove = [](const CallLog::Call& c) {
        return c.call == "renameat2" || c.call == "renameat" || c.call == "linkat";
    };
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        CallLog log;
        log.start();
        const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
        CallLog::stop();
        ASSERT_EQ(whole.rc, 0) << whole.failed;
        // What the prepared folder held: what the program folder holds now.
        std::vector<std::string> held = {stage};
        std::istringstream lines(listing(dst));
        for (std::string line; std::getline(lines, line);) held.push_back(stage + "/" + line.substr(2));
        ASSERT_GT(held.size(), 10u);
        const size_t listMade =
            log.find(0, [&](const CallLog::Call& c) { return c.call == "openat" && c.name == writing; });
        ASSERT_LT(listMade, log.calls.size());
        for (const std::string& path : held)
            EXPECT_LT(log.find(0, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == path; }),
                      listMade)
                << path << " is not synced before the list is made";
        const size_t listSynced = log.find(listMade, [&](const CallLog::Call& c) {
            return c.call == "fsync" && c.name == stage + "/" + writing;
        });
        ASSERT_LT(listSynced, log.calls.size());
        // Its naming: a rename, or on a disk without rename flags a link and
        // the unlink of its writing name.
        size_t listNamed = log.find(listSynced, [&](const CallLog::Call& c) { return isMove(c) && c.name == writing; });
        ASSERT_LT(listNamed, log.calls.size());
        for (size_t i = listNamed + 1; i < log.calls.size() && (log.calls[i].name == writing || !isMove(log.calls[i]));
             ++i)
            if (log.calls[i].name == writing) listNamed = i;
        const size_t folderNamed =
            log.find(listNamed + 1, [&](const CallLog::Call& c) { return isMove(c) && c.name == ".Kavelto.nuova"; });
        ASSERT_LT(folderNamed, log.calls.size());
        EXPECT_LT(log.find(listNamed, [&](const CallLog::Call& c) { return c.call == "fsync" && c.name == stage; }),
                  folderNamed)
            << "the folder takes its name before the list's name in it is synced";
    }
}

// A new folder prepared beside its place is finished as whole only where it
// holds what its list names, all of it this user's, and nothing more. A first
// install cut once its folder was whole, then one change: a file of its list
// taken out, a file added, a file given to another user, its list made
// something that cannot be read as whole. The folder is not finished as whole,
// nor said whole by the check before the build; the install ends done, or
// refused, and its advice followed as printed, the next run ends done with
// every earlier file of the build folder in the program folder, and nothing of
// another user's in it.
TEST_F(InstallFaultsTest, APreparedFolderChangedOnceWholeIsNotFinishedAsWhole) {
    const std::vector<Kind> all = kinds();
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const std::string list = stage + "/.copia-completa";
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string whole = "è completa";
    struct Row {
        const char* what;
        std::function<void()> change;
        bool finished = false;       // still whole: finished
        const char* kept = nullptr;  // bytes of a file of the user's, kept in the program folder or set aside
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"nothing changed", [] {}, true},
        {"a file of its list taken out", [&] { removeAll(stage + "/Clienti.pro"); }},
        {"a file of a folder of its list taken out", [&] { removeAll(stage + "/Documenti_Allegati/2026/b.pdf"); }},
        {"a file added", [&] { writeText(stage + "/appunti.txt", "a user's notes"); }, false, "a user's notes"},
        {"a file of its list given to another user", [&] { giveTo(stage + "/Kavelto.ini", kNobody, kNobody); },
         false, nullptr, true},
        {"its list replaced by a folder",
         [&] {
             removeAll(list);
             makeFolder(list);
         }},
        {"its list cut short",
         [&] {
             const std::string text = readText(list);
             writeText(list, text.substr(0, text.size() / 2));
         }},
    };
    RowsNeedingRoot notRun;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (notRun.leftOut(row.needsRoot, row.what)) continue;
        removeAll(aside);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        Child cut;
        cut.killAt = "stage whole";
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NE(readText(list), "<missing>");
        ASSERT_NO_FATAL_FAILURE(row.change());
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.said.find(whole) != std::string::npos, row.finished) << checked.said << checked.failed;
        InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.said.find(whole) != std::string::npos, row.finished) << next.said << next.failed;
        for (int round = 0; next.rc == 1 && round < 3; ++round) {
            ASSERT_TRUE(followCommands(next.failed));
            next = installHere(w.request(dst), 0, 0);
        }
        EXPECT_EQ(next.rc, 0) << next.failed;
        for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        std::string foreign;
        std::istringstream files(listing(dst));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = dst + "/" + line.substr(2);
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) foreign += path + "\n";
        }
        EXPECT_EQ(foreign, "");
        EXPECT_EQ(readText(stage), "<missing>");
        if (row.kept)
            EXPECT_NE((contents(dst) + contents(aside)).find("[" + std::string(row.kept) + "]"), std::string::npos)
                << contents(dst) << contents(aside);
    }
    removeAll(aside);
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

}  // namespace
}  // namespace kvinstall
