// Whether a folder can be the workshop's program folder: every folder of its
// path and every link on the way this user's or root's, none that others can
// write (the program folder at all, the others without the sticky bit),
// nothing but a folder at its place, a folder the user can use; each refusal in
// Italian with what to do, and the advice works when it is followed.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <tuple>

#include "install/folder_entries.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// Who runs a check: the user the tests run as, or (as root) the user nobody.
enum class Who { Me, Nobody };

struct CheckRow {
    const char* what;
    std::string path;  // below the test's folder ("@" stands for it in texts)
    Who who;
    std::vector<std::string> said;  // every text the refusal holds; none: the folder is taken
    bool rootOnly = false;          // needs root to make another user's files, or a device
};

std::string expand(const std::string& text, const std::string& base) {
    std::string out;
    for (char c : text) out += c == '@' ? base : std::string(1, c);
    return out;
}

// The first block of two or more commands (lines indented by two blanks) in
// `refusal` whose lead does not say to run them one after the other, stopping
// at the first that fails; "" when there is none.
std::string unsaidOrder(const std::string& refusal) {
    std::istringstream lines(refusal);
    std::string lead;
    std::string block;
    int count = 0;
    std::string found;
    const auto end = [&] {
        const std::string said = "eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi";
        if (count >= 2 && found.empty() &&
            (lead.size() < said.size() || lead.compare(lead.size() - said.size(), said.size(), said) != 0))
            found = block;
        count = 0;
        block.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) == 0) {
            ++count;
            block += line + "\n";
            continue;
        }
        end();
        lead = line;
    }
    end();
    return found;
}

class FolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        const std::string p = tmp.path();
        // No folder: a file, a FIFO, a socket, a device at the place.
        writeText(p + "/a-file", "not a folder");
        ASSERT_EQ(::mkfifo((p + "/a-fifo").c_str(), 0644), 0);
        makeSocket(p + "/a-socket");
        if (root()) ASSERT_EQ(::mknod((p + "/a-device").c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
        // A link to a disk not plugged in.
        makeLink(p + "/unplugged/usb", p + "/usb");
        // Folders all users can write, with and without the sticky bit; one
        // reached through this user's link.
        makeFolder(p + "/open", 0777);
        makeFolder(p + "/common/Kavelto");
        setMode(p + "/common", 0777);
        makeLink(p + "/common", p + "/via");
        makeFolder(p + "/w777/sub/Kav");
        setMode(p + "/w777", 0777);
        makeFolder(p + "/sticky", 01777);
        makeFolder(p + "/real");
        makeLink(p + "/real", p + "/mylink");
        if (!root()) return;
        // Another user's things (nobody's), and root's folders nobody cannot use.
        makeFolder(p + "/theirs");
        giveTo(p + "/theirs", kNobody, kNobodyGroup);
        makeLink(p + "/theirs", p + "/sticky/Kavelto");
        makeLink(p + "/theirs", p + "/sticky/above");
        makeFolder(p + "/rootdir");
        makeLink(p + "/rootdir", p + "/sticky/toroot");
        for (const char* link : {"/sticky/Kavelto", "/sticky/above", "/sticky/toroot"})
            giveTo(p + link, kNobody, kNobodyGroup);
        makeFolder(p + "/sticky/open", 0777);
        writeText(p + "/sticky/open/unins000.dll", "nobody's password");
        giveTo(p + "/sticky/open", kNobody, kNobodyGroup);
        giveTo(p + "/sticky/open/unins000.dll", kNobody, kNobodyGroup);
        makeFolder(p + "/grouped", 0775);
        giveTo(p + "/grouped", 0, kNobodyGroup);
        setMode(p + "/grouped", 0775);
        makeFolder(p + "/cond/mario");
        giveTo(p + "/cond", kNobody, kNobodyGroup);
        makeFolder(p + "/utente");
        giveTo(p + "/utente", kNobody, kNobodyGroup);
        makeFolder(p + "/closed");
        writeText(p + "/shut/Clienti.pro", "the workshop's customers");
        setMode(p + "/shut", 0700);
        makeFolder(p + "/shut-empty", 0700);
        makeFolder(p + "/root700", 0700);
        makeFolder(p + "/passage711", 0711);
        makeFolder(p + "/given711/officina");
        giveTo(p + "/given711/officina", kNobody, kNobodyGroup);
        setMode(p + "/given711", 0711);
        makeFolder(p + "/noread", 0300);
        giveTo(p + "/noread", kNobody, kNobodyGroup);
        writeText(p + "/mine/Clienti.pro", "the workshop's customers");
        giveTo(p + "/mine", kNobody, kNobodyGroup);
        makeFolder(p + "/srv/officina");
        giveTo(p + "/srv/officina", kNobody, kNobodyGroup);
        // Another ordinary user's workshop; the user nobody's folder that
        // holds that user's file.
        writeText(p + "/altrui/Clienti.pro", "the other workshop's customers");
        giveTo(p + "/altrui", kOther, kOtherGroup);
        giveTo(p + "/altrui/Clienti.pro", kOther, kOtherGroup);
        writeText(p + "/mista/Clienti.pro", "the other workshop's customers");
        writeText(p + "/mista/Kavelto.ini", "nobody's settings");
        giveTo(p + "/mista", kNobody, kNobodyGroup);
        giveTo(p + "/mista/Kavelto.ini", kNobody, kNobodyGroup);
        giveTo(p + "/mista/Clienti.pro", kOther, kOtherGroup);
    }

    Outcome check(const std::string& path, Who who) {
        Child child;
        child.asNobody = who == Who::Nobody && root();
        return runCheck(path, {}, child);
    }

    TempFolder tmp{rootsOwnPlace()};
};

