// What the program folder saved since the list of what an install brought
// (install/run_series.h): every way a save can look against the list (a later
// time, a new file at the same time, an old time put back on the same file)
// through the one rule, and the installs that read it: a file put back from a
// backup in place, during a series of runs under way, is the workshop's own.
#include "install/run_series.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <signal.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/record_file.h"
#include "install/earlier_plan.h"
#include "install/file_digest.h"
#include "install/file_times.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "registries/fornitori_record.h"
#include "install_support.h"

namespace kvinstall {
namespace {

using kv::install::Entry;
using kv::install::Holdings;

struct timespec at(time_t sec, long nsec) {
    return timespec{sec, nsec};
}

// A file of the folder, as the list names it (number 7, listed at 1000 s)
// and as a save may leave it: each row through the one rule and through the
// plan's, which asks it of every list.
TEST(SavedSince, EachWayASaveCanLookIsTheWorkshopsOwn) {
    const struct timespec listed = at(1000, 500);
    const struct {
        const char* what;
        ino_t number;             // the file's number now
        struct timespec written;  // its time of last write now
        struct timespec changed;  // its time of last change now
        bool saved;
    } rows[] = {
        {"untouched since the install moved it in", 7, at(900, 0), at(1000, 500), false},
        {"moved in before the list's last change", 7, at(900, 0), at(999, 999999999), false},
        {"saved again later, in place", 7, at(1000, 501), at(1000, 501), true},
        {"saved again a second later, in place", 7, at(1001, 0), at(1001, 0), true},
        {"saved anew as a new file, at the very same time", 8, at(1000, 500), at(1000, 500), true},
        {"saved anew as a new file with an older time", 8, at(900, 0), at(999, 0), true},
        {"put back from a backup over the same file, its old time with it", 7, at(900, 0), at(1000, 501), true},
        {"put back from a backup a minute later", 7, at(500, 0), at(1060, 0), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        struct stat now {};
        now.st_mode = S_IFREG | 0600;
        now.st_ino = row.number;
        now.st_mtim = row.written;
        now.st_ctim = row.changed;
        Entry named;
        named.name = "Clienti.pro";
        named.st.st_mode = S_IFREG;
        named.st.st_ino = 7;
        EXPECT_EQ(kv::install::savedSince(-1, now, &named, &listed).yes, row.saved);
        std::vector<Entry> list = {named};
        Holdings h;
        h.lists.push_back(&list);
        h.listed = listed;
        EXPECT_EQ(kv::install::savedSince(h, "Clienti.pro", -1, now).yes, row.saved);
        // A list of the earlier form names no numbers: the time alone tells.
        named.st.st_ino = 0;
        EXPECT_EQ(kv::install::savedSince(-1, now, &named, &listed).yes, kv::install::later(row.changed, listed));
    }
}

// A file the list names with the digest of the bytes the install placed:
// those bytes alone tell the install's file from the workshop's, whatever
// the times say (a later change, as chmod -R makes, or an earlier one);
// another file at the name is the workshop's, as in a list without digests.
// A read that fails is an error, never an answer.
TEST(SavedSince, TheListedBytesTellTheInstallsFileWhateverTheTimes) {
    TempFolder tmp;
    const std::string path = tmp / "Clienti.pro";
    const struct timespec listed = at(1000, 500);
    const struct {
        const char* what;
        std::string bytes;
        bool sameFile;
        struct timespec changed;  // the file's time of last change, as given
        bool saved;
    } rows[] = {
        {"the bytes placed, changed later (its permissions given again)", "customers", true, at(2000, 0), false},
        {"the bytes placed, changed before the list", "customers", true, at(900, 0), false},
        {"other bytes of the same size, changed before the list", "CUSTOMERS", true, at(900, 0), true},
        {"other bytes of the same size, at the list's very time", "CUSTOMERS", true, at(1000, 500), true},
        {"more bytes, changed before the list", "customers and more", true, at(900, 0), true},
        // (A move by a copy places the bytes in a new file.)
        {"the bytes placed, in another file", "customers", false, at(900, 0), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(writeText(path, row.bytes));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat now {};
        ASSERT_EQ(::fstat(fd, &now), 0);
        now.st_ctim = row.changed;
        Entry named;
        named.name = "Clienti.pro";
        named.st.st_mode = S_IFREG;
        named.st.st_size = 9;
        named.st.st_ino = row.sameFile ? now.st_ino : now.st_ino + 1;
        named.digest = kv::install::digestOf("customers");
        const kv::install::Answer saved = kv::install::savedSince(fd, now, &named, &listed);
        EXPECT_EQ(saved.error, 0);
        EXPECT_EQ(saved.yes, row.saved);
        std::vector<Entry> list = {named};
        Holdings h;
        h.lists.push_back(&list);
        h.listed = listed;
        EXPECT_EQ(kv::install::savedSince(h, "Clienti.pro", fd, now).yes, row.saved);
        // Numbers forgotten (the folder copied elsewhere and back): the
        // bytes alone tell.
        named.st.st_ino = 0;
        EXPECT_EQ(kv::install::savedSince(fd, now, &named, &listed).yes, row.bytes != "customers");
        ::close(fd);
    }
    ASSERT_NO_FATAL_FAILURE(writeText(path, "customers"));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat now {};
    ASSERT_EQ(::fstat(fd, &now), 0);
    Entry named;
    named.st.st_mode = S_IFREG;
    named.st.st_size = 9;
    named.digest = kv::install::digestOf("customers");
    kv::install::sys::Faults faults;
    faults.every = "pread";
    faults.error = EIO;
    kv::install::sys::faults = &faults;
    const kv::install::Answer failed = kv::install::savedSince(fd, now, &named, &listed);
    kv::install::sys::faults = nullptr;
    ::close(fd);
    EXPECT_EQ(failed.error, EIO);
}

// The time from which a list counts: the latest change the install made to
// what it names (the list itself, the copy's folder that files were moved
// out of), never the list's write alone.
TEST(SavedSince, AListCountsFromTheInstallsLastChange) {
    struct stat list {};
    list.st_mtim = at(900, 0);
    list.st_ctim = at(1000, 0);
    struct stat copy {};
    copy.st_ctim = at(1005, 0);
    EXPECT_TRUE(kv::install::sameTime(kv::install::listedAt(list, nullptr), at(1000, 0)));
    EXPECT_TRUE(kv::install::sameTime(kv::install::listedAt(list, &copy), at(1005, 0)));
    copy.st_ctim = at(999, 0);
    EXPECT_TRUE(kv::install::sameTime(kv::install::listedAt(list, &copy), at(1000, 0)));
}

// Waits until a change made now gets a later time than the last change of
// `path` had: the system's clock for change times moves in steps, and a save
// in the same step as the install's last move could not be told from it.
void afterTheClockMoves(const std::string& path, const std::string& probe) {
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0) << path;
    const time_t limit = std::time(nullptr) + 30;  // a guard against a hang only
    for (;;) {
        ASSERT_NO_FATAL_FAILURE(writeText(probe, "clock"));
        struct stat now {};
        ASSERT_EQ(::lstat(probe.c_str(), &now), 0);
        if (kv::install::later(now.st_ctim, before.st_ctim)) return;
        ASSERT_LT(std::time(nullptr), limit) << "the clock of change times did not move";
        ::usleep(1000);
    }
}

// Puts `bytes` back over the file at `path`, in place (the same file, as
// cp -p does over an existing one), with the old time of the backup.
void restoredInPlace(const std::string& path, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0) << path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
    ASSERT_EQ(::futimens(fd, old), 0);
    ASSERT_EQ(::close(fd), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "not restored in place";
}

// An update cut off once its files were moved in, before its copy and list
// were removed: the series of runs is under way. The workshop then puts its
// customers back from a backup, in place, with the backup's old time. The
// check and the next run take them as the workshop's own: no refusal, nothing
// set aside, nothing brought over them.
TEST_F(InstallFaultsTest, AFilePutBackInPlaceDuringASeriesIsTheWorkshopsOwn) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    Child cut;
    cut.killAt = "replaced kavelto";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    ASSERT_NE(readText(dst + "/.archivi.copia/.copia-completa"), "<missing>");
    ASSERT_EQ(readText(dst + "/Clienti.pro"), readText(w.build + "/Clienti.pro"));
    ASSERT_NO_FATAL_FAILURE(afterTheClockMoves(dst + "/.archivi.copia", tmp / "clock"));
    ASSERT_NO_FATAL_FAILURE(restoredInPlace(dst + "/Clienti.pro", "customers from the workshop's backup"));
    const InstallRun checked = installHere(w.request(dst, true), 0, 0);
    EXPECT_EQ(checked.rc, 0) << checked.failed;
    const InstallRun next = installHere(w.request(dst), 0, 0);
    EXPECT_EQ(next.rc, 0) << next.failed;
    EXPECT_EQ(next.failed.find("hanno lo stesso nome e un contenuto diverso"), std::string::npos) << next.failed;
    EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers from the workshop's backup");
    EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare"), "<missing>");
    EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
}

// A new folder's install cut off once the folder stood in its place, with
// its list; the workshop saves its customers in place, then gives itself
// the permissions of the whole folder again (chmod -R u+rw), which changes
// the list as it changes the save: the list's change time is no earlier than
// the save's. The save holds other bytes than the install placed, so it is
// the workshop's own, at any size: the check and the next run keep it, set
// nothing aside, and end done.
TEST_F(InstallFaultsTest, ASaveAfterACutIsTheWorkshopsOwnWhateverTheTimesSay) {
    const std::vector<Kind> all = kinds();
    const std::string list = dst + "/.copia-completa";
    const std::string placed = readText(w.build + "/Clienti.pro");
    const struct {
        const char* what;
        std::string saved;
    } rows[] = {
        {"saved at another size", placed + ", and a new customer"},
        {"saved at the same size", std::string(placed.size(), 'c')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[0]));
        Child cut;
        cut.killAt = "renamed";
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NE(readText(list), "<missing>");
        ASSERT_EQ(readText(dst + "/Clienti.pro"), placed);
        ASSERT_NO_FATAL_FAILURE(afterTheClockMoves(list, tmp / "clock"));
        struct stat before {};
        ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &before), 0);
        ASSERT_NO_FATAL_FAILURE(writeText(dst + "/Clienti.pro", row.saved));
        ASSERT_EQ(inBash("chmod -R u+rw " + kv::install::shellQuoted(dst) + " && chmod u+rw " +
                         kv::install::shellQuoted(list)),
                  0);
        struct stat save {};
        struct stat listSt {};
        ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &save), 0);
        ASSERT_EQ(::stat(list.c_str(), &listSt), 0);
        ASSERT_EQ(save.st_ino, before.st_ino) << "not saved in place";
        ASSERT_FALSE(kv::install::later(save.st_ctim, listSt.st_ctim));
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.rc, 0) << checked.failed;
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/Clienti.pro"), row.saved);
        for (const auto& [path, bytes] : earlierIn(w.build))
            if (path != "Clienti.pro") EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare"), "<missing>");
        EXPECT_EQ(listing(dst).find("da-controllare"), std::string::npos) << listing(dst);
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
}

