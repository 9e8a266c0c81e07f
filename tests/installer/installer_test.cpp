// The install of a built program into the workshop's program folder: the
// program files replaced, the shipped files added only where missing, the
// archives and settings left as they are; an earlier version's archives copied
// into a new folder whole or not at all; what stands in the way named before
// anything is replaced.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "install_support.h"

namespace kvinstall {
namespace {

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }

    void expectFiles(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) EXPECT_EQ(readText(dir + "/" + name), text) << dir << "/" << name;
    }

    // An earlier version's build folder with its archives, settings and attachments.
    std::string earlierBuild() {
        const std::string b = tmp / "old/build";
        writeFiles(b, earlierFiles);
        writeFiles(b, {{"kavelto", "new program"},
                       {"kavelto_sound.so", "new player"},
                       {"Guida.pdf", "old manual"},
                       {"CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + w.clone + "\n"}});
        return b;
    }

    const std::vector<std::pair<std::string, std::string>> earlierFiles = {
        {"Clienti.pro", "customers of years"},
        {"Clienti.pro.jrn", "a pending journal"},
        {"Kavelto.ini", "settings"},
        {"2025.lav", "work cards of 2025"},
        {"2026.sca", "schedule of 2026"},
        {"Clienti.xls", "an export"},
        {"unins000.dll", "the workshop's own password"},
        {"Documenti_Allegati/a.pdf", "an attachment"}};

    kv::install::InstallRequest fromEarlier(const std::string& target) {
        kv::install::InstallRequest r = w.request(target);
        r.build = tmp / "old/build";
        return r;
    }

    TempFolder tmp;
    Workshop w{tmp.path()};
};

// The workshop's folder after years of work: the program files are replaced,
// its archives, settings and password file stay, the shipped files it lacks
// are added, nothing temporary is left, and the program can be started.
// Deleting the build folder afterwards takes nothing away.
TEST_F(InstallerTest, AnUpdateReplacesTheProgramAndKeepsTheWorkshopsFiles) {
    const std::string home = tmp / "home";
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"kavelto", "old program"},
                                                          {"Guida.pdf", "old manual"},
                                                          {"Clienti.pro", "the workshop's customers"},
                                                          {"Dorvessa.ini", "the workshop's settings"},
                                                          {"unins000.dll", "the workshop's own password"}})
        writeText(home + "/" + name, text);
    writeText(w.build + "/Clienti.pro", "customers kept in the build folder by an earlier version");

    const Outcome out = runInstall(w.request(home));
    ASSERT_EQ(out.rc, 0) << out.failed;
    EXPECT_EQ(out.failed, "");
    expectFiles(home, {{"kavelto", "new program"},
                       {"kavelto_sound.so", "new player"},
                       {"Guida.pdf", "new manual"},
                       {"Clienti.pro", "the workshop's customers"},
                       {"Dorvessa.ini", "the workshop's settings"},
                       {"unins000.dll", "the workshop's own password"},
                       {"Avviso.mp3", "shipped sound"}});
    EXPECT_EQ(
        listing(home),
        "f Avviso.mp3\nf Clienti.pro\nf Dorvessa.ini\nf Guida.pdf\nf kavelto\nf kavelto_sound.so\nf unins000.dll\n");
    EXPECT_EQ(::access((home + "/kavelto").c_str(), X_OK), 0);
    removeAll(w.build);
    EXPECT_EQ(readText(home + "/Clienti.pro"), "the workshop's customers");
}