TEST_F(FolderCheckTest, EachFolderIsTakenOrRefusedWithWhatToDo) {
    const std::string fifo = "un canale di comunicazione (FIFO)";
    const std::string usb =
        "(un disco non collegato?). Collegare il disco, oppure indicare un'altra cartella con "
        "KAVELTO_HOME.";
    const std::string links = "Sono accettati solo i collegamenti dell'amministratore (root)";
    const std::string other = kv::install::userName(kOther);
    const std::vector<CheckRow> rows = {
        {"a file at a folder of its path",
         "@/a-file/Kavelto",
         Who::Me,
         {"Impossibile creare la cartella del programma @/a-file/Kavelto: al posto della cartella @/a-file c'è un "
          "file."}},
        {"a file two folders up", "@/a-file/sub/Kavelto", Who::Me, {"al posto della cartella @/a-file c'è un file"}},
        {"a file at its place", "@/a-file", Who::Me, {"al suo posto c'è un file. Spostare altrove quel file"}},
        {"a FIFO at its place", "@/a-fifo", Who::Me, {"al suo posto c'è " + fifo + ". Spostare altrove @/a-fifo"}},
        {"a FIFO above",
         "@/a-fifo/Kavelto",
         Who::Me,
         {"al posto della cartella @/a-fifo c'è " + fifo + ". Spostare altrove @/a-fifo"}},
        {"a socket", "@/a-socket", Who::Me, {"al suo posto c'è un canale di comunicazione (socket)"}},
        {"a device", "@/a-device", Who::Me, {"al suo posto c'è un dispositivo"}, true},
        {"a link to a disk not plugged in",
         "@/usb",
         Who::Me,
         {"Impossibile usare la cartella del programma @/usb: è un collegamento a @/unplugged/usb, che non esiste " +
          usb}},
        {"a folder of its path is that link",
         "@/usb/officina",
         Who::Me,
         {"Impossibile usare la cartella del programma @/usb/officina: la cartella @/usb è un collegamento a "
          "@/unplugged/usb, che non esiste " +
          usb}},
        {"all users write it",
         "@/open",
         Who::Me,
         {"Impossibile usare la cartella del programma @/open: possono scrivervi anche tutti gli utenti, che "
          "potrebbero cambiare il programma e gli archivi dell'officina.",
          "chmod go-w '@/open'", "oppure indicare un'altra cartella con KAVELTO_HOME."}},
        {"all users write the folder that holds it",
         "@/common/Kavelto",
         Who::Me,
         {"Impossibile usare la cartella del programma @/common/Kavelto: nella cartella che la contiene, @/common, "
          "possono scrivere anche tutti gli utenti, che potrebbero sostituire la cartella del programma",
          "chmod +t '@/common'"}},
        {"all users write the folder it is made in",
         "@/common/Nuova",
         Who::Me,
         {"Impossibile creare la cartella del programma @/common/Nuova: nella cartella @/common, dove andrebbe "
          "creata, possono scrivere anche tutti gli utenti",
          "chmod +t '@/common'"}},
        {"the folder that holds it, through a link",
         "@/via/Kavelto",
         Who::Me,
         {"nella cartella che la contiene, @/common, possono scrivere anche tutti gli utenti"}},
        {"all users write a folder further up",
         "@/w777/sub/Kav",
         Who::Me,
         {"Impossibile usare la cartella del programma @/w777/sub/Kav: nella cartella @/w777 del suo percorso "
          "possono scrivere anche tutti gli utenti, che potrebbero sostituire la cartella del programma",
          "chmod +t '@/w777'"}},
        {"a new folder in a sticky folder", "@/sticky/KavTest", Who::Me, {}},
        {"this user's own link", "@/mylink", Who::Me, {}},
        {"another user's link at its place",
         "@/sticky/Kavelto",
         Who::Me,
         {"Impossibile usare la cartella del programma @/sticky/Kavelto: è un collegamento che appartiene "
          "all'utente nobody e porta a @/theirs.",
          links, "sudo rm '@/sticky/Kavelto'"},
         true},
        {"another user's link above it",
         "@/sticky/above/Kavelto",
         Who::Me,
         {"la cartella @/sticky/above del suo percorso è un collegamento che appartiene all'utente nobody e porta "
          "a @/theirs.",
          links, "sudo rm '@/sticky/above'"},
         true},
        {"another user's link to root's folder",
         "@/sticky/toroot",
         Who::Me,
         {"è un collegamento che appartiene all'utente nobody e porta a @/rootdir."},
         true},
        {"another user's folder at its place, for root",
         "@/sticky/open",
         Who::Me,
         {"Impossibile usare la cartella del programma @/sticky/open: appartiene all'utente nobody.",
          "dare il comando come quell'utente"},
         true},
        {"another user's folder it would be made in",
         "@/sticky/open/Kavelto",
         Who::Me,
         {"Impossibile creare la cartella del programma @/sticky/open/Kavelto: la cartella @/sticky/open, dove "
          "andrebbe creata, appartiene all'utente nobody"},
         true},
        {"a folder whose group holds another user",
         "@/grouped",
         Who::Me,
         {"Impossibile usare la cartella del programma @/grouped: possono scrivervi anche gli utenti del gruppo "},
         true},
        {"another user's folder further up",
         "@/cond/mario/Kavelto",
         Who::Me,
         {"Impossibile creare la cartella del programma @/cond/mario/Kavelto: la cartella @/cond del suo percorso "
          "appartiene all'utente nobody"},
         true},
        {"a user's folder, for root",
         "@/utente",
         Who::Me,
         {"appartiene all'utente nobody",
          "dare il comando come quell'utente, da un terminale aperto nella sua sessione grafica (il programma "
          "si apre sul suo schermo)"},
         true},
        {"root's folder the user cannot write",
         "@/closed",
         Who::Nobody,
         {"Impossibile scrivere nella cartella del programma @/closed: l'utente nobody",
          "sudo chown nobody '@/closed'"},
         true},
        {"root's folder it would be made in",
         "@/closed/officina",
         Who::Nobody,
         {"Impossibile creare la cartella del programma @/closed/officina: l'utente nobody non ha il permesso di "
          "scrivere nella cartella @/closed",
          "sudo mkdir -p '@/closed/officina'", "sudo chown nobody '@/closed/officina'"},
         true},
        {"root's folder left by sudo, with archives",
         "@/shut",
         Who::Nobody,
         {"Impossibile scrivere nella cartella del programma @/shut: l'utente nobody", "sudo chown -R nobody '@/shut'"},
         true},
        {"root's empty folder left by sudo",
         "@/shut-empty",
         Who::Nobody,
         {"Impossibile scrivere nella cartella del programma @/shut-empty: l'utente nobody", "sudo chown -R nobody"},
         true},
        {"a folder the user writes and enters but cannot read",
         "@/noread",
         Who::Nobody,
         {"Impossibile scrivere nella cartella del programma @/noread: l'utente nobody non ha il permesso di "
          "leggerla",
          "chmod u+rwx '@/noread'"},
         true},
        {"a root folder of mode 0700 above it",
         "@/root700/officina",
         Who::Nobody,
         {"Impossibile raggiungere la cartella del programma @/root700/officina: l'utente nobody non ha il "
          "permesso di entrare nella cartella @/root700",
          "sudo chmod a+rx '@/root700'"},
         true},
        {"a root folder of mode 0700 further up",
         "@/root700/officina/Kavelto",
         Who::Nobody,
         {"non ha il permesso di entrare nella cartella @/root700", "sudo chmod o+x '@/root700'"},
         true},
        {"a root folder that users enter but cannot read, where it would be made",
         "@/passage711/officina",
         Who::Nobody,
         {"Impossibile creare la cartella del programma @/passage711/officina: l'utente nobody non ha il permesso "
          "di scrivere nella cartella @/passage711",
          "sudo mkdir -p '@/passage711/officina'", "sudo chown nobody '@/passage711/officina'",
          "sudo chmod a+rx '@/passage711'"},
         true},
        {"the user's folder in a root folder that users enter but cannot read",
         "@/given711/officina",
         Who::Nobody,
         {"Impossibile usare la cartella del programma @/given711/officina: l'utente nobody non ha il permesso di "
          "leggere la cartella @/given711, che la contiene",
          "senza leggerla non può bloccarla perché due installazioni non lavorino insieme",
          "sudo chmod a+rx '@/given711'"},
         true},
        // The user could put anything into its own folder before the
        // administrator's chown: no command is printed.
        {"the user's folder holding root's files",
         "@/mine",
         Who::Nobody,
         {"Impossibile usare la cartella del programma @/mine: contiene file che l'utente nobody non può "
          "modificare, come @/mine/Clienti.pro, che appartiene all'utente root",
          "Un amministratore restituisce all'utente la cartella e tutto quello che contiene; il comando non è "
          "scritto qui: cambierebbe la cartella @/mine con tutto quello che contiene, e l'utente nobody può "
          "cambiarla"},
         true},
        {"an administrator's folder given to the user", "@/srv/officina", Who::Nobody, {}, true},
        {"root's folder all users write",
         "@/open",
         Who::Nobody,
         {"Impossibile usare la cartella del programma @/open: possono scrivervi anche tutti gli utenti",
          "Un amministratore la assegna all'utente e ne toglie il permesso agli altri, eseguendo uno dopo l'altro, "
          "fermandosi al primo che dà errore, i comandi\n  sudo chown nobody '@/open'\n  sudo chmod go-w "
          "'@/open'\noppure indicare un'altra cartella con KAVELTO_HOME."},
         true},
        {"another ordinary user's folder",
         "@/altrui",
         Who::Nobody,
         {"Impossibile usare la cartella del programma @/altrui: appartiene all'utente " + other + ".",
          "Se è la cartella dell'officina dell'utente " + other + ", dare il comando come l'utente " + other +
              ", a cui appartiene la cartella, da un terminale aperto nella sua sessione grafica (il programma si "
              "apre sul suo schermo). Oppure, solo se l'officina passa all'utente nobody, che da ora in poi la userà "
              "al "
              "posto dell'utente " +
              other +
              ", un amministratore gli assegna la cartella, con tutto quello che contiene; il comando non è scritto "
              "qui: cambierebbe la cartella @/altrui con tutto quello che contiene, e la cartella è dell'utente " +
              other +
              " e non dell'amministratore (root): prima che il comando sia dato, vi si potrebbero mettere altri "
              "file, su cui il comando agirebbe con i diritti dell'amministratore. Un amministratore controlli prima "
              "la cartella.\nAltrimenti indicare un'altra cartella con KAVELTO_HOME."},
         true},
        {"the user's folder holding another ordinary user's file",
         "@/mista",
         Who::Nobody,
         {"Impossibile usare la cartella del programma @/mista: contiene file che l'utente nobody non può "
          "modificare, come @/mista/Clienti.pro, che appartiene all'utente " +
              other + ".",
          "Se è la cartella dell'officina dell'utente " + other +
              ", un amministratore gliela assegna, con tutto quello che contiene; il comando non è scritto qui: "
              "cambierebbe la cartella @/mista con tutto quello che contiene, e l'utente nobody può cambiarla",
          "Poi dare il comando come l'utente " + other +
              ", a cui appartiene ora la cartella, da un terminale aperto nella sua sessione grafica",
          "Oppure, solo se l'officina passa all'utente nobody, che da ora in poi la userà al posto dell'utente " +
              other +
              ", un amministratore gli assegna tutto quello che la cartella contiene; il comando non è scritto "
              "qui: cambierebbe la cartella @/mista",
          "Poi avviare di nuovo."},
         true},
    };
    std::vector<std::string> skipped;
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && !root()) {
            skipped.push_back(row.what);
            continue;
        }
        const std::string path = expand(row.path, tmp.path());
        const std::string before = listing(tmp.path());
        const Outcome out = check(path, row.who);
        if (row.said.empty()) {
            EXPECT_EQ(out.rc, 0) << out.failed;
        } else {
            EXPECT_EQ(out.rc, 1);
            for (const std::string& text : row.said)
                EXPECT_NE(flat(out.failed).find(flat(expand(text, tmp.path()))), std::string::npos)
                    << expand(text, tmp.path()) << "\n"
                    << out.failed;
            EXPECT_EQ(unsaidOrder(out.failed), "") << out.failed;
        }
        EXPECT_EQ(listing(tmp.path()), before);
    }
    if (!skipped.empty()) {
        std::string list;
        for (const std::string& s : skipped) list += (list.empty() ? "" : "; ") + s;
        GTEST_SKIP() << "Not root: another user's folders and links, and a device, cannot be made: " << list;
    }
}