// A folder that holds the program already, whose logo differs from the build
// folder's: the refusal says that nothing was copied into it, never that a
// copy is to be repeated, as of a folder not yet installed.
TEST_F(InstallFaultsTest, ARefusalOverAnInstalledFolderSaysNothingWasCopied) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_NO_FATAL_FAILURE(writeText(dst + "/Logo.bmp", "the workshop's own logo"));
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "the check" : "the install");
        const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
        ASSERT_EQ(run.rc, 1) << run.done;
        EXPECT_NE(run.failed.find("hanno lo stesso nome e un contenuto diverso"), std::string::npos) << run.failed;
        EXPECT_NE(run.failed.find(", che contiene già il programma, non è stato copiato nulla"), std::string::npos)
            << run.failed;
        EXPECT_EQ(run.failed.find("ripete la copia"), std::string::npos) << run.failed;
    }
}

// The runs that end a series by removing a list of what an install brought:
// a new folder's install (the list at its top), the update after a new
// folder's install cut off once the folder stood in its place (the same
// list, which came in with it), an update of a folder without archives (the
// list in its copy). How the folder is made before the run, and the list;
// and every list that stays where none can be marked as ended nor removed:
// the update of a folder without archives also recorded its series at the
// folder's top before it copied anything.
class SeriesEndTest : public InstallFaultsTest {
protected:
    struct ListRow {
        const char* what;
        std::function<void()> make;
        std::string list;
        std::vector<std::string> staying;
    };

