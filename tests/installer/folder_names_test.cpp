// Folder names as a workshop gives them: the build folder and the program
// folder may hold brackets, "*" and "?", ";", blanks at their ends, quotes,
// "$", a backslash, a line break. Each is taken as it is: the shipped files, the
// earlier archives (an export named after the folder among them) and the
// program arrive, another workshop's folder that the name read as a pattern
// would find gives nothing, and an install cut by the file size limit leaves
// nothing of itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "install_support.h"

namespace kvinstall {
namespace {

const char* const kNames[] = {
    "Officina",
    "Officina [Rossi]",
    "Off*ci?a",
    "] Rossi [",
    " Città dell'Officina ",
    "`x` $HOME (y) & 'z'",
    "Officina \\ Rossi",
    "Rossi\\",
    "Officina [vecchia",
    "Rossi;Bianchi",
    "a;[b",
    "$HOME ${PWD} \"Rossi\" `x` $(y) 'z'",
    "due\nrighe",
};

// Another name that `name`, read as a file pattern, would also find.
std::string decoy(std::string name) {
    std::replace(name.begin(), name.end(), '*', 'X');
    std::replace(name.begin(), name.end(), '?', 'X');
    return name;
}

class FolderNamesTest : public ::testing::TestWithParam<const char*> {
protected:
    TempFolder tmp;
};

TEST_P(FolderNamesTest, AreTakenAsTheyAre) {
    const std::string name = GetParam();
    const std::string base = tmp / ("names/" + name);
    Workshop w(base);
    const std::string build = base + "/kavelto " + name + "/build " + name;
    writeText(build + "/kavelto", "new program");
    writeText(build + "/kavelto_sound.so", "new player");
    writeText(build + "/Guida.pdf", "new manual");
    writeText(build + "/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + base + "/kavelto " + name + "\n");
    auto request = [&](const std::string& target, bool checkOnly = false) {
        kv::install::InstallRequest r = w.request(target, checkOnly);
        r.build = build;
        r.source = base + "/kavelto " + name;
        return r;
    };

    // A new program folder gets the program and the shipped files.
    const std::string fresh = base + "/Nuova " + name;
    Outcome out = runInstall(request(fresh));
    ASSERT_EQ(out.rc, 0) << out.failed;
    EXPECT_EQ(out.failed, "");
    EXPECT_EQ(readText(fresh + "/kavelto"), "new program");
    EXPECT_EQ(readText(fresh + "/unins000.dll"), "shipped password file");
    EXPECT_EQ(readText(fresh + "/Avviso.mp3"), "shipped sound");
    removeAll(fresh);

    // A link to a disk not plugged in is refused before the build, named as it is.
    const std::string usb = base + "/Chiavetta " + name;
    makeLink(base + "/Tolta " + name, usb);
    out = runInstall(request(usb, true));
    EXPECT_EQ(out.rc, 1);
    EXPECT_NE(out.failed.find("Impossibile usare la cartella del programma " + usb + ": è un collegamento a " + base +
                              "/Tolta " + name + ", che non esiste"),
              std::string::npos)
        << out.failed;
    removeAll(usb);

    // An earlier version's archives, an export named after the folder, and
    // another workshop's files where the name read as a pattern would look.
    writeText(build + "/Clienti.pro", "customers of years");
    writeText(build + "/Kavelto.ini", "settings");
    writeText(build + "/2025.lav", "work cards of 2025");
    writeText(build + "/Clienti " + name + ".xls", "an export named after the folder");
    writeText(build + "/unins000.dll", "the workshop's own password");
    writeText(build + "/Documenti_Allegati/a.pdf", "an attachment");
    const std::string other = decoy(name);
    if (other != name) {
        writeText(tmp / ("names/" + other + "/kavelto " + other + "/build " + other + "/Altra.pro"),
                  "another workshop's customers");
        writeText(tmp / ("names/" + other + "/Officina " + other + "/Altra.pro"), "another workshop's customers");
    }
    makeFolder(base + "/Officina " + name);
    for (const bool existing : {true, false}) {
        const std::string dst = base + (existing ? "/Officina " : "/Nuova ") + name;
        SCOPED_TRACE(existing ? "an existing folder" : "a new folder");
        const std::string state =
            existing ? "La cartella del programma è rimasta come era" : "La cartella del programma non è stata creata";
        // The first program file too big, or the last one: the others, already
        // copied, go with the rest.
        for (const char* big : {"kavelto", "Guida.pdf"}) {
            writeText(build + "/kavelto", "new program");
            writeText(build + "/Guida.pdf", "new manual");
            writeText(build + "/" + big, std::string(8192, 'p'));
            const std::string before = listing(tmp / "names");
            Child limited;
            limited.fileLimit = 4096;
            out = runInstall(request(dst), limited);
            EXPECT_EQ(out.rc, 1);
            for (const std::string& text :
                 {"Impossibile copiare " + std::string(big) + " nella cartella del programma " + dst + ".", state,
                  std::string("il prossimo avvio ripete la copia"),
                  std::string("Causa: un file ha superato la dimensione massima che questo utente può scrivere: il "
                              "limite impostato con ulimit -f, ora di 4 blocchi da 1024 byte.")})
                EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
            EXPECT_EQ(out.failed.find("disco"), std::string::npos) << out.failed;
            EXPECT_EQ(listing(tmp / "names"), before);
        }
        writeText(build + "/kavelto", "new program");
        writeText(build + "/Guida.pdf", "new manual");
        out = runInstall(request(dst));
        ASSERT_EQ(out.rc, 0) << out.failed;
        EXPECT_EQ(out.said, "Kavelto: copia nella cartella " + dst + " degli archivi trovati in " + build + "...\n");
        for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
                 {"Clienti.pro", "customers of years"},
                 {"Kavelto.ini", "settings"},
                 {"2025.lav", "work cards of 2025"},
                 {"Clienti " + name + ".xls", "an export named after the folder"},
                 {"unins000.dll", "the workshop's own password"},
                 {"Documenti_Allegati/a.pdf", "an attachment"},
                 {"kavelto", "new program"},
                 {"Avviso.mp3", "shipped sound"},
                 {"Guida.pdf", "new manual"}}) {
            EXPECT_EQ(readText(dst + "/" + file), text) << file;
            if (file != "kavelto" && file != "Avviso.mp3" && file != "Guida.pdf")
                EXPECT_EQ(readText(build + "/" + file), text) << file;
        }
        for (const char* file : {"CMakeCache.txt", "Altra.pro"}) EXPECT_EQ(readText(dst + "/" + file), "<missing>");
        const std::string left = "\n" + listing(base);
        for (const char* hidden : {"/.", "\nd .", "\nf .", "\nl ."})
            EXPECT_EQ(left.find(hidden), std::string::npos) << left;
        // A run into the workshop's folder copies nothing again.
        const std::string before = listing(dst);
        out = runInstall(request(dst));
        EXPECT_EQ(out.rc, 0) << out.failed;
        EXPECT_EQ(out.said, "");
        EXPECT_EQ(listing(dst), before);
    }
}

// Each case is named after its folder name: its letters and digits, every run
// of other characters as one "_" (the names above give no two cases one name).
INSTANTIATE_TEST_SUITE_P(Names, FolderNamesTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string shown;
                             for (const char* c = info.param; *c; ++c) {
                                 const bool plain =
                                     (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
                                 if (plain)
                                     shown += *c;
                                 else if (shown.empty() || shown.back() != '_')
                                     shown += '_';
                             }
                             return shown;
                         });

}  // namespace
}  // namespace kvinstall