// Where /proc cannot be read (the look through /proc/self/fd answers ENOENT),
// what this user may do in a folder is read from its permissions: the
// owner's bits for its owner, the group's for a member of its group, the
// others' for the rest, as the system itself reads them. Each folder gets the
// verdict it gets where /proc is there.
TEST_F(FolderCheckTest, WithoutProcAFolderIsJudgedByItsPermissionsAsTheSystemJudgesIt) {
    if (!root()) GTEST_SKIP() << "Not root: the folders of root's and of the user nobody cannot be made.";
    const std::string p = tmp.path();
    makeFolder(p + "/ofgroup/officina");
    giveTo(p + "/ofgroup/officina", kNobody, kNobodyGroup);
    giveTo(p + "/ofgroup", 0, kNobodyGroup);
    setMode(p + "/ofgroup", 0750);
    struct Row {
        const char* what;
        std::string path;               // below the test's folder ("@" in texts)
        std::vector<std::string> said;  // every text the refusal holds; none: the folder is taken
    };
    const std::vector<Row> rows = {
        {"the user's folder in root's folder that its group, the user's, reads", "@/ofgroup/officina", {}},
        {"the user's folder in root's folder that others enter but cannot read",
         "@/given711/officina",
         {"l'utente nobody non ha il permesso di leggere la cartella @/given711, che la contiene"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = expand(row.path, p);
        for (const bool proc : {true, false}) {
            SCOPED_TRACE(proc ? "with /proc" : "without /proc");
            Child nobody;
            nobody.asNobody = true;
            if (!proc)
                nobody.before = [] {
                    static kv::install::sys::Faults plan;
                    kv::install::sys::faults = &plan;
                    kv::install::sys::beforeCall = [](const char* call, const char* about) {
                        if (std::string(call) == "faccessat" && std::string(about).rfind("/proc/", 0) == 0) {
                            plan.failAt = plan.calls + 1;
                            plan.error = ENOENT;
                        }
                    };
                };
            const Outcome out = runCheck(path, {}, nobody);
            if (row.said.empty()) EXPECT_EQ(out.failed, "");
            for (const std::string& text : row.said)
                EXPECT_NE(out.failed.find(expand(text, p)), std::string::npos) << text << "\n" << out.failed;
        }
    }
}

// The commands a refusal gives (its lines indented by two blanks), run by bash
// as it says: "sudo ..." as root, the rest as the user.
void followAdvice(const std::string& refusal, Who who) {
    std::istringstream lines(refusal);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        std::string command = line.substr(2);
        const bool sudo = command.rfind("sudo ", 0) == 0;
        if (sudo) command = command.substr(5);
        const int status = inBash(command, !sudo && who == Who::Nobody);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
}

// Advice works when it is followed: each refusal's commands, typed as it
// says, lead to a folder the user installs into, whose files are the user's.
// (A folder of the user's own that holds root's files gets no administrator's
// command: the user could put anything into it first, admin_commands_test.)
TEST_F(FolderCheckTest, AdviceWorksWhenItIsFollowed) {
    if (!root()) GTEST_SKIP() << "Not root: the administrator's commands cannot be run.";
    Workshop w(tmp / "work");
    setMode(w.base, 0755);
    ::system(("chmod -R a+rX '" + w.base + "'").c_str());
    makeFolder(tmp / "passage", 0711);
    // Root's folder left by sudo, whose name holds control characters: the
    // command names it on one line, and runs as printed.
    const std::string odd = tmp / "Officina\t'Rossi'\\\nseconda riga\r\x1b[2K\x7f";
    writeText(odd + "/Clienti.pro", "the workshop's customers");
    setMode(odd, 0700);
    for (const std::string& target : {tmp / "root700/officina", tmp / "passage/officina", tmp / "shut",
                                      tmp / "closed/officina", tmp / "noread", tmp / "open", odd}) {
        SCOPED_TRACE(target);
        Child nobody;
        nobody.asNobody = true;
        Outcome out;
        int rounds = 0;
        for (; rounds < 4; ++rounds) {
            // The check the run command makes before the build asks for all
            // the install needs: once it takes the folder, so does the install.
            const Outcome checked = runInstall(w.request(target, true), nobody);
            out = runInstall(w.request(target), nobody);
            if (checked.rc == 0)
                EXPECT_EQ(out.rc, 0) << "the check took the folder, the install refused:\n" << out.failed;
            if (out.rc != 1) break;
            EXPECT_EQ(checked.failed, out.failed);
            if (target == odd)
                EXPECT_NE(out.failed.find("\n  sudo chown -R nobody " + kv::install::shellQuoted(odd) + "\n"),
                          std::string::npos)
                    << out.failed;
            ASSERT_NO_FATAL_FAILURE(followAdvice(out.failed, Who::Nobody));
        }
        ASSERT_EQ(out.rc, 0) << "still refused after " << rounds << " rounds of advice:\n" << out.failed;
        EXPECT_EQ(readText(target + "/kavelto"), "new program");
        std::string foreign;
        std::istringstream files(listing(target));
        for (std::string line; std::getline(files, line);) {
            struct stat st {};
            const std::string path = target + "/" + line.substr(2);
            if (::lstat(path.c_str(), &st) == 0 && st.st_uid != kNobody) foreign += path + "\n";
        }
        EXPECT_EQ(foreign, "") << "files the user cannot change are left";
    }
}

// Root is never told to take a user's folder: a run as root on it is refused
// with no command that would give it to root, and the user's own run, told to
// get its files back, ends with the workshop able to save a customer.
TEST_F(FolderCheckTest, RootIsToldToRunTheCommandAsTheUser) {
    if (!root()) GTEST_SKIP() << "Not root: another user's folder cannot be made.";
    const Outcome out = check(tmp / "utente", Who::Me);
    EXPECT_EQ(out.rc, 1);
    EXPECT_EQ(out.failed.find("chown"), std::string::npos) << out.failed;
}

// The paths under `path`, and it, that do not belong to `uid`, a line each.
std::string notOwnedBy(const std::string& path, uid_t uid) {
    std::string foreign;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != uid) foreign += path + "\n";
    std::istringstream files(listing(path));
    for (std::string line; std::getline(files, line);) {
        const std::string at = path + "/" + line.substr(2);
        if (::lstat(at.c_str(), &st) != 0 || st.st_uid != uid) foreign += at + "\n";
    }
    return foreign;
}

// Another ordinary user's workshop is that user's to run. Its folder refused
// to the user nobody, the first advice, the command given as its owner, takes
// it; the administrator's chown, told in words as the way for a workshop that
// passes to nobody (the folder is not root's: its owner could put anything
// into it before the command), gives it whole. A folder of nobody's that holds
// the other user's file is named with the same two ways, to its owner first,
// to nobody only if the workshop passes to it, with no command: nobody could
// change it first.
TEST_F(FolderCheckTest, AnotherOrdinaryUsersWorkshopIsRunByThatUser) {
    if (!root()) GTEST_SKIP() << "Not root: another user's folder cannot be made.";
    Child nobody;
    nobody.asNobody = true;
    Child other;
    other.before = [] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
            ::setresuid(kOther, kOther, kOther) != 0)
            ::_exit(97);
    };
    const std::string name = kv::install::userName(kOther);
    const std::string run = "dare il comando come l'utente " + name;
    const std::string handed = "Oppure, solo se l'officina passa all'utente nobody";

    const std::string theirs = tmp / "altrui";
    const Outcome refused = runCheck(theirs, {}, nobody);
    ASSERT_EQ(refused.rc, 1);
    EXPECT_NE(refused.failed.find(handed), std::string::npos) << refused.failed;
    EXPECT_LT(refused.failed.find(run), refused.failed.find(handed)) << refused.failed;
    EXPECT_EQ(adviceCommands(refused.failed), std::vector<std::string>()) << refused.failed;
    EXPECT_NE(refused.failed.find("un amministratore gli assegna la cartella, con tutto quello che contiene; il "
                                  "comando non è scritto qui: cambierebbe la cartella " +
                                  theirs + " con tutto quello che contiene, e la cartella è dell'utente " + name +
                                  " e non dell'amministratore (root)"),
              std::string::npos)
        << refused.failed;
    const Outcome owners = runCheck(theirs, {}, other);
    EXPECT_EQ(owners.rc, 0) << owners.failed;
    // What the words ask of an administrator.
    ASSERT_EQ(std::system(("chown -R " + std::to_string(kNobody) + " '" + theirs + "'").c_str()), 0);
    const Outcome given = runCheck(theirs, {}, nobody);
    EXPECT_EQ(given.rc, 0) << given.failed;
    EXPECT_EQ(notOwnedBy(theirs, kNobody), "");

    // A folder of nobody's that holds the other user's file: nobody could put
    // anything into it before an administrator's chown -R, so neither way
    // prints the command; both are named, with why.
    const std::string mixed = tmp / "mista";
    const Outcome held = runCheck(mixed, {}, nobody);
    ASSERT_EQ(held.rc, 1);
    EXPECT_NE(held.failed.find(handed), std::string::npos) << held.failed;
    EXPECT_LT(held.failed.find(run), held.failed.find(handed)) << held.failed;
    EXPECT_EQ(adviceCommands(held.failed), std::vector<std::string>()) << held.failed;
    const std::string kept = "il comando non è scritto qui: cambierebbe la cartella " + mixed;
    EXPECT_LT(held.failed.find(kept), held.failed.find(handed)) << held.failed;
    EXPECT_NE(held.failed.find(kept, held.failed.find(handed)), std::string::npos) << held.failed;
}

