// Moves that never replace (moves.cpp) on the three kinds of disk: where the
// rename takes no flags, a move by a link and an unlink, whose half (a file
// under both names) is told as in the folder and ended by the next run; where
// it takes no links either, no file moves into an existing folder: a copy left
// to move in is told as it is, and the advice copies the whole folder, once,
// to a disk of this computer.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "install/moves.h"
#include "install/removal.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"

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

// A move called directly on a small folder of its own, on each kind of disk:
// whatever stands at the new name (a file, a link, a folder that holds a
// file) stays as it was, and so does what was to move; where nothing stands
// there, the move is made.
TEST(MovesTest, AMoveNeverReplacesWhatStandsAtItsNewName) {
    const struct {
        const char* what;
        bool folder;                                   // a folder is moved, else a file
        std::function<void(const std::string&)> make;  // what stands at the new name
    } rows[] = {
        {"a file onto nothing", false, [](const std::string&) {}},
        {"a file onto a file", false, [](const std::string& at) { writeText(at, "the workshop's newer customers"); }},
        {"a file onto a link", false, [](const std::string& at) { makeLink("altrove", at); }},
        {"a file onto a folder that holds a file", false,
         [](const std::string& at) { writeText(at + "/appunti.txt", "notes"); }},
        {"a folder onto nothing", true, [](const std::string&) {}},
        {"a folder onto a folder that holds a file", true,
         [](const std::string& at) { writeText(at + "/appunti.txt", "notes"); }},
        {"a folder onto a file", true, [](const std::string& at) { writeText(at, "the workshop's newer customers"); }},
    };
    for (const Disk disk : kDisks)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", on " + diskName(disk));
            TempFolder tmp;
            const std::string from = tmp / "copia/Clienti.pro";
            const std::string to = tmp / "cartella/Clienti.pro";
            ASSERT_NO_FATAL_FAILURE(writeText(row.folder ? from + "/a.pdf" : from, "customers of years"));
            ASSERT_NO_FATAL_FAILURE(makeFolder(tmp / "cartella"));
            ASSERT_NO_FATAL_FAILURE(row.make(to));
            const bool nothing = listing(tmp / "cartella") == "";
            const std::string before = contents(tmp / "copia");
            const std::string there = contents(tmp / "cartella");
            const int a = ::open((tmp / "copia").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const int b = ::open((tmp / "cartella").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(a, 0);
            ASSERT_GE(b, 0);
            kv::install::Removal removal;
            kv::install::sys::Faults faults = planOn(disk);
            kv::install::sys::faults = &faults;
            bool bothNames = false;
            const int error = kv::install::moveNoReplace(removal, a, "Clienti.pro", b, &bothNames);
            kv::install::sys::faults = nullptr;
            ::close(a);
            ::close(b);
            EXPECT_FALSE(bothNames);
            // A disk that takes no links moves a file by a copy, made where
            // nothing is, never over anything.
            if (nothing) {
                EXPECT_EQ(error, 0);
                EXPECT_EQ(contents(tmp / "cartella"), before);
                EXPECT_EQ(contents(tmp / "copia"), "");
                continue;
            }
            EXPECT_EQ(error, EEXIST);
            EXPECT_EQ(contents(tmp / "copia"), before);
            EXPECT_EQ(contents(tmp / "cartella"), there);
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

// A disk without rename flags: a whole copy cut off while it was moved in by
// links and unlinks leaves a file under both its names. The next install, on
// either kind of disk, ends the move, never asks the user to choose between
// one file and itself, and leaves nothing temporary.
TEST_F(InstallFaultsTest, AMoveCutBetweenItsLinkAndItsUnlinkIsEnded) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];  // an existing folder that gets the earlier archives
    // An install on a disk without rename flags, ended in a child just after
    // the link of Clienti.pro into the folder, before the unlink of its name
    // in the copy: the call is known by what it is, in the run it ends.
    const kv::install::InstallRequest request = w.request(dst);
    ChildMaker afterLink(installEndedAfterLinking(request, "Clienti.pro"));
    const auto cutAfterLink = [&] {
        const int status = afterLink.run("");
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 77;
    };
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(tmp / "srv");
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_TRUE(cutAfterLink());
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat((dst + "/Clienti.pro").c_str(), &a), 0);
    ASSERT_EQ(::stat((dst + "/.archivi.copia/Clienti.pro").c_str(), &b), 0);
    ASSERT_EQ(a.st_ino, b.st_ino) << "not cut between the link and the unlink";
    for (const Disk disk : {Disk::WithRenameFlags, Disk::WithoutRenameFlags}) {
        SCOPED_TRACE(diskName(disk));
        if (disk == Disk::WithoutRenameFlags) {
            ASSERT_NO_FATAL_FAILURE(fresh(kind));
            ASSERT_TRUE(cutAfterLink());
        }
        const InstallRun next = installHere(w.request(dst), 0, 0, disk);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), done);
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
            ASSERT_EQ(adviceWays(run), 2u) << run.failed;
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
                ASSERT_TRUE(followCommands(run, way));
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

    // A whole copy left on a disk that takes it, then met on one that takes
    // neither rename flags nor links: the run there moves the rest by copies,
    // as the check before the build says it will.
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(dst);
    for (const char* cutAt : {"copy whole", "moved Clienti.pro"}) {
        SCOPED_TRACE(std::string("cut at ") + cutAt);
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        Child cut;
        cut.killAt = cutAt;
        EXPECT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        const InstallRun checked = installHere(w.request(dst, true), 0, 0, Disk::WithoutRenameFlagsOrLinks);
        EXPECT_EQ(checked.rc, 0) << checked.failed;
        const InstallRun run = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks);
        EXPECT_EQ(run.rc, 0) << run.failed;
        EXPECT_EQ(contents(dst), done);
    }
    // And an update that brings the earlier files in there.
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    const InstallRun there = installHere(w.request(dst), 0, 0, Disk::WithoutRenameFlagsOrLinks);
    EXPECT_EQ(there.rc, 0) << there.failed;
    EXPECT_EQ(contents(dst), done);
}