// A new machine: the folder, and the folders of its path, are made, and it gets
// everything; the first-access password file among them. Nothing is left
// beside it.
TEST_F(InstallerTest, ANewFolderIsMadeWithEverything) {
    const std::string home = tmp / "fresh/deep/Kavelto";
    const Outcome out = runInstall(w.request(home));
    ASSERT_EQ(out.rc, 0) << out.failed;
    expectFiles(home, {{"kavelto", "new program"},
                       {"kavelto_sound.so", "new player"},
                       {"Guida.pdf", "new manual"},
                       {"unins000.dll", "shipped password file"},
                       {"Avviso.mp3", "shipped sound"}});
    EXPECT_EQ(listing(tmp / "fresh"),
              "d deep\nd deep/Kavelto\nf deep/Kavelto/Avviso.mp3\nf deep/Kavelto/Guida.pdf\n"
              "f deep/Kavelto/kavelto\nf deep/Kavelto/kavelto_sound.so\n"
              "f deep/Kavelto/unins000.dll\n");
    struct stat st {};
    ASSERT_EQ(::stat(home.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

// Without a whole built program nothing is touched and the install fails:
// each program file must be there, and be a file (a pipe at its place is
// named, never read).
TEST_F(InstallerTest, WithoutABuiltProgramNothingIsTouched) {
    const std::string home = tmp / "home";
    writeText(home + "/kavelto", "old program");
    for (const char* name : {"kavelto", "kavelto_sound.so", "Guida.pdf"}) {
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " a FIFO" : " missing"));
            const std::string path = w.build + "/" + name;
            const std::string kept = readText(path);
            removeAll(path);
            if (fifo) ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            for (const std::string& dst : {home, tmp / "nuova"}) {
                const Outcome out = runInstall(w.request(dst));
                EXPECT_EQ(out.rc, 1);
                const std::string said = fifo ? "Impossibile installare il programma: " + path +
                                                    " è un canale di comunicazione (FIFO), non il file che la "
                                                    "compilazione scrive."
                                              : "Programma non compilato: manca " + path;
                EXPECT_NE(out.failed.find(said), std::string::npos) << out.failed;
            }
            EXPECT_EQ(listing(home), "f kavelto\n");
            EXPECT_EQ(readText(home + "/kavelto"), "old program");
            EXPECT_EQ(listing(tmp / "nuova"), "<missing>");
            removeAll(path);
            writeText(path, kept);
        }
    }
}

// Only files and folders are copied: a link, a pipe or a socket among an
// earlier version's files or the shipped ones is named, and nothing is
// copied. A link is never followed (one to a system file would put that file
// into the program folder) nor copied as a link.
TEST_F(InstallerTest, WhatIsNoFileNorFolderIsNamedAndNothingIsCopied) {
    const std::string build = earlierBuild();
    struct Row {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> make;
        std::string kind;
    };
    const auto link = [](const std::string& target) {
        return [target](const std::string& path) { ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0); };
    };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
    const std::vector<Row> rows = {
        {"a link to a system file among the earlier files", build + "/Fornitori.xml", link("/etc/passwd"),
         "un collegamento"},
        {"a link that leads nowhere among the attachments", build + "/Documenti_Allegati/b.pdf", link("../nulla.pdf"),
         "un collegamento"},
        {"a pipe among the earlier files", build + "/Export.xls", fifo, "un canale di comunicazione (FIFO)"},
        {"a link among the shipped files", w.data + "/Avviso.mp3", link("/etc/passwd"), "un collegamento"},
        {"a pipe among the shipped files", w.data + "/Altro.mp3", fifo, "un canale di comunicazione (FIFO)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string kept = readText(row.path);
        removeAll(row.path);
        ASSERT_NO_FATAL_FAILURE(row.make(row.path));
        const std::string empty = tmp / "srv/vuota";
        makeFolder(empty);
        kv::install::InstallRequest r = fromEarlier(tmp / "old/home");
        r.data = w.data;
        for (const std::string& dst : {tmp / "old/home", empty}) {
            r.target = dst;
            const std::string before = listing(tmp / "old") + listing(tmp / "srv");
            const Outcome out = runInstall(r);
            EXPECT_EQ(out.rc, 1);
            EXPECT_NE(out.failed.find("Causa: " + row.path + " è " + row.kind +
                                      ", non un file né una cartella: l'installazione copia solo file e cartelle."),
                      std::string::npos)
                << out.failed;
            EXPECT_EQ(listing(tmp / "old") + listing(tmp / "srv"), before);
        }
        removeAll(row.path);
        if (kept != "<missing>") writeText(row.path, kept);
        removeAll(tmp / "srv");
    }
}

