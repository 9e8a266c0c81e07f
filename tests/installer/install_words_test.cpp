// The words of the system's refusals (words.cpp): each error the system gives
// told by its own cause, in Italian; a refusal that the permission bits do not
// explain told as the system's, with no chmod that would change nothing; the
// words that lead to an advice's commands.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "install/folder_check.h"
#include "install/sys.h"
#include "install/words.h"
#include "install_support.h"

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
        {EPIPE, "chi leggeva quello che il comando scrive ha smesso di leggerlo (come fa head dopo le prime righe)"},
        {EINTR,
         "la richiesta al sistema viene interrotta di continuo da un segnale (un altro programma manda segnali "
         "a questo senza sosta)"},
        {ENFILE,
         "il sistema ha aperto tutti i file che può tenere aperti insieme, per tutti i programmi: chiudere "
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

// The words that lead to an advice's commands: one command is given alone;
// two or more are run one after the other, stopping at the first that fails,
// which leaves the rest undone where the disk is not as it was seen (a copy
// that found something at its name, a comparison that found other bytes).
// A sentence's comma before them goes where one command follows.
TEST(InstallWordsTest, CommandsAfterTheFirstRunOnlyWhereTheOnesBeforeThemDidNotFail) {
    const std::string stop = ", eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi\n";
    const struct {
        const char* what;
        std::vector<std::string> commands;
        std::string said;  // after "Metterlo da parte,"
    } rows[] = {
        {"one command", {"mkdir -- 'a'"}, " con il comando\n  mkdir -- 'a'\n"},
        {"two commands", {"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"}, stop + "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\n"},
        {"three commands",
         {"cp -n -- 'b' 'c'", "cmp -- 'b' 'c'", "rm -- 'b'"},
         stop + "  cp -n -- 'b' 'c'\n  cmp -- 'b' 'c'\n  rm -- 'b'\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(kv::install::adviceText(kv::install::oneWay("", row.commands)), row.said);
        EXPECT_EQ(kv::install::adviceText(kv::install::oneWay("Metterlo da parte,", row.commands)),
                  (row.commands.size() == 1 ? "Metterlo da parte," : "Metterlo da parte") + row.said);
    }
}

// An advice as it is printed (adviceText), from its value: one command given
// alone, several run one after the other, stopping at the first that fails;
// each way after the first introduced by "oppure" as what comes before it
// reads (a command, a sentence, words that go on); what follows a way's
// commands and the advice's last words where they belong. A way in parts
// (another user's things set aside by an administrator) is one way, its
// commands typed in order; words and advices put one after the other keep
// their ways.
TEST(InstallWordsTest, AnAdviceIsPrintedFromItsValue) {
    using kv::install::Advice;
    using kv::install::oneWay;
    using kv::install::orElse;
    const std::string stop = ", eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi\n";
    const Advice keep = oneWay("Tenere il primo,", {"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"});
    const Advice other = oneWay("per tenere l'altro, metterlo da parte", {"mv -n -T -- 'c' 'a/c'"}, "poi avviare.");
    const struct {
        const char* what;
        Advice advice;
        std::string said;
        std::vector<std::vector<std::string>> ways;  // the commands of each way, as the value has them
    } rows[] = {
        {"words alone", Advice{{}, "Avviare di nuovo."}, "Avviare di nuovo.", {}},
        {"a way with no command is words alone",
         oneWay("Controllare il file", {}, ", poi avviare di nuovo."),
         "Controllare il file, poi avviare di nuovo.",
         {}},
        {"one command, what follows it, the last words",
         Advice{{{"Ridarsi il permesso", {"chmod u+r 'a'"}, "poi avviare di nuovo.", {}}}, " Fine."},
         "Ridarsi il permesso con il comando\n  chmod u+r 'a'\npoi avviare di nuovo. Fine.",
         {{"chmod u+r 'a'"}}},
        {"several commands, the comma of the words left to theirs",
         keep,
         "Tenere il primo" + stop + "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\n",
         {{"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"}}},
        {"one command after a comma keeps it",
         oneWay("Metterlo da parte,", {"mkdir -- 'a'"}),
         "Metterlo da parte, con il comando\n  mkdir -- 'a'\n",
         {{"mkdir -- 'a'"}}},
        {"another way after a command",
         orElse(keep, other),
         "Tenere il primo" + stop +
             "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\noppure, per tenere l'altro, metterlo da parte con il "
             "comando\n  mv -n -T -- 'c' 'a/c'\npoi avviare.",
         {{"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"}, {"mv -n -T -- 'c' 'a/c'"}}},
        {"another way after a sentence",
         orElse(keep + "Poi avviare di nuovo.", other),
         "Tenere il primo" + stop +
             "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\nPoi avviare di nuovo.\nOppure, per tenere l'altro, "
             "metterlo da parte con il comando\n  mv -n -T -- 'c' 'a/c'\npoi avviare.",
         {{"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"}, {"mv -n -T -- 'c' 'a/c'"}}},
        {"another way after words that go on",
         orElse(oneWay("Copiarli,", {"cp -n -- 'b' 'c'"}, "poi avviare"), other),
         "Copiarli, con il comando\n  cp -n -- 'b' 'c'\npoi avviare; oppure, per tenere l'altro, metterlo da parte "
         "con il comando\n  mv -n -T -- 'c' 'a/c'\npoi avviare.",
         {{"cp -n -- 'b' 'c'"}, {"mv -n -T -- 'c' 'a/c'"}}},
        {"another way after none is words and an advice",
         orElse(Advice{{}, "Solo se serve, "}, other),
         "Solo se serve, per tenere l'altro, metterlo da parte con il comando\n  mv -n -T -- 'c' 'a/c'\npoi "
         "avviare.",
         {{"mv -n -T -- 'c' 'a/c'"}}},
        {"words before and after an advice",
         "Impossibile. " + keep + "Poi avviare di nuovo.",
         "Impossibile. Tenere il primo" + stop + "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\nPoi avviare di nuovo.",
         {{"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'"}}},
        {"two advices one after the other are one way in parts, and keep the second's other ways",
         keep + " Intanto: " + orElse(oneWay("un amministratore", {"sudo mv -n -T -- 'd' 'e'"}), other),
         "Tenere il primo" + stop +
             "  mkdir -- 'a'\n  mv -n -T -- 'b' 'a/b'\n Intanto: un amministratore con il comando\n  sudo mv -n -T "
             "-- 'd' 'e'\noppure, per tenere l'altro, metterlo da parte con il comando\n  mv -n -T -- 'c' "
             "'a/c'\npoi avviare.",
         {{"mkdir -- 'a'", "mv -n -T -- 'b' 'a/b'", "sudo mv -n -T -- 'd' 'e'"}, {"mv -n -T -- 'c' 'a/c'"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(kv::install::adviceText(row.advice), row.said);
        std::vector<std::vector<std::string>> ways;
        for (const kv::install::Way& way : row.advice.ways) ways.push_back(commandsOf(way));
        EXPECT_EQ(ways, row.ways);
        // Sent through a pipe by a child and read back, it is the same value.
        EXPECT_EQ(kv::install::adviceText(unpacked(packed(row.advice))), row.said);
        // The tests' reading of the printed text finds the same ways.
        Refusals run;
        run.failed = row.said;
        run.advised = {row.advice};
        EXPECT_EQ(adviceOf(run), row.ways);
    }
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
         "Impossibile creare la cartella del programma " + tmp / "vuota/a/Kavelto" + ": il sistema nega all'utente "},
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