// The path is used as it was walked: "." and ".." as the system takes them (a
// ".." after a link goes up from where the link leads), and every folder that
// the walk went through is judged, the one that holds a link included.
TEST_F(FolderCheckTest, APathIsWalkedAsTheSystemWalksIt) {
    makeFolder(tmp / "a/b");
    makeLink(tmp / "a/b", tmp / "jump");
    // "jump/.." is a, not the test's folder.
    const kv::install::FolderCheck check = kv::install::checkProgramFolder(tmp / "jump/../Kav");
    EXPECT_EQ(check.refusal, "");
    EXPECT_EQ(check.resolved(), tmp / "a/Kav");
    EXPECT_EQ(check.name(), "Kav");
    ASSERT_NE(check.holder(), nullptr);
    EXPECT_EQ(check.holder()->path, tmp / "a");

    // A link that lives in a folder all users can write: they could change it.
    makeFolder(tmp / "lax", 0777);
    makeLink(tmp / "a", tmp / "lax/to-a");
    const kv::install::FolderCheck lax = kv::install::checkProgramFolder(tmp / "lax/to-a/Kav");
    EXPECT_NE(lax.refusal.find("nella cartella " + tmp / "lax" + " del suo percorso possono scrivere anche tutti"),
              std::string::npos)
        << lax.refusal;

    // Links that lead to each other.
    makeLink(tmp / "loop2", tmp / "loop1");
    makeLink(tmp / "loop1", tmp / "loop2");
    const kv::install::FolderCheck loop = kv::install::checkProgramFolder(tmp / "loop1/Kav");
    EXPECT_NE(loop.refusal.find("rimandano l'uno all'altro senza fine"), std::string::npos) << loop.refusal;
}