// On a disk without links, a file moves by a copy made at its new name and
// compared before the old name goes. A move cut off at any call of it leaves
// at most a copy holding the first bytes of the file, which the next move
// writes on to its end; anything else at the new name stays as it is.
TEST_F(InstallFaultsTest, AMoveByACopyCutAnywhereEndsWhole) {
    const std::string bytes(200000, 'x');
    const auto fixture = [&] {
        removeAll(tmp / "copia");
        removeAll(tmp / "cartella");
        writeText(tmp / "copia/Clienti.pro", bytes + "end");
        ::chmod((tmp / "copia/Clienti.pro").c_str(), 0640);
        makeFolder(tmp / "cartella");
    };
    const auto move = [&](long failAt, int error, std::string* failed) {
        const int a = ::open((tmp / "copia").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int b = ::open((tmp / "cartella").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        kv::install::Removal removal;
        kv::install::sys::Faults faults = planOn(Disk::WithoutRenameFlagsOrLinks);
        faults.failAt = failAt;
        faults.error = error;
        kv::install::sys::faults = &faults;
        const int rc = kv::install::moveNoReplace(removal, a, "Clienti.pro", b);
        kv::install::sys::faults = nullptr;
        if (failed) *failed = faults.failed;
        ::close(a);
        ::close(b);
        return rc;
    };
    ASSERT_NO_FATAL_FAILURE(fixture());
    ASSERT_EQ(move(0, 0, nullptr), 0);
    const std::string whole = contents(tmp / "cartella");
    EXPECT_EQ(readText(tmp / "cartella/Clienti.pro"), bytes + "end");
    EXPECT_EQ(contents(tmp / "copia"), "");
    // A copy cut short, as a cut leaves it: the next move ends it.
    ASSERT_NO_FATAL_FAILURE(fixture());
    writeText(tmp / "cartella/Clienti.pro", bytes.substr(0, 70000));
    ASSERT_EQ(move(0, 0, nullptr), 0);
    EXPECT_EQ(contents(tmp / "cartella"), whole);
    EXPECT_EQ(contents(tmp / "copia"), "");
    // Every call failing in turn: the move fails, the original stays whole
    // where it was, and the next move ends it.
    for (long at = 1;; ++at) {
        SCOPED_TRACE("call " + std::to_string(at));
        ASSERT_NO_FATAL_FAILURE(fixture());
        std::string failed;
        const int rc = move(at, EIO, &failed);
        if (failed.empty()) {
            EXPECT_EQ(rc, 0);
            break;
        }
        // (The close of the original, only read, tells nothing: the move is
        // done by then.)
        if (failed.rfind("close", 0) == 0 && rc == 0) {
            EXPECT_EQ(contents(tmp / "cartella"), whole);
            EXPECT_EQ(contents(tmp / "copia"), "");
            continue;
        }
        EXPECT_NE(rc, 0) << failed << " (call " << at << ")";
        const bool originalThere = ::access((tmp / "copia/Clienti.pro").c_str(), F_OK) == 0;
        // Failed before the original's name went: as it was, the copy gone.
        if (originalThere) {
            EXPECT_EQ(readText(tmp / "copia/Clienti.pro"), bytes + "end") << failed;
            EXPECT_EQ(contents(tmp / "cartella"), "") << failed;
        } else {
            EXPECT_EQ(contents(tmp / "cartella"), whole) << failed;
        }
        ASSERT_EQ(move(0, 0, nullptr), originalThere ? 0 : ENOENT) << failed;
        EXPECT_EQ(contents(tmp / "cartella"), whole) << failed;
        EXPECT_EQ(contents(tmp / "copia"), "") << failed;
    }
    // What is not a copy of it stays, and the move fails: other bytes, a
    // longer file, a file of two names, a link.
    const struct {
        const char* what;
        std::function<void()> make;
    } others[] = {
        {"other bytes", [&] { writeText(tmp / "cartella/Clienti.pro", "the workshop's customers"); }},
        {"a longer file", [&] { writeText(tmp / "cartella/Clienti.pro", bytes + "end and more"); }},
        {"a file of two names",
         [&] {
             writeText(tmp / "cartella/altro", bytes.substr(0, 10));
             ASSERT_EQ(::link((tmp / "cartella/altro").c_str(), (tmp / "cartella/Clienti.pro").c_str()), 0);
         }},
        {"a link", [&] { ASSERT_EQ(::symlink("altro", (tmp / "cartella/Clienti.pro").c_str()), 0); }},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.what);
        ASSERT_NO_FATAL_FAILURE(fixture());
        ASSERT_NO_FATAL_FAILURE(o.make());
        const std::string there = contents(tmp / "cartella");
        EXPECT_EQ(move(0, 0, nullptr), EEXIST);
        EXPECT_EQ(contents(tmp / "cartella"), there);
        EXPECT_EQ(readText(tmp / "copia/Clienti.pro"), bytes + "end");
    }
}

// On a disk that keeps no permissions, the advice copies the whole folder
// to a disk of this computer, into a folder its first command makes. Typed a
// second time, the commands stop at that first one, which fails where the
// folder is: the copy, which the workshop may have used since, is left as it
// is (cp would copy the program folder into it, or over it).
TEST_F(InstallFaultsTest, TheCopyToALocalDiskIsMadeOnce) {
    const std::vector<Kind> all = kinds();
    ASSERT_NO_FATAL_FAILURE(fresh(all[1]));
    kv::install::sys::Faults faults = planOn(Disk::WithoutRenameFlagsOrLinks);
    faults.disk.push_back({"fchmod", EPERM});
    std::string refused;
    ASSERT_EQ(installWith(w.request(dst), &faults, &refused), 1);
    const std::vector<std::string> commands = adviceCommands(refused);
    ASSERT_EQ(commands,
              (std::vector<std::string>{"mkdir -- ~/Kavelto-locale",
                                        "cp -a -T -- " + kv::install::shellQuoted(dst) + " ~/Kavelto-locale"}))
        << refused;
    EXPECT_NE(flat(refused).find("eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi"),
              std::string::npos)
        << refused;
    EXPECT_NE(flat(refused).find("copiare tutta la cartella del programma " + dst +
                                 ", con tutto quello che contiene (archivi, impostazioni, allegati e "
                                 "cartelle nascoste)"),
              std::string::npos)
        << refused;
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

}  // namespace
}  // namespace kvinstall