    std::vector<ListRow> listRows() {
        all_ = kinds();
        const auto freshAs = [this](size_t k) { return [this, k] { fresh(all_[k]); }; };
        const auto cutOnceInPlace = [this] {
            ASSERT_NO_FATAL_FAILURE(fresh(all_[0]));
            Child cut;
            cut.killAt = "renamed";
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
            ASSERT_NE(readText(dst + "/.copia-completa"), "<missing>");
        };
        const std::string top = dst + "/.copia-completa";
        const std::string inCopy = dst + "/.archivi.copia/.copia-completa";
        return {
            {"a new folder", freshAs(0), top, {top}},
            {"an update after a new folder's install cut off in its place", cutOnceInPlace, top, {top}},
            {"an update of a folder without archives", freshAs(2), inCopy, {inCopy, top}},
        };
    }

private:
    std::vector<Kind> all_;
};

// A run that ended done but could not remove the list of what it brought
// (the new folder's, at its top, removed by that folder's install or by the
// update after an install cut off once the folder stood in its place; an
// update's copy, which then holds its list alone) has ended its series. The
// workshop then deletes its logo and its work cards of 2026, and puts its
// customers back from a backup in place:
// the check and the next run end done, bring nothing back, keep the
// customers, and only remove the list; where that fails again, they leave
// it and say so, and the run after removes it.
TEST_F(SeriesEndTest, ARunThatEndedDoneEndedItsSeriesThoughItsListStayed) {
    for (const ListRow& row : listRows()) {
        SCOPED_TRACE(row.what);
        // The list's removal, known by what it is in the run it fails.
        const std::string unlink = OwnCourse::nameOf("unlinkat", ".copia-completa");
        const auto ended = [&] {
            ASSERT_NO_FATAL_FAILURE(row.make());
            const InstallRun first = installFailing(w.request(dst), unlink, EIO);
            ASSERT_EQ(first.failedCall, "unlinkat .copia-completa") << "the list was never removed";
            ASSERT_EQ(first.rc, 0) << first.failed;
            EXPECT_NE((first.warned + first.failed).find("lo elimina il prossimo avvio"), std::string::npos)
                << first.warned << first.failed;
            ASSERT_NE(readText(row.list), "<missing>");
            ASSERT_EQ(::unlink((dst + "/Logo.bmp").c_str()), 0);
            ASSERT_EQ(::unlink((dst + "/2026.lav").c_str()), 0);
            ASSERT_NO_FATAL_FAILURE(afterTheClockMoves(row.list, tmp / "clock"));
            ASSERT_NO_FATAL_FAILURE(restoredInPlace(dst + "/Clienti.pro", "customers from the workshop's backup"));
        };
        const auto asTheWorkshopLeftIt = [&] {
            EXPECT_EQ(readText(dst + "/Logo.bmp"), "<missing>");
            EXPECT_EQ(readText(dst + "/2026.lav"), "<missing>");
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers from the workshop's backup");
            EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare"), "<missing>");
        };
        ASSERT_NO_FATAL_FAILURE(ended());
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.rc, 0) << checked.failed;
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        asTheWorkshopLeftIt();
        EXPECT_EQ(readText(row.list), "<missing>");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);

        // The list cannot be removed again.
        ASSERT_NO_FATAL_FAILURE(ended());
        const InstallRun kept = installFailing(w.request(dst), unlink, EIO);
        ASSERT_EQ(kept.failedCall, "unlinkat .copia-completa") << "the list was never removed";
        EXPECT_EQ(kept.rc, 0) << kept.failed;
        EXPECT_NE(kept.warned.find("già conclusa"), std::string::npos) << kept.warned;
        asTheWorkshopLeftIt();
        ASSERT_NE(readText(row.list), "<missing>");
        const InstallRun after = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(after.rc, 0) << after.failed;
        asTheWorkshopLeftIt();
        EXPECT_EQ(readText(row.list), "<missing>");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
}