// Where the system reads its users and groups through more than one source
// ("files systemd"), a file it cannot read gives no error: the next source
// answers that the group has no entry, or ends the list of users, or has no
// entry for this user. Met for a folder its group can write (where a program
// folder is made, one that holds a program folder to update, a program folder
// itself), such an answer is never taken for a group without other users: the
// install and its check refuse, naming the folder, the group and the cause,
// and write nothing.
TEST(GroupListsTest, AnAnswerOfNoneIsNeverTakenForAGroupWithoutOtherUsers) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.path().empty());
    Workshop w(tmp / "work");
    const gid_t group = ::getegid();
    const std::string shared = tmp / "gruppo";
    makeFolder(shared + "/Esistente");
    writeText(shared + "/Esistente/kavelto", "old program");
    makeFolder(tmp / "propria");
    writeText(tmp / "propria/kavelto", "old program");
    for (const std::string& path : {shared, tmp / "propria"}) {
        ASSERT_EQ(::chown(path.c_str(), uid_t(-1), group), 0) << path;
        setMode(path, 0775);
    }
    struct Place {
        const char* what;
        std::string target;
        std::string in;  // how the refusal names the folder its group can write
    };
    const std::vector<Place> places = {
        {"a new program folder", shared + "/Nuova", "nella cartella " + shared + ", dove andrebbe creata"},
        {"an update", shared + "/Esistente", "nella cartella che la contiene, " + shared},
        {"a program folder its group can write", tmp / "propria", "nella cartella del programma"},
    };
    const std::string groupCause = "Causa: il gruppo " + std::to_string(group) +
                                   " non compare nell'elenco dei gruppi del sistema: il file /etc/group non si è "
                                   "potuto leggere, oppure il gruppo non vi è scritto.";
    const std::string usersCause = "Causa: l'elenco degli utenti del sistema non nomina l'utente ";
    struct NoneRow {
        const char* what;
        const char* call;  // the look-up that answers "none"
        int answer;        // what it returns then: 0, or ENOENT
        int after;         // the entries of the list of users given before it ends
        std::string cause;
        bool notRoot;  // root's own entry would make the list whole
    };
    const std::vector<NoneRow> answers = {
        {"the group has no entry", "getgrgid_r", 0, 0, groupCause, false},
        {"the group has no entry, said with ENOENT", "getgrgid_r", ENOENT, 0, groupCause, false},
        {"this user has no entry", "getpwuid_r", 0, 0, usersCause, false},
        {"the list of users ends at once", "getpwent_r", ENOENT, 0, usersCause, false},
        {"the list of users ends at once, said with 0", "getpwent_r", 0, 0, usersCause, false},
        {"the list of users ends after its first entry, root's", "getpwent_r", ENOENT, 1, usersCause, true},
    };

    // With the system's whole answers, each place is taken where this user's
    // group holds no other user (root's, or a user's own group).
    const kv::install::Answer others = kv::install::groupHoldsOthers(group, ::geteuid());
    ASSERT_EQ(others.error, 0);
    if (!others.yes) {
        for (const Place& place : places) {
            const Outcome taken = runInstall(w.request(place.target, true));
            EXPECT_EQ(taken.rc, 0) << place.what << ": " << taken.failed;
        }
    }
    const std::string before = listing(tmp.path());
    for (const NoneRow& a : answers) {
        SCOPED_TRACE(a.what);
        if (a.notRoot && root()) continue;
        Child child;
        const std::string call = a.call;
        const int answer = a.answer;
        const int after = a.after;
        child.before = [call, answer, after] {
            int given = 0;
            kv::install::sys::noEntry = [call, answer, after, given](const char* c) mutable {
                // The list of users is read after the group's entry.
                if (std::string(c) == "getgrgid_r") given = 0;
                if (call != c) return -1;
                return call == "getpwent_r" && given++ < after ? -1 : answer;
            };
        };
        for (const Place& place : places) {
            for (bool checkOnly : {true, false}) {
                SCOPED_TRACE(std::string(place.what) + (checkOnly ? ", its check" : ", the install"));
                const Outcome out = runInstall(w.request(place.target, checkOnly), child);
                EXPECT_EQ(out.rc, 1);
                for (const std::string& text :
                     {"non si può sapere chi può scrivere " + place.in +
                          ": il sistema non ha detto quali utenti sono nel gruppo ",
                      std::string("Chiedere a un amministratore di controllare che i file /etc/group e /etc/passwd si "
                                  "possano leggere da ogni utente"),
                      a.cause})
                    EXPECT_NE(flat(out.failed).find(flat(text)), std::string::npos) << text << "\n" << out.failed;
                EXPECT_EQ(listing(tmp.path()), before);
            }
        }
    }
    if (root()) std::cout << "Root: a list of users cut after root's entry is whole for root: not tried\n";
    if (others.yes)
        std::cout << "The group " << group << " holds other users: the places cannot be taken without the faults\n";
}

// A relative program folder is taken from the folder the command runs in,
// and "." and ".." as written, as the run command takes them.
TEST(AbsolutePathTest, IsMadeFromTheCurrentFolderAsWritten) {
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    const std::string cwd = here;
    const struct {
        std::string given, want;
    } rows[] = {
        {"/srv/officina", "/srv/officina"},
        {"/srv//officina/", "/srv/officina"},
        {"/srv/./a/../officina", "/srv/officina"},
        {"officina", cwd == "/" ? "/officina" : cwd + "/officina"},
        {"/Officina [Rossi] ", "/Officina [Rossi] "},
        {"/due\nrighe\n", "/due\nrighe\n"},
        {"/..", "/"},
    };
    for (const auto& row : rows) EXPECT_EQ(kv::install::absolutePath(row.given), row.want) << row.given;
}

}  // namespace
}  // namespace kvinstall
