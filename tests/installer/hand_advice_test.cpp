// The advice by hand (hand_advice.cpp, with the commands by_hand.cpp computes
// from the disk), followed as printed: each refusal about a copy an install
// cut off left, an earlier file that is no file, another user's earlier files
// or thing at a name the install uses. The commands keep every file of the
// workshop, give this user none of another user's files, and lead to a run
// that ends done with the workshop whole in the program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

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
        {"a copy whose list was never written, an archive saved again in the build folder since",
         "verified",
         [&] { writeText(w.build + "/Clienti.pro", "the customers saved again"); },
         "/.archivi.copia/Clienti.pro non è uguale all'originale",
         {{"Clienti.pro", "the customers saved again"}}},
        {"a file moved in, then deleted from the folder", "moved Clienti.pro", [&] { removeAll(dst + "/Clienti.pro"); },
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
        {"a file of the list taken out of the copy and out of the build folder",
         "copy whole",
         [&] {
             removeAll(copy + "/Logo.bmp");
             removeAll(w.build + "/Logo.bmp");
         },
         "Logo.bmp non è più nella copia, né nella cartella del programma",
         {{"Logo.bmp", "<missing>"}}},
        {"a link in the copy", "copy whole", [&] { makeLink("Kavelto.ini", copy + "/collegamento"); },
         "/.archivi.copia/collegamento è un collegamento, non un file né una cartella"},
        {"a FIFO in a copy whose moves began", "moved Clienti.pro",
         [&] { ASSERT_EQ(::mkfifo((copy + "/Documenti_Allegati/canale").c_str(), 0600), 0); },
         "/.archivi.copia/Documenti_Allegati/canale è un canale di comunicazione (FIFO)"},
        {"another user's file in the copy",
         "copy whole",
         [&] {
             writeText(copy + "/Appunti.txt", "nobody's notes");
             giveAllToNobody(copy + "/Appunti.txt");
         },
         "/.archivi.copia/Appunti.txt appartiene all'utente ",
         {},
         {},
         true},
        // Two ways out where the folder has a file of the copy's name: either
        // set aside, as the message says, the first way or the other.
        {"the folder's own file at a name the copy holds, the copy's kept",
         "copy whole",
         [&] { writeText(dst + "/Kavelto.ini", "the folder's own settings"); },
         "c'è già @/Kavelto.ini, e la copia ne ha un altro, @/.archivi.copia/Kavelto.ini",
         {},
         1,
         false,
         "the folder's own settings"},
        {"the folder's own file at a name the copy holds, the folder's kept",
         "copy whole",
         [&] { writeText(dst + "/Kavelto.ini", "the folder's own settings"); },
         "c'è già @/Kavelto.ini, e la copia ne ha un altro, @/.archivi.copia/Kavelto.ini",
         {{"Kavelto.ini", "the folder's own settings"}},
         0,
         false,
         "settings"},
        {"a file at the copy's name",
         nullptr,
         [&] { writeText(copy, "a user's notes"); },
         "al nome @/.archivi.copia, dove l'installazione prepara la copia",
         {},
         0,
         false,
         "a user's notes"},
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
            << checked.failed << "\n"
            << run.failed;
        EXPECT_EQ(contents(tmp / "srv") + contents(w.build), before);
        if (!followCommands(run, row.way)) continue;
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

// The commands that bring a left folder's files in by hand remove the
// install's own records there (the list that proves the folder whole, a
// trial's empty file) only once every other file of the folder is in or set
// aside: a run of them that stops at a command that fails leaves the proof
// with what it names. A copy whose list was damaged after its first moves, a
// copy that never got its list, holding a trial's empty file and a file seen
// nowhere else, and a new folder prepared whole that got a file since. Run as
// printed, the commands lead to a run that ends done, the user's file kept.
TEST_F(InstallFaultsTest, TheCommandsRemoveAnInstallsRecordsOnlyOnceEverythingElseOfTheFolderIsIn) {
    const std::vector<Kind> all = kinds();
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::string copy = dst + "/.archivi.copia";
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const std::string aside = tmp / "srv/Kavelto-da-controllare";
    const struct {
        const char* what;
        const Kind* kind;
        const char* cutAt;  // the step at which the first install is cut; null: none
        std::string left;   // the folder the commands bring in
        std::function<void()> change;
        std::vector<std::string> records;  // below `left`
        bool notes;                        // it holds the user's notes, kept to the end
    } rows[] = {
        {"a copy whose list was damaged after the first moves",
         &all[2],
         "moved Clienti.pro",
         copy,
         [&] {
             std::string text = readText(copy + "/.copia-completa");
             text.resize(text.size() / 2);
             writeText(copy + "/.copia-completa", text);
         },
         {".copia-completa"},
         false},
        {"a copy without its list, holding a trial's empty file and a file seen nowhere else",
         &all[2],
         nullptr,
         copy,
         [&] {
             writeFiles(copy,
                        {{"Clienti.pro", "customers of years"}, {".prova", ""}, {"appunti.txt", "a user's notes"}});
         },
         {".prova"},
         true},
        {"a new folder prepared whole, with a file added since",
         &all[0],
         "stage whole",
         stage,
         [&] { writeText(stage + "/appunti.txt", "a user's notes"); },
         {".copia-completa"},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(aside);
        removeAll(stage);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        if (row.cutAt) {
            Child cut;
            cut.killAt = row.cutAt;
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        }
        ASSERT_NO_FATAL_FAILURE(row.change());
        const InstallRun run = installHere(w.request(dst), 0, 0);
        ASSERT_EQ(run.rc, 1) << run.done;
        const std::vector<std::string> commands = adviceCommands(run);
        size_t first = commands.size();  // the first command that removes a record
        for (const std::string& record : row.records) {
            const auto at = std::find(commands.begin(), commands.end(),
                                      "rm -- " + kv::install::shellQuoted(row.left + "/" + record));
            EXPECT_NE(at, commands.end()) << record << " in:\n" << run.failed;
            first = std::min(first, size_t(at - commands.begin()));
        }
        for (size_t i = first; i < commands.size(); ++i) {
            const bool record = std::any_of(row.records.begin(), row.records.end(), [&](const std::string& r) {
                return commands[i] == "rm -- " + kv::install::shellQuoted(row.left + "/" + r);
            });
            EXPECT_TRUE(record || commands[i].find("'" + row.left + "/") == std::string::npos)
                << commands[i] << " comes after a record's removal, in:\n"
                << run.failed;
        }
        ASSERT_TRUE(followCommands(run));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        for (const auto& [path, bytes] : earlier) EXPECT_EQ(readText(dst + "/" + path), bytes) << path;
        EXPECT_EQ(listing(row.left), "<missing>");
        if (row.notes) EXPECT_NE((contents(dst) + contents(aside)).find("[a user's notes]"), std::string::npos);
    }
    removeAll(aside);
}

// The commands of an advice never replace what appeared at a name they copy
// to after they were given (a file the user saved there meanwhile): the copy
// that meets it copies nothing, the comparison after it fails, and the run of
// the commands stops there, with the file that appeared and the one that was
// to come in both kept. A file of a left copy whose list was damaged, and an
// earlier file brought beside the attachments the folder holds. So with a
// file of a left copy that the folder held with the same bytes when the
// advice was given, saved anew before it is typed: the left copy's is kept.
TEST_F(InstallFaultsTest, TheCommandsReplaceNothingThatAppearedAtTheirNamesSince) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const struct {
        const char* what;
        const Kind* kind;
        const char* cutAt;  // the step at which the first install is cut; null: none
        std::function<void()> change;
        const char* appears;  // below the program folder
        std::string from;     // the file that was to come in at its name
        Disk disk = Disk::WithRenameFlags;
        bool held = false;  // the folder holds it already, with the same bytes
    } rows[] = {
        {"a left copy's file", &all[2], "moved Clienti.pro",
         [&] {
             std::string text = readText(copy + "/.copia-completa");
             text.resize(text.size() / 2);
             writeText(copy + "/.copia-completa", text);
         },
         "Kavelto.ini", copy + "/Kavelto.ini"},
        {"a left copy's file the folder holds with the same bytes", &all[2], "moved Clienti.pro",
         [&] {
             std::string text = readText(copy + "/.copia-completa");
             text.resize(text.size() / 2);
             writeText(copy + "/.copia-completa", text);
             writeText(copy + "/Clienti.pro", readText(dst + "/Clienti.pro"));
         },
         "Clienti.pro", copy + "/Clienti.pro", Disk::WithRenameFlags, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(tmp / "srv/Kavelto-da-controllare");
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        if (row.cutAt) {
            Child cut;
            cut.killAt = row.cutAt;
            ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        }
        ASSERT_NO_FATAL_FAILURE(row.change());
        const InstallRun run = installHere(w.request(dst), 0, 0, row.disk);
        ASSERT_EQ(run.rc, 1) << run.done;
        const std::vector<std::string> commands = adviceCommands(run);
        EXPECT_EQ(adviceFault(commands), "");
        const std::string target = dst + "/" + row.appears;
        ASSERT_EQ(readText(target), row.held ? readText(row.from) : "<missing>") << run.failed;
        const std::string coming = readText(row.from);
        ASSERT_NO_FATAL_FAILURE(writeText(target, "saved meanwhile"));
        size_t ran = 0;
        while (ran < commands.size() && typeCommand(commands[ran], false)) ++ran;
        EXPECT_LT(ran, commands.size()) << "every command ran, in:\n" << run.failed;
        EXPECT_EQ(readText(target), "saved meanwhile");
        EXPECT_EQ(readText(row.from), coming);
    }
    removeAll(tmp / "srv/Kavelto-da-controllare");
}

// The earlier version's files brought by hand beside the attachments a folder
// without archives holds already: the shipped password file there gives way
// to the earlier version's, set aside; the workshop's own stays, whatever the
// earlier one. Run as printed, the commands lead to a run that ends done.
TEST_F(InstallFaultsTest, TheEarlierFilesBroughtByHandLeaveTheWorkshopsOwnPasswordFile) {
    const std::vector<Kind> all = kinds();
    const std::string shipped = readText(w.data + "/unins000.dll");
    const std::string earlierPassword = readText(w.build + "/unins000.dll");
    const struct {
        const char* what;
        std::string password;  // in the program folder before the install
        std::string ends;      // in the program folder at the end
    } rows[] = {
        {"the shipped password file", shipped, earlierPassword},
        {"the workshop's own password file", "the workshop's newest password", "the workshop's newest password"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        removeAll(tmp / "srv/Kavelto-da-controllare");
        ASSERT_NO_FATAL_FAILURE(fresh(all[3]));
        ASSERT_NO_FATAL_FAILURE(writeText(dst + "/unins000.dll", row.password));
        InstallRun run = installHere(w.request(dst), 0, 0);
        for (int round = 0; run.rc == 1 && round < 3; ++round) {
            ASSERT_TRUE(followCommands(run));
            run = installHere(w.request(dst), 0, 0);
        }
        ASSERT_EQ(run.rc, 0) << run.failed;
        EXPECT_EQ(readText(dst + "/unins000.dll"), row.ends);
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
        EXPECT_EQ(readText(dst + "/Documenti_Allegati/c.pdf"), "an attachment");
        if (row.ends != row.password)
            EXPECT_NE(contents(tmp / "srv/Kavelto-da-controllare").find("[" + row.password + "]"), std::string::npos);
    }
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
                ASSERT_TRUE(followCommands(run));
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
// taken into this user's new workshop: named with their owner, by the check
// and the install alike; the advice gives them another name beside where
// they stand, and copies none of them. Run as printed, it leads to a run that
// ends 0 with no file of that user's in the program folder, nor its bytes.
TEST_F(InstallFaultsTest, AnotherUsersEarlierFilesAreNeverTakenIn) {
    if (!root()) GTEST_SKIP() << "Not root: another user's files cannot be made.";
    const std::map<std::string, std::string> earlier = earlierIn(w.build);
    const std::vector<Kind> all = kinds();
    for (const Kind* kind : {&all[0], &all[2]}) {
        SCOPED_TRACE(kind->what);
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
        EXPECT_NE(run.failed.find(" all'utente " + kv::install::userName(kNobody)), std::string::npos) << run.failed;
        for (const char* never : {"chown", "rm "}) EXPECT_EQ(run.failed.find(never), std::string::npos) << never;
        ASSERT_EQ(adviceWays(run), 1u) << run.failed;
        // (Each of them by its rename beside where it stands alone.)
        for (const std::string& c : adviceCommands(run))
            for (const auto& [path, bytes] : earlier) {
                const std::string theirs = kv::install::shellQuoted(w.build + "/" + path.substr(0, path.find('/')));
                if (c.find(theirs) != std::string::npos) EXPECT_EQ(c.rfind("mv -n -T -- " + theirs + " ", 0), 0u) << c;
            }
        ASSERT_TRUE(followCommands(run));
        run = installHere(w.request(dst), 0, 0);
        ASSERT_EQ(run.rc, 0) << run.failed;
        std::istringstream files(listing(dst));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = dst + "/" + line.substr(2);
            if (::lstat(path.c_str(), &st) == 0) EXPECT_NE(st.st_uid, kNobody) << path;
        }
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "<missing>");
        EXPECT_EQ(readText(w.build + "/Clienti.pro.da-controllare"), earlier.at("Clienti.pro"));
        for (const auto& [path, bytes] : earlier)
            ASSERT_NO_FATAL_FAILURE(removeAll(w.build + "/" + path.substr(0, path.find('/')) + ".da-controllare"));
        ASSERT_NO_FATAL_FAILURE(removeAll(tmp / "srv/Kavelto-da-controllare"));
    }
    for (const auto& [path, bytes] : earlier) writeText(w.build + "/" + path, bytes);
    ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
}

// As an ordinary user, what another user (here root) left at a name the
// install uses (the copy's, an earlier version's copy's, the disk trial's, the
// name a new folder is prepared under) is named as that user's, by the check
// and by the install alike, never taken for a part of the folder to be given
// to this user: no command gives this user another user's files, nor deletes
// them, and none is an administrator's. The advice, this user's one rename
// beside where the thing stands, run as printed, leads to an install that
// ends with none of that user's files among the program folder's own, all of
// them kept, root's, where the rename left them.
TEST_F(InstallFaultsTest, AnotherUsersThingAtAnInstallNameIsSetAsideByItsOwnerOrAnAdministrator) {
    if (!root()) GTEST_SKIP() << "Not root: another user's files cannot be made.";
    const std::vector<Kind> all = kinds();
    const struct {
        const char* name;
        bool beside;  // beside the program folder's place (a new folder), else in the folder
    } places[] = {
        {".archivi.copia", false}, {".archivi.pronti", false}, {".prova-disco", false}, {".Kavelto.nuova", true}};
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
            giveTo(tmp / "srv", kNobody, kNobodyGroup);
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
        const std::string kept = place.beside ? tmp / ("srv/" + std::string(place.name + 1) + ".da-controllare")
                                              : dst + "/" + std::string(place.name + 1) + ".da-controllare";
        EXPECT_NE(out.failed.find("  mv -n -T -- '" + at + "' '" + kept + "'"), std::string::npos) << out.failed;
        for (const char* never : {"chown", "rm ", "rmdir", "sudo"})
            EXPECT_EQ(out.failed.find(never), std::string::npos) << never << " in:\n" << out.failed;
        EXPECT_GT(typeAsNobody(out, 0), 0);
        const Outcome again = runInstall(w.request(dst), nobody);
        // Renamed inside the program folder, root's thing stays there, a
        // name the program never opens: the next run ends 0 and says where
        // it stays, nothing lost; beside it, the install ends 0 too.
        if (!place.beside) {
            EXPECT_EQ(again.rc, 0) << again.failed;
            EXPECT_NE(flat(again.said).find(kept + " (dell'utente root)"), std::string::npos) << again.said;
            EXPECT_EQ(readText(kept + "/Appunti.txt"), "root's notes");
            continue;
        }
        ASSERT_EQ(again.rc, 0) << again.failed;
        std::string foreign;
        std::istringstream files(listing(dst));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = dst + "/" + line.substr(2);
            if (path.compare(0, kept.size(), kept) == 0) continue;
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != kNobody) foreign += path + "\n";
        }
        EXPECT_EQ(foreign, "");
        // Root's folder only takes another name where it stood: no folder is
        // made where this user could put a link in its place, for root's
        // things to land in.
        EXPECT_EQ(readText(kept + "/Appunti.txt"), "root's notes");
        struct stat st {};
        ASSERT_EQ(::lstat(kept.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(out.failed.find("mkdir"), std::string::npos) << out.failed;
    }
    ASSERT_EQ(std::system(("chown -R 0:0 '" + w.build + "'").c_str()), 0);
}

}  // namespace
}  // namespace kvinstall