// A run of `request` in which every change of permissions of a list of what
// an install brought, and every removal at a list's name, fails with EIO.
InstallRun listsStaying(const kv::install::InstallRequest& request) {
    kv::install::sys::beforeCall = [](const char* call, const char* name) {
        kv::install::sys::Faults* faults = kv::install::sys::faults;
        std::string about = name;
        if (std::string(call) == "fchmod") {
            char path[4096];
            const ssize_t n = ::readlink(("/proc/self/fd/" + about).c_str(), path, sizeof path - 1);
            about = n > 0 ? std::string(path, size_t(n)) : "";
            const size_t slash = about.rfind('/');
            if (slash != std::string::npos) about.erase(0, slash + 1);
        } else if (std::string(call) != "unlinkat") {
            return;
        }
        if (faults && about == ".copia-completa") faults->failAt = faults->calls + 1;  // this very call
    };
    const InstallRun run = installHere(request, 0, EIO);
    CallLog::stop();
    return run;
}

// A run that put everything in place but could neither mark its list as
// ended nor remove it has not ended its series: it does not say that the
// program is installed, ends in failure, and names the list with the
// command that removes it. Typed, the next run ends done, and a file the
// workshop deletes after that is never brought back.
TEST_F(SeriesEndTest, ARunThatCannotEndItsSeriesDoesNotSayInstalled) {
    std::string cause = kv::install::causeOf(EIO);
    if (cause.back() != '.') cause += '.';
    for (const ListRow& row : listRows()) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(row.make());
        const InstallRun run = listsStaying(w.request(dst));
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.done, "");
        const bool one = row.staying.size() == 1;
        std::string names, commands;
        for (size_t k = 0; k < row.staying.size(); ++k) {
            names += (k == 0 ? "" : k + 1 == row.staying.size() ? " e " : ", ") + row.staying[k];
            commands += "\n  rm -- " + kv::install::shellQuoted(row.staying[k]);
        }
        EXPECT_EQ(run.failed,
                  "Kavelto: i file sono nella cartella del programma " + dst +
                      ", ma l'installazione non è conclusa: non è stato possibile né segnare come concluso né "
                      "eliminare " +
                      (one ? "l'elenco " : "gli elenchi ") + names + " di ciò che vi ha portato. Finché " +
                      (one ? "resta" : "restano") +
                      ", ogni avvio dell'installazione riporta nella "
                      "cartella i file della versione precedente che vi mancano, anche quelli che l'officina "
                      "avesse eliminato nel frattempo.\nCausa: " +
                      cause +
                      (one ? " Eliminarlo con il comando"
                           : " Eliminarli, eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i "
                             "comandi") +
                      commands + "\npoi avviare di nuovo.\n");
        EXPECT_EQ(run.warned.find("installato"), std::string::npos) << run.warned;
        for (const std::string& list : row.staying) ASSERT_NE(readText(list), "<missing>") << list;
        for (const auto& [path, bytes] : earlierIn(w.build)) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        ASSERT_TRUE(followCommands(run));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_NE(next.done, "");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
        ASSERT_EQ(::unlink((dst + "/Logo.bmp").c_str()), 0);
        const InstallRun after = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(after.rc, 0) << after.failed;
        EXPECT_EQ(readText(dst + "/Logo.bmp"), "<missing>");
    }
}

