// How the install tells what it says (a refusal, a warning, its end), and
// the pieces, in Italian, that its messages are made of: causes, unreadable
// files, what was kept and why; how the folder is after a refusal, told by
// run_story.cpp from what this run did. The messages themselves are made
// where each refusal is, in the file of its step. Texts only: nothing here
// looks at a disk or changes one.
#include "install/install_job.h"

#include <unistd.h>

#include <cerrno>

#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/words.h"

namespace kv::install {

namespace {

std::string causeLine(int error) {
    std::string cause = causeOf(error);
    if (!cause.empty() && cause.back() != '.') cause += '.';
    return "\nCausa: " + cause;
}

// Whether this user's own group holds no other user, so that a file given to
// that group with the permission to read is readable by this user alone.
bool groupOnlyMine() {
    const Answer others = groupHoldsOthers(::getegid(), ::geteuid());
    return !others.error && !others.yes;
}

}  // namespace

Advice elsewhereText(const std::string& target, const std::string& source, bool capital) {
    // The copy goes into a folder made first: mkdir fails where anything
    // stands at its name (a copy made by an earlier try, which cp would
    // otherwise fill anew or take the folder into), and then nothing is copied.
    // (How the program is started from there is no command of the advice's:
    // the user runs it once the advice is done.)
    const std::string other = "~/Kavelto-locale";
    return oneWay(
        std::string(capital ? "C" : "c") + "hiuderlo e copiare tutta la cartella del programma " + target +
            ", con tutto quello che contiene (archivi, impostazioni, allegati e cartelle nascoste), in una "
            "cartella che non esiste ancora, su un disco di questo computer, per esempio",
        {"mkdir -- " + other, "cp -a -T -- " + shellQuoted(target) + " " + other},
        "poi avviarlo da lì, indicandola con KAVELTO_HOME:\n  KAVELTO_HOME=" + other + " " +
            (source.empty() ? std::string("./scripts/run.sh") : shellQuoted(joinPath(source, "scripts/run.sh"))) +
            "\nUna cartella nuova e vuota non basta: non avrebbe gli archivi, le impostazioni e "
            "gli allegati che la cartella del programma contiene.");
}

Advice notEndedText(const std::string& target, const std::vector<std::string>& lists, const Advice& cause) {
    const bool one = lists.size() == 1;
    std::string names;
    std::vector<Command> commands;
    for (size_t k = 0; k < lists.size(); ++k) {
        names += (k == 0 ? "" : k + 1 == lists.size() ? " e " : ", ") + lists[k];
        commands.push_back(ownCommand({Word::plain("rm"), Word::plain("--"), Word::entry(lists[k])}));
    }
    // A list left without its mark shows the next run a series under way,
    // which brings back the earlier version's files the folder lacks then:
    // even those the workshop deleted after being told that the program is
    // installed. So that is not told.
    return ("Kavelto: i file sono nella cartella del programma " + target +
            ", ma l'installazione non è conclusa: non è stato possibile né segnare come concluso né eliminare " +
            (one ? "l'elenco " : "gli elenchi ") + names + " di ciò che vi ha portato. Finché " +
            (one ? "resta" : "restano") +
            ", ogni avvio dell'installazione riporta nella cartella i file della versione precedente che vi "
            "mancano, anche quelli che l'officina avesse eliminato nel frattempo.") +
           cause + oneWay(one ? " Eliminarlo" : " Eliminarli", commands, "poi avviare di nuovo.");
}

int Installer::fail(const Advice& refusal) {
    // Reported as printed: where the check of an administrator's command kept
    // it from the text, it is not in the value either.
    Advice shown;
    talk_.fail(adviceText(refusal, &shown));
    if (talk_.advised) talk_.advised(shown);
    return 1;
}

int Installer::passOn(const std::string& text) {
    talk_.fail(text);
    return 1;
}

void Installer::warn(const Advice& text) { (talk_.warn ? talk_.warn : talk_.fail)(adviceText(text)); }

void Installer::done(const std::string& text) {
    if (talk_.done) talk_.done(text);
}

std::string Installer::cannotInstall() const {
    return std::string("Impossibile ") + (hasProgram_ ? "aggiornare" : "installare") +
           " il programma nella cartella del programma " + r_.target;
}

int Installer::unreadableFolder(int error) {
    return fail("Impossibile leggere la cartella del programma " + r_.target + "." + causeText(error));
}

Advice Installer::causeText(int error) const {
    const std::string text = causeLine(error);
    // A folder that exists goes whole to a disk that can take the update,
    // its archives with it; a new one is only named elsewhere.
    if (error != kPermissionsRefused || !folder_) return Advice{{}, text};
    return text + "\nPer continuare a usare il programma, " + elsewhereText(r_.target, r_.source, false);
}

Advice Installer::unreadableFile(const std::string& path, const struct stat& st, int error,
                                 const std::string& role) const {
    const std::string head = " Non è stato possibile leggere " + path + role + ".";
    if ((error != EACCES && error != EPERM) || st.st_mode == 0) return head + causeText(error);
    const uid_t me = ::geteuid();
    const std::string user = userName(me);
    const std::string whose = (st.st_uid == me ? std::string("è suo") : "è dell'utente " + userName(st.st_uid)) +
                              ", permessi " + modeText(st.st_mode);
    // A folder is read by entering it too: it needs both permissions.
    const bool folder = S_ISDIR(st.st_mode);
    if (bitsGrant(st, R_OK) && (!folder || bitsGrant(st, X_OK)))
        return Advice{
            {},
            head + "\nCausa: il sistema nega all'utente " + user +
                " il permesso di leggerlo, anche se i permessi del file lo consentirebbero (" + whose +
                "): lo impedisce il disco che lo contiene (un disco di rete?) o una regola di sicurezza del sistema "
                "(come AppArmor o SELinux), e cambiare i permessi con chmod non serve. Chiedere all'amministratore "
                "del computer."};
    const std::string cause = head + "\nCausa: l'utente " + user + " non ha il permesso di leggerlo (" + whose + ").";
    if (st.st_uid == me)
        return oneWay(cause + " Ridarsi il permesso",
                      {ownCommand({Word::plain("chmod"), Word::plain(folder ? "u+rx" : "u+r"), Word::path(path)})},
                      "poi avviare di nuovo.");
    // Another user's: never given to this user, who is only let read it, and
    // by no one else (the install then says what it does with a file of
    // another user's). No command is printed for it: this user's own have no
    // rights over it, and an administrator's over a path in this user's
    // folders would act on whatever this user put there meanwhile.
    if (!groupOnlyMine())
        return Advice{{},
                      cause + " Il file resta dell'utente " + userName(st.st_uid) +
                          ": se serve all'installazione, chiedere all'amministratore del computer di permettere "
                          "all'utente " +
                          user +
                          ", e a nessun altro, di leggerlo (il gruppo di questo utente ha anche altri utenti), poi "
                          "avviare di nuovo."};
    return Advice{{},
                  cause + " Il file resta dell'utente " + userName(st.st_uid) +
                      ": se serve all'installazione, l'utente " + userName(st.st_uid) +
                      " ne metta una copia dove l'utente " + user +
                      " possa leggerla, o un amministratore permetta all'utente " + user +
                      ", e a nessun altro, di leggerlo, dando il file al gruppo " + groupName(::getegid()) +
                      " (che non ha altri utenti) con il permesso di lettura per il gruppo; poi avviare di nuovo."};
}

Advice Installer::unreadText(const Unread& u, int error) const {
    return unreadableFile(
        u.path, u.seen, error,
        u.comparedWith.empty() ? std::string() : ", l'originale con cui va confrontato " + u.comparedWith);
}

Advice Installer::keptError(const std::string& top, const Removal::Kept& k) const {
    if (k.origin == Removal::Origin::None) return problemText(Problem{k.error, 0, false, k.at}, top, "leggere");
    return unreadText(Unread{joinPath(k.origin == Removal::Origin::Build ? r_.build : r_.data, k.at), k.seen,
                             k.at.empty() ? top : joinPath(top, k.at)},
                      k.error);
}

Advice Installer::problemText(const Problem& p, const std::string& shown, const std::string& what) const {
    const std::string path = p.at.empty() ? shown : joinPath(shown, p.at);
    if (p.changed && p.kind)
        return Advice{{},
                      "\nCausa: al posto di " + path + " ora c'è " + kindOf(p.kind) +
                          ": è stato cambiato mentre veniva copiato."};
    if (p.kind)
        return Advice{{},
                      "\nCausa: " + path + " è " + kindOf(p.kind) +
                          ", non un file né una cartella: l'installazione copia solo file e cartelle."};
    if (p.changed) return Advice{{}, "\nCausa: " + path + " è cambiato mentre veniva copiato."};
    return " Non è stato possibile " + what + " " + path + "." + causeText(p.error);
}

std::string Installer::asItWas(bool capital) const { return install::asItWas(story_, capital); }

std::string Installer::untouched(const std::string& copyPath, bool begun) const {
    return install::untouched(story_, copyPath, begun);
}

std::string Installer::cannotMoveIn(const std::string& copyPath) const {
    return "Impossibile spostare nella cartella del programma " + r_.target + " i file in " + copyPath +
           ", che un'installazione interrotta aveva già copiato.";
}

std::string Installer::keptText(const std::string& top, const Removal::Kept& k) const {
    const std::string path = k.at.empty() ? top : joinPath(top, k.at);
    switch (k.why) {
    case Removal::Why::OtherUser:
        return path + " appartiene all'utente " + userName(k.owner);
    case Removal::Why::Kind:
        return path + " è " + kindOf(k.kind) + ", non un file né una cartella";
    case Removal::Why::NowhereElse:
        return path + " non è uguale a nessun originale (né in " + r_.build +
               ", né tra i file iniziali del programma in " + r_.data +
               "): può essere l'unica copia di un file dell'officina";
    case Removal::Why::Changed:
        return path + " è cambiato mentre veniva controllato";
    default:
        return "non è stato possibile eliminare " + path + " (" + causeOf(k.error) + ")";
    }
}

Advice Installer::keptCause(const std::string& dir, const std::string& name, const Removal::Kept& k) const {
    // (An original that could not be read is named: the failure was no
    // removal's.)
    if (k.why == Removal::Why::Error)
        return k.origin == Removal::Origin::None ? causeText(k.error) : keptError(joinPath(dir, name), k);
    return Advice{{}, "\nCausa: " + keptText(joinPath(dir, name), k) + "."};
}

}  // namespace kv::install