// A workshop that ran an earlier version from the build folder: the new
// program folder starts with the archives, settings and attachments found
// there, and the build folder keeps its own copy. The copy is told.
TEST_F(InstallerTest, AnEarlierVersionsArchivesGoIntoANewFolder) {
    const std::string build = earlierBuild();
    const std::string home = tmp / "old/home";
    const Outcome out = runInstall(fromEarlier(home));
    ASSERT_EQ(out.rc, 0) << out.failed;
    EXPECT_EQ(out.said, "Kavelto: copia nella cartella " + home + " degli archivi trovati in " + build + "...\n");
    expectFiles(home, earlierFiles);
    expectFiles(build, earlierFiles);
    expectFiles(home, {{"kavelto", "new program"}, {"Avviso.mp3", "shipped sound"}});
    EXPECT_EQ(readText(home + "/CMakeCache.txt"), "<missing>");
    EXPECT_EQ(listing(tmp / "old").find(".home.nuova"), std::string::npos);
}

// A program folder that exists with no archive and no settings file in it, or
// that never held the program, is new: an administrator's empty folder, one an
// earlier installer filled with the program and the shipped files only, one a
// user put a settings file in. It gets the earlier archives it lacks, the
// workshop's own password file over the shipped one; one with the program and
// a settings file is the workshop's, and nothing is copied into it. Nothing is
// made beside it.
TEST_F(InstallerTest, AnExistingFolderWithoutArchivesIsNew) {
    earlierBuild();
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> held;  // a name ending in "/" is a folder
        bool settings;
    };
    const std::vector<Row> rows = {
        {"empty", {}, false},
        {"installed", {{"kavelto", "old program"}, {"Avviso.mp3", "shipped sound"}}, false},
        {"attachments folder made", {{"Documenti_Allegati/", ""}}, false},
        {"settings", {{"Dorvessa.ini", "the workshop's settings"}}, false},
        {"settings and program", {{"kavelto", "old program"}, {"Dorvessa.ini", "the workshop's settings"}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dst = tmp / (std::string("srv/") + row.what);
        makeFolder(dst);
        for (const auto& [name, text] : row.held) {
            if (name.back() == '/')
                makeFolder(dst + "/" + name);
            else
                writeText(dst + "/" + name, text);
        }
        const Outcome out = runInstall(fromEarlier(dst));
        ASSERT_EQ(out.rc, 0) << out.failed;
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
        if (row.settings) {
            expectFiles(dst, {{"Dorvessa.ini", "the workshop's settings"}, {"unins000.dll", "shipped password file"}});
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "<missing>");
        } else {
            expectFiles(dst, earlierFiles);
            expectFiles(dst, {{"Avviso.mp3", "shipped sound"}});
            for (const auto& [name, text] : row.held)
                if (name.back() != '/' && name != "kavelto") EXPECT_EQ(readText(dst + "/" + name), text) << name;
        }
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    std::string beside;
    for (const std::string& line :
         {std::string("d attachments folder made"), std::string("d empty"), std::string("d installed"),
          std::string("d settings"), std::string("d settings and program")})
        beside += line + "\n";
    std::string top;
    std::istringstream lines(listing(tmp / "srv"));
    for (std::string line; std::getline(lines, line);)
        if (line.find('/') == std::string::npos) top += line + "\n";
    EXPECT_EQ(top, beside);
}

// The copy never replaces a file of the folder's: a folder without archives
// that holds the shipped password file is left as it was, the file named as
// the shipped one, until it is moved away; then the earlier version's, the
// workshop's own, comes in.
TEST_F(InstallerTest, TheCopyNeverReplacesAFileOfTheFolder) {
    earlierBuild();
    const std::string dst = tmp / "srv/installed";
    writeFiles(dst, {{"kavelto", "old program"}, {"unins000.dll", "shipped password file"}});
    const std::string before = listing(dst) + readText(dst + "/unins000.dll");
    const Outcome out = runInstall(fromEarlier(dst));
    EXPECT_EQ(out.rc, 1);
    for (const std::string& text :
         {"Impossibile copiare nella cartella del programma " + dst + " gli archivi",
          "Nella cartella del programma " + dst + ", che contiene già il programma, non è stato copiato nulla",
          "Causa: " + dst + "/unins000.dll è il file iniziale del programma"})
        EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
    EXPECT_EQ(listing(dst) + readText(dst + "/unins000.dll"), before);
    // Followed, the advice brings in the earlier version's files, its own
    // password file over the shipped one, which is set aside.
    ASSERT_TRUE(followCommands(out));
    const Outcome again = runInstall(fromEarlier(dst));
    ASSERT_EQ(again.rc, 0) << again.failed;
    expectFiles(dst, earlierFiles);
    EXPECT_EQ(readText(tmp / "srv/installed-da-controllare/unins000.dll"), "shipped password file");
}

// The earlier archives are copied whole or not at all: a copy that fails half
// way (a file size limit, as a full disk would) leaves the program folder as
// it was, none or the empty one, says why in Italian, with the limit's value
// and how to lift it and nothing of the disk, and the next run copies again.
TEST_F(InstallerTest, ACopyCutByTheFileSizeLimitLeavesNothing) {
    const std::string build = earlierBuild();
    writeText(build + "/Clienti.pro", std::string(8192, 'c'));  // over the 4 KiB limit below
    const std::string fresh = tmp / "old/home";
    const std::string empty = tmp / "srv/cut";
    makeFolder(empty);
    struct Row {
        std::string dst;
        std::vector<std::string> said;
    };
    const std::vector<Row> rows = {
        {fresh,
         {"Impossibile copiare nella nuova cartella del programma " + fresh,
          "La cartella del programma non è stata creata", "il prossimo avvio ripete la copia"}},
        {empty,
         {"Impossibile copiare nella cartella del programma " + empty + " gli archivi",
          "La cartella del programma è rimasta come era", "il prossimo avvio ripete la copia"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dst);
        const std::string before = listing(tmp / "old") + listing(tmp / "srv");
        Child limited;
        limited.fileLimit = 4096;
        const Outcome out = runInstall(fromEarlier(row.dst), limited);
        EXPECT_EQ(out.rc, 1);
        for (const std::string& text : row.said)
            EXPECT_NE(flat(out.failed).find(flat(text)), std::string::npos) << text << "\n" << out.failed;
        EXPECT_NE(
            flat(out.failed)
                .find("Causa: un file ha superato la dimensione massima che questo utente può scrivere: il limite "
                      "impostato con ulimit -f, ora di 4 blocchi da 1024 byte. Aprire un nuovo terminale e avviare di "
                      "nuovo da lì"),
            std::string::npos)
            << out.failed;
        EXPECT_EQ(out.failed.find("disco"), std::string::npos) << out.failed;
        EXPECT_EQ(listing(tmp / "old") + listing(tmp / "srv"), before);

        const Outcome again = runInstall(fromEarlier(row.dst));
        ASSERT_EQ(again.rc, 0) << again.failed;
        EXPECT_EQ(readText(row.dst + "/Clienti.pro"), std::string(8192, 'c'));
        expectFiles(row.dst, {{"Kavelto.ini", "settings"},
                              {"unins000.dll", "the workshop's own password"},
                              {"Documenti_Allegati/a.pdf", "an attachment"},
                              {"kavelto", "new program"}});
    }
}

// A program file over the file size limit, the first or the last one once the
// others are in: with the earlier archives, nothing of the install is left, in
// a folder not made yet as in an administrator's empty one.
TEST_F(InstallerTest, AProgramFileOverTheLimitLeavesNothingOfACopy) {
    earlierBuild();
    for (const char* big : {"kavelto", "Guida.pdf"}) {
        SCOPED_TRACE(big);
        writeText(tmp / "old/build/kavelto", "new program");
        writeText(tmp / "old/build/Guida.pdf", "new manual");
        writeText(tmp / "old/build" + std::string("/") + big, std::string(8192, 'p'));
        for (const std::string& dst : {tmp / "n/Nuova", tmp / "n/vuota"}) {
            removeAll(tmp / "n");
            makeFolder(tmp / "n");
            if (dst == tmp / "n/vuota") makeFolder(dst);
            const std::string before = listing(tmp / "n");
            Child limited;
            limited.fileLimit = 4096;
            const Outcome out = runInstall(fromEarlier(dst), limited);
            EXPECT_EQ(out.rc, 1);
            EXPECT_NE(out.failed.find("Impossibile copiare " + std::string(big) + " nella cartella del programma"),
                      std::string::npos)
                << out.failed;
            EXPECT_NE(out.failed.find("ulimit -f, ora di 4 blocchi"), std::string::npos) << out.failed;
            EXPECT_EQ(listing(tmp / "n"), before);
            const Outcome again = runInstall(fromEarlier(dst));
            ASSERT_EQ(again.rc, 0) << again.failed;
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "customers of years");
            // A run after that finds the workshop's archives and copies nothing.
            writeText(dst + "/Clienti.pro", "the workshop's own customers");
            const Outcome third = runInstall(fromEarlier(dst));
            ASSERT_EQ(third.rc, 0) << third.failed;
            EXPECT_EQ(third.said, "");
            EXPECT_EQ(readText(dst + "/Clienti.pro"), "the workshop's own customers");
        }
    }
}

// A run cut off (the computer switched off): one that filled a new folder left
// it under its temporary name; one that copied into an existing folder left
// its part copy; one that moved the whole copy in left the rest of it. The next
// run removes the part and copies again, or ends the move.
TEST_F(InstallerTest, WhatARunCutOffLeftIsRemovedOrCompleted) {
    earlierBuild();
    // Half of the copy of the earlier version's archive (its first bytes).
    writeText(tmp / "old/.home.nuova/Clienti.pro", "customers of");
    writeText(tmp / "srv/copying/.archivi.copia/Clienti.pro", "customers of");
    writeText(tmp / "srv/moving/Clienti.pro", "customers of years");
    writeText(tmp / "srv/moving/.archivi.pronti/Kavelto.ini", "settings");
    writeText(tmp / "srv/moving/.archivi.pronti/Documenti_Allegati/a.pdf", "an attachment");
    writeText(tmp / "srv/updating/Clienti.pro", "the workshop's customers");
    writeText(tmp / "srv/updating/.kavelto.nuovo", "half a program");
    for (const std::string& dst : {tmp / "old/home", tmp / "srv/copying", tmp / "srv/moving"}) {
        SCOPED_TRACE(dst);
        const Outcome out = runInstall(fromEarlier(dst));
        ASSERT_EQ(out.rc, 0) << out.failed;
        expectFiles(dst, {{"Clienti.pro", "customers of years"},
                          {"Kavelto.ini", "settings"},
                          {"Documenti_Allegati/a.pdf", "an attachment"}});
        EXPECT_EQ(listing(dst).find(" ."), std::string::npos) << listing(dst);
    }
    EXPECT_EQ(readText(tmp / "old/.home.nuova/Clienti.pro"), "<missing>");
    const Outcome out = runInstall(w.request(tmp / "srv/updating"));
    ASSERT_EQ(out.rc, 0) << out.failed;
    EXPECT_EQ(readText(tmp / "srv/updating/kavelto"), "new program");
    EXPECT_EQ(readText(tmp / "srv/updating/.kavelto.nuovo"), "<missing>");
}

// What stands where a program file or a file or folder of the copy should go
// stops the install before anything is replaced, on every update, with or
// without a copy: the folder is left as it was, and what is in the way is named,
// with what to do.
TEST_F(InstallerTest, WhatStandsInTheWayStopsTheInstallBeforeItStarts) {
    for (const char* name : {"kavelto", "kavelto_sound.so", "Guida.pdf"}) {
        SCOPED_TRACE(name);
        const std::string dst = tmp / "update/Kavelto";
        removeAll(tmp / "update");
        writeText(dst + "/Clienti.pro", "the workshop's customers");
        for (const char* other : {"kavelto", "kavelto_sound.so", "Guida.pdf"})
            if (std::string(other) != name) writeText(dst + "/" + other, std::string("old ") + other);
        makeFolder(dst + "/" + name);
        const std::string before = listing(dst);
        const Outcome out = runInstall(w.request(dst));
        EXPECT_EQ(out.rc, 1);
        for (const std::string& text :
             {std::string(name == std::string("kavelto") ? "Impossibile installare" : "Impossibile aggiornare") +
                  " il programma nella cartella del programma " + dst,
              std::string("la cartella è rimasta come era"),
              "Causa: al posto del file " + dst + "/" + name + " c'è una cartella.",
              "mv -n -T -- '" + dst + "/" + name + "'"})
            EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
        EXPECT_EQ(listing(dst), before);
        ASSERT_TRUE(followCommands(out));
        const Outcome again = runInstall(w.request(dst));
        EXPECT_EQ(again.rc, 0) << again.failed;
        EXPECT_EQ(readText(dst + "/Clienti.pro"), "the workshop's customers");
    }

    earlierBuild();
    const std::string cut = tmp / "srv/cut";
    makeFolder(cut);
    struct Row {
        const char* name;
        const char* kind;
        std::string cause;
    };
    const std::vector<Row> rows = {
        {"Documenti_Allegati", "file", "al posto della cartella " + cut + "/Documenti_Allegati c'è un file"},
        {"Clienti.xls", "folder", "al posto del file " + cut + "/Clienti.xls c'è una cartella"},
        {"kavelto", "folder", "al posto del file " + cut + "/kavelto c'è una cartella"},
        {"2025.lav", "FIFO", "al posto del file " + cut + "/2025.lav c'è un canale di comunicazione (FIFO)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.kind);
        removeAll(tmp / "srv");
        makeFolder(cut);
        const std::string there = cut + "/" + row.name;
        if (std::string(row.kind) == "file")
            writeText(there, "in the way");
        else if (std::string(row.kind) == "folder")
            makeFolder(there);
        else
            ASSERT_EQ(::mkfifo(there.c_str(), 0600), 0);
        const std::string before = listing(cut);
        const Outcome out = runInstall(fromEarlier(cut));
        EXPECT_EQ(out.rc, 1);
        for (const std::string& text :
             {"Impossibile copiare nella cartella del programma " + cut + " gli archivi",
              std::string("La cartella del programma è rimasta come era"), "Causa: " + row.cause + "."})
            EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
        EXPECT_EQ(listing(cut), before);
        // What is in the way is set aside: the next run ends with every
        // earlier file.
        ASSERT_TRUE(followCommands(out));
        const Outcome again = runInstall(fromEarlier(cut));
        ASSERT_EQ(again.rc, 0) << again.failed;
        expectFiles(cut, earlierFiles);
    }

    // A folder of the earlier version's that the program folder has already,
    // with files of its own: the earlier ones come in beside them, and none
    // of its own is replaced.
    removeAll(tmp / "srv");
    writeText(cut + "/Documenti_Allegati/b.pdf", "another attachment");
    const Outcome merged = runInstall(fromEarlier(cut));
    ASSERT_EQ(merged.rc, 0) << merged.failed;
    expectFiles(cut, earlierFiles);
    EXPECT_EQ(readText(cut + "/Documenti_Allegati/b.pdf"), "another attachment");
}

// Each file keeps its permissions and dates, as a copy by cp -a does: an
// archive the copy gives another date would be taken for a newer one.
TEST_F(InstallerTest, CopiedFilesKeepTheirDatesAndPermissions) {
    const std::string build = earlierBuild();
    const struct timeval old[2] = {{1577934245, 0}, {1577934245, 0}};  // 2020-01-02
    ASSERT_EQ(::utimes((build + "/Clienti.pro").c_str(), old), 0);
    setMode(build + "/Clienti.pro", 0640);
    const Outcome out = runInstall(fromEarlier(tmp / "old/home"));
    ASSERT_EQ(out.rc, 0) << out.failed;
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "old/home/Clienti.pro").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1577934245);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The build folder and the source folder are no place for the program folder:
// deleting the one, cleaning the other (git clean -xdf) would take the
// workshop's archives. A relative folder is the one typed in the folder the
// command runs in; paths are compared as the system reaches them, so a link
// to either is refused before the folder is made there, not only once it
// exists. A folder already made there with the workshop's archives is to be
// moved out. Nothing is made; checked only or installed, alike. A folder
// beside them whose name begins with theirs lies outside them.
TEST_F(InstallerTest, TheSourceAndBuildFoldersAreNoProgramFolder) {
    const std::string clone = w.clone;
    makeFolder(clone + "/scripts");
    writeText(clone + "/vecchia/Clienti.pro", "customers kept in the source folder");
    makeLink(clone, tmp / "to-clone");
    makeLink(w.build, tmp / "to-build");
    makeLink(w.build + "/nuova", tmp / "dangling");
    const std::string inSources =
        "sta nella cartella dei sorgenti del programma " + clone + ": la pulizia dei sorgenti (git clean -xdf)";
    const std::string isSources = "è la cartella dei sorgenti del programma: la pulizia dei sorgenti (git clean -xdf)";
    const std::string inBuild = "non può stare nella cartella di compilazione " + w.build;
    const struct {
        std::string startIn, given, named, said;
    } rows[] = {
        {tmp.path(), clone, clone, isSources},
        {clone, ".", clone, isSources},
        {clone, "officina", clone + "/officina", inSources},
        {clone + "/scripts", "../officina/", clone + "/officina", inSources},
        {tmp.path(), clone + "/scripts/officina", clone + "/scripts/officina", inSources},
        {tmp.path(), tmp / "to-clone/officina", tmp / "to-clone/officina", inSources},
        {tmp.path(), "to-clone", tmp / "to-clone", isSources},
        {tmp.path(), clone + "/vecchia", clone + "/vecchia",
         "La cartella " + clone + "/vecchia contiene già archivi dell'officina: spostarla prima fuori da " + clone},
        {tmp.path(), "to-build/officina", tmp / "to-build/officina", inBuild},
        {tmp.path(), tmp / "to-build", tmp / "to-build", inBuild},
        {tmp.path(), w.build + "/officina", w.build + "/officina", inBuild},
        {tmp.path(), "dangling", tmp / "dangling", inBuild},
    };
    const std::string before = listing(tmp.path());
    for (const auto& row : rows) {
        for (bool checkOnly : {true, false}) {
            SCOPED_TRACE(row.given + " typed in " + row.startIn + (checkOnly ? ", checked only" : ""));
            // The folder made absolute where the command runs, as the installer's
            // own start makes it.
            kv::install::InstallRequest request = w.request("/", checkOnly);
            Child child;
            const std::string startIn = row.startIn;
            const std::string given = row.given;
            child.before = [startIn, given, &request] {
                if (::chdir(startIn.c_str()) != 0) ::_exit(95);
                request.target = kv::install::absolutePath(given);
            };
            const Outcome out = runInstall(request, child);
            EXPECT_EQ(out.rc, 1);
            EXPECT_NE(flat(out.failed).find(flat("La cartella del programma " + row.named + " ")), std::string::npos)
                << out.failed;
            EXPECT_NE(flat(out.failed).find(flat(row.said)), std::string::npos) << out.failed;
        }
    }
    EXPECT_EQ(listing(tmp.path()), before);

    // What to do instead is said.
    const Outcome out = runInstall(w.request(clone + "/officina"));
    EXPECT_NE(flat(out.failed)
                  .find("Indicare con KAVELTO_HOME una cartella fuori da " + clone +
                        ", per esempio KAVELTO_HOME=/srv/officina"),
              std::string::npos)
        << out.failed;
    EXPECT_NE(out.failed.find("sudo mkdir -p '/srv/officina' e sudo chown "), std::string::npos) << out.failed;

    for (const std::string& beside : {clone + "-dati", w.build + "2", w.build + "-officina/Kavelto"}) {
        SCOPED_TRACE(beside);
        for (bool checkOnly : {true, false}) {
            const Outcome taken = runInstall(w.request(beside, checkOnly));
            EXPECT_EQ(taken.rc, 0) << taken.failed;
        }
        EXPECT_EQ(readText(beside + "/kavelto"), "new program");
    }
}

// A full disk, while the program files or the shipped files are copied, is told
// in Italian as the cause, and what the install left is said. (A memory file
// system of 64 KiB, which only root can mount.)
TEST_F(InstallerTest, AFullDiskIsToldAsTheCause) {
    if (!root()) GTEST_SKIP() << "Not root: a small file system cannot be mounted to fill it.";
    const std::string disk = tmp / "disk";
    makeFolder(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    struct Row {
        const char* what;
        std::string bigFile;
        std::string said;
    };
    const std::vector<Row> rows = {
        {"the program file", w.build + "/kavelto", "Impossibile copiare kavelto nella cartella del programma "},
        {"a shipped file", w.data + "/Avviso.mp3", "Impossibile copiare i file iniziali nella cartella del programma "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeText(w.build + "/kavelto", "new program");
        writeText(w.data + "/Avviso.mp3", "shipped sound");
        writeText(row.bigFile, std::string(200 * 1024, 'x'));
        const std::string dst = disk + "/Kavelto";
        const Outcome out = runInstall(w.request(dst));
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find(row.said + dst + "."), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("La cartella del programma non è stata creata."), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("\nCausa: il disco è pieno."), std::string::npos) << out.failed;
        EXPECT_EQ(listing(disk), "");
    }
    ::umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace kvinstall