// An update of a folder that holds the program and no archive, cut off at
// the trial of its disk, nothing copied yet. The workshop then uses the
// program, which saves its first supplier in the folder (a new archive of
// its own). The next run brings what the first would have: every earlier
// file, the build folder's own password file, never the shipped one, and
// the supplier kept, on every disk.
class CutAtTheTrialTest : public InstallFaultsTest, public ::testing::WithParamInterface<Disk> {};

TEST_P(CutAtTheTrialTest, TheNextRunBringsWhatTheFirstWouldHave) {
    const Disk disk = GetParam();
    Cutter cutter(w.request(dst));
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    // The trial's first call, known in a run of its own.
    CallLog log;
    log.start();
    const InstallRun whole = installHere(w.request(dst), 0, 0, disk);
    CallLog::stop();
    ASSERT_EQ(whole.rc, 0) << whole.failed;
    const size_t trial = log.find(0, [](const CallLog::Call& c) { return c.name == kv::install::kTried; });
    ASSERT_LT(trial, log.calls.size()) << "no trial of the disk";

    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_TRUE(cutter.cut(long(trial) + 1, disk));
    for (const auto& [path, bytes] : earlierIn(w.build))
        ASSERT_EQ(readText(dst + "/" + path), "<missing>") << path << " copied before the trial";
    kv::RecordFile suppliers(QString::fromStdString(dst + "/Fornitori.pro"), kv::kFornitoriRecordSize);
    ASSERT_TRUE(suppliers.open()) << suppliers.errorString().toStdString();
    QByteArray supplier(kv::kFornitoriRecordSize, ' ');
    const QByteArray firm = "Ricambi Dorvessa srl";
    supplier.replace(0, firm.size(), firm);
    ASSERT_EQ(suppliers.append(supplier), 1);
    suppliers.close();
    const std::string saved = readText(dst + "/Fornitori.pro");

    const InstallRun next = installHere(w.request(dst), 0, 0, disk);
    ASSERT_EQ(next.rc, 0) << next.failed;
    for (const auto& [path, bytes] : earlierIn(w.build)) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
    EXPECT_EQ(readText(dst + "/unins000.dll"), readText(w.build + "/unins000.dll"));
    EXPECT_EQ(readText(dst + "/Fornitori.pro"), saved);
    EXPECT_EQ(readText(dst + "/kavelto"), "new program");
    EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
}

INSTANTIATE_TEST_SUITE_P(EveryDisk, CutAtTheTrialTest, ::testing::ValuesIn(kDisks),
                         [](const ::testing::TestParamInfo<Disk>& info) { return diskTestName(info.param); });

}  // namespace
}  // namespace kvinstall
