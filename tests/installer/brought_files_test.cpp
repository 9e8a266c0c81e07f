// What an install brings into the program folder (brought_files.cpp): the
// earlier version's files from the build folder, copied into a folder of the
// install's own and compared with what was copied before any of it is used; a
// file changed while it is copied, or something else put at its name, stops
// the install. A folder that never held the program gets the earlier files it
// lacks; an earlier file the user cannot read stops the check before the
// build as it stops the install.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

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
        {"a copied file grown",
         [](const std::string& copy) { writeText(copy + "/Clienti.pro", "customers of years!"); }},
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
                ASSERT_TRUE(followCommands(next));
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
        {"a link", [](const std::string& at) { return ::symlink("Kavelto.ini", at.c_str()) == 0; }, "un collegamento"},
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

// A program folder that never held the program gets the earlier version's
// files it lacks, whatever it holds already: one the user copied in by hand
// with the same bytes is no reason to leave the others out, nor to take the
// shipped password file for the workshop's. One it holds with other bytes
// (of the same size, or the first bytes of the earlier one alone) is named, by the check and the install alike, with the two ways as commands;
// each way, run as printed, leads to a run that ends with every file of the
// workshop in the program folder.
TEST_F(InstallFaultsTest, AFolderThatNeverHeldTheProgramGetsTheEarlierFilesItLacks) {
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string shipped = readText(w.data + "/unins000.dll");
    const struct {
        const char* what;
        Files inFolder;          // what the program folder holds before the install
        bool refused;            // refused first, with advice
        const char* kept;        // the program folder's own Clienti.pro after the advice ("": the build folder's)
        bool secondWay = false;  // the advice's second way followed
    } rows[] = {
        {"an archive copied in by hand", {{"Clienti.pro", "customers of years"}}, false, ""},
        {"an archive and the attachments copied in by hand",
         {{"Clienti.pro", "customers of years"}, {"Documenti_Allegati/a.pdf", "an attachment"}},
         false,
         ""},
        {"the shipped password file", {{"unins000.dll", shipped}}, true, ""},
        {"an archive of other bytes, the earlier one taken", {{"Clienti.pro", "the folder's own customers"}}, true, ""},
        {"an archive of other bytes, kept",
         {{"Clienti.pro", "the folder's own customers"}},
         true,
         "the folder's own customers",
         true},
        // Taken as the earlier one neither by its size nor by its start: an
        // older copy of an archive, which the earlier program has grown by
        // appending since, is not the archive.
        {"an archive of the earlier one's size with other bytes", {{"Clienti.pro", "customers of YEARS"}}, true, ""},
        {"an older archive whose bytes begin the earlier one's", {{"Clienti.pro", "customers of"}}, true, ""},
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
            ASSERT_TRUE(followCommands(run, row.secondWay ? 1 : 0));
            run = installHere(w.request(dst), 0, 0);
            ASSERT_EQ(run.rc, 0) << run.failed;
        }
        const std::string ownPassword =
            row.inFolder[0].first == "unins000.dll" && row.inFolder[0].second != shipped ? row.inFolder[0].second : "";
        for (const auto& [path, bytes] : earlier)
            EXPECT_EQ(readText(dst + "/" + path), path == "Clienti.pro" && *row.kept ? std::string(row.kept)
                                                  : path == "unins000.dll" && !ownPassword.empty() ? ownPassword
                                                                                                   : bytes)
                << path;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_NE(readText(dst + "/unins000.dll"), shipped);
        if (*row.kept)
            EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/versione-precedente/Clienti.pro"),
                      "customers of years");
        else if (row.refused && row.inFolder[0].first == "Clienti.pro")
            EXPECT_EQ(readText(tmp / "srv/Kavelto-da-controllare/Clienti.pro"), row.inFolder[0].second);
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// The password file of an update of a folder that holds the program and no
// archive: the workshop's own wherever one stands (the folder's, else the
// build folder's); the shipped one only where neither holds one of the
// workshop's (none in the build folder, or the shipped one itself there).
// A workshop's folder keeps its own.
TEST_F(InstallFaultsTest, TheShippedPasswordFileComesInOnlyWhereTheWorkshopHasNone) {
    const std::vector<Kind> all = kinds();
    const std::string shipped = readText(w.data + "/unins000.dll");
    const std::string earlier = readText(w.build + "/unins000.dll");
    const struct {
        const char* what;
        const Kind* kind;
        const char* inBuild;   // the build folder's password file (null: none)
        const char* inFolder;  // the program folder's (null: none)
        std::string after;
    } rows[] = {
        {"the build folder's own", &all[2], "the workshop's own password", nullptr, earlier},
        {"none in the build folder", &all[2], nullptr, nullptr, shipped},
        {"the shipped one in the build folder", &all[2], "shipped password file", nullptr, shipped},
        {"the folder's own beside the build folder's", &all[2], "the workshop's own password",
         "the folder's newer password", "the folder's newer password"},
        {"a workshop's folder with its own", &all[1], "the workshop's own password", nullptr,
         "the workshop's new password"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        removeAll(w.build + "/unins000.dll");
        if (row.inBuild) ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/unins000.dll", row.inBuild));
        if (row.inFolder) ASSERT_NO_FATAL_FAILURE(writeText(dst + "/unins000.dll", row.inFolder));
        const InstallRun checked = installHere(w.request(dst, true), 0, 0);
        EXPECT_EQ(checked.rc, 0) << checked.failed;
        const InstallRun run = installHere(w.request(dst), 0, 0);
        ASSERT_EQ(run.rc, 0) << run.failed;
        EXPECT_EQ(readText(dst + "/unins000.dll"), row.after);
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    ASSERT_NO_FATAL_FAILURE(writeText(w.build + "/unins000.dll", earlier));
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
        {"the user's attachment in a folder of a folder, which the user may not read", "Documenti_Allegati/2026/b.pdf",
         kNobody, 0200,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
         "0200). Ridarsi il permesso con il comando\n  chmod u+r '@'\npoi avviare di nuovo."},
        // A folder is entered as well as read: both permissions come back
        // (with the first alone, the next run could still not look inside).
        {"the user's folder of attachments, which the user may not enter", "Documenti_Allegati/2026", kNobody, 0000,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
         "0000). Ridarsi il permesso con il comando\n  chmod u+rx '@'\npoi avviare di nuovo."},
        {"the user's folder of attachments, which the user may read but not enter", "Documenti_Allegati/2026", kNobody,
         0600,
         "Non è stato possibile leggere @.\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
         "0600). Ridarsi il permesso con il comando\n  chmod u+rx '@'\npoi avviare di nuovo."},
        // Another user's: named as that user's, with the same two ways as a
        // file this user can read; the first copies in what this user can
        // read and gives what it cannot another name beside where it stands,
        // by this user's own rights: the install goes on without it. Nothing
        // opens the file to every user, nor has an administrator copy it.
        {"root's settings file", "Kavelto.ini", 0, 0600,
         "@ appartiene all'utente root, e l'installazione non prende da sola i file di un altro utente"},
        {"root's settings file, which not even its owner's permissions let read", "Kavelto.ini", 0, 0000,
         "  mv -n -T -- '@' '@.da-controllare'"},
    };
    Child nobody;
    nobody.asNobody = true;
    for (const Kind* kind : {&all[0], &all[2]})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(kind->what) + ": " + row.what);
            const std::string file = w.build + "/" + row.file;
            const bool folder = row.file == "Documenti_Allegati/2026";
            const std::string bytes = folder ? readText(file + "/b.pdf") : readText(file);
            ASSERT_NO_FATAL_FAILURE(fresh(*kind, 0755));
            giveAllToNobody(tmp.path());
            ASSERT_NO_FATAL_FAILURE(giveTo(file, row.owner, groupOf(row.owner)));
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
            for (const char* never : {"chmod a+r", "chmod o+r", "chown", "sudo"})
                EXPECT_EQ(installed.failed.find(never), std::string::npos) << never << " in:\n" << installed.failed;
            EXPECT_GT(typeAsNobody(installed, 0), 0);
            EXPECT_EQ(runInstall(w.request(dst, true), nobody).rc, 0);
            const Outcome next = runInstall(w.request(dst), nobody);
            EXPECT_EQ(next.rc, 0) << next.failed;
            // Another user's file this user cannot read is left where it
            // stood, under another name, root's still; this user's comes in.
            const std::string at = row.owner == kNobody ? file : file + ".da-controllare";
            if (row.owner == kNobody) {
                EXPECT_EQ(readText(dst + "/" + row.file + (folder ? "/b.pdf" : "")), bytes);
                struct stat copied {};
                ASSERT_EQ(::lstat((dst + "/" + row.file).c_str(), &copied), 0);
                EXPECT_EQ(copied.st_uid, kNobody);
            } else {
                EXPECT_EQ(readText(dst + "/" + row.file), "<missing>");
            }
            struct stat original {};
            ASSERT_EQ(::lstat(at.c_str(), &original), 0);
            EXPECT_EQ(original.st_uid, row.owner);
            EXPECT_EQ(original.st_mode & 07777, row.owner != kNobody ? row.mode
                                                : folder             ? 0500u | row.mode
                                                                     : 0400u | row.mode);
            if (at != file) ASSERT_EQ(::rename(at.c_str(), file.c_str()), 0);
            ASSERT_NO_FATAL_FAILURE(giveTo(file, 0, 0));
            ASSERT_NO_FATAL_FAILURE(setMode(file, folder ? 0755 : 0644));
        }
}

}  // namespace
}  // namespace kvinstall
