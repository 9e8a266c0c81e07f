// The install's messages, in Italian, and the pieces they are made of: how
// the folder is after a refusal, why something was kept, what to do by hand.
// Texts only: nothing here looks at a disk or changes one.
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

}  // namespace

int Installer::fail(const std::string& text) {
    talk_.fail(text);
    return 1;
}

void Installer::warn(const std::string& text) { (talk_.warn ? talk_.warn : talk_.fail)(text); }

void Installer::done(const std::string& text) {
    if (talk_.done) talk_.done(text);
}

// The head of a refusal for an existing program folder, for which an
// install is an update where it already holds the program.
std::string Installer::cannotInstall() const {
    return std::string("Impossibile ") + (hasProgram_ ? "aggiornare" : "installare") +
           " il programma nella cartella del programma " + r_.target;
}

// The program folder could not be read: the install stops, saying why.
int Installer::unreadableFolder(int error) {
    return fail("Impossibile leggere la cartella del programma " + r_.target + "." + causeText(error));
}

// The cause of a failure, as the last line of a message; on a disk where
// nothing can be moved into the folder, with what to do.
std::string Installer::causeText(int error) const {
    std::string text = causeLine(error);
    if (error != kNoMoveWithoutReplace) return text;
    const std::string other = "~/Kavelto-locale";
    text += "\nPer continuare a usare il programma, chiuderlo e copiare tutta la cartella del programma " + r_.target +
            ", con tutto quello che contiene (archivi, impostazioni, allegati e cartelle nascoste), in una "
            "cartella che non esiste ancora, su un disco di questo computer, per esempio con il comando\n  cp -a " +
            shellQuoted(r_.target) + " " + other +
            "\npoi avviarlo da lì, indicandola con KAVELTO_HOME:\n  KAVELTO_HOME=" + other + " " +
            (r_.source.empty() ? std::string("./scripts/run.sh") : shellQuoted(joinPath(r_.source, "scripts/run.sh"))) +
            "\nUna cartella nuova e vuota non basta: non avrebbe gli archivi, le impostazioni e "
            "gli allegati che la cartella del programma contiene.";
    return text;
}

// Why the file `path` (as `st` shows it; st_mode 0: not seen) could not be
// read (`error`), as the end of a message: its path (followed by `role`, what
// it is to the install, when given) and the cause; where the permission to
// read it is missing, what gives it back, as exact commands (never a chmod
// that would change nothing).
std::string Installer::unreadableFile(const std::string& path, const struct stat& st, int error,
                                      const std::string& role) const {
    const std::string head = " Non è stato possibile leggere " + path + role + ".";
    if ((error != EACCES && error != EPERM) || st.st_mode == 0) return head + causeText(error);
    const uid_t me = ::geteuid();
    const std::string user = userName(me);
    const std::string whose = (st.st_uid == me ? std::string("è suo") : "è dell'utente " + userName(st.st_uid)) +
                              ", permessi " + modeText(st.st_mode);
    if (bitsGrant(st, R_OK))
        return head + "\nCausa: il sistema nega all'utente " + user +
               " il permesso di leggerlo, anche se i permessi del file lo consentirebbero (" + whose +
               "): lo impedisce il disco che lo contiene (un disco di rete?) o una regola di sicurezza del sistema "
               "(come AppArmor o SELinux), e cambiare i permessi con chmod non serve. Chiedere all'amministratore "
               "del computer.";
    const std::string quoted = shellQuoted(path);
    const std::string cause = head + "\nCausa: l'utente " + user + " non ha il permesso di leggerlo (" + whose + ").";
    if (st.st_uid == me) return cause + " Ridarsi il permesso con il comando\n  chmod u+r " + quoted + "\npoi avviare di nuovo.";
    // Another user's (a command run as an administrator left it so): given to
    // this user, who may then read it.
    const bool ownerReads = (st.st_mode & S_IRUSR) != 0;
    return cause + " Un amministratore lo assegna all'utente " + user + " con " +
           (ownerReads ? "il comando" : "i comandi") + "\n  sudo chown " + user + " " + quoted + "\n" +
           (ownerReads ? "" : "  sudo chmod u+r " + quoted + "\n") + "poi avviare di nuovo.";
}

// Why a file that could not be read (`u`) could not be, as the end of a
// message (unreadableFile), an original named as such.
std::string Installer::unreadText(const Unread& u, int error) const {
    return unreadableFile(u.path, u.seen, error,
                          u.comparedWith.empty() ? std::string()
                                                 : ", l'originale con cui va confrontato " + u.comparedWith);
}

// What the removal could not read when it looked at the tree at `top`
// (k.why == Error), as the end of a message: the tree's entry, or the
// original it was to be compared with, named as such, with what to do.
std::string Installer::keptError(const std::string& top, const Removal::Kept& k) const {
    if (k.origin == Removal::Origin::None) return problemText(Problem{k.error, 0, false, k.at}, top, "leggere");
    return unreadText(Unread{joinPath(k.origin == Removal::Origin::Build ? r_.build : r_.data, k.at), k.seen,
                             k.at.empty() ? top : joinPath(top, k.at)},
                      k.error);
}

// What a problem met while doing `what` ("copiare", "leggere") to a tree
// of the folder `shown` is, in words: where, and why.
std::string Installer::problemText(const Problem& p, const std::string& shown, const std::string& what) const {
    const std::string path = p.at.empty() ? shown : joinPath(shown, p.at);
    if (p.changed && p.kind)
        return "\nCausa: al posto di " + path + " ora c'è " + kindOf(p.kind) +
               ": è stato cambiato mentre veniva copiato.";
    if (p.kind)
        return "\nCausa: " + path + " è " + kindOf(p.kind) +
               ", non un file né una cartella: l'installazione copia solo file e cartelle.";
    if (p.changed) return "\nCausa: " + path + " è cambiato mentre veniva copiato.";
    return " Non è stato possibile " + what + " " + path + "." + causeText(p.error);
}

std::string Installer::kept() const {
    return "gli archivi in " + r_.build + " restano come sono e il prossimo avvio ripete la copia.";
}

// How the program folder is after a refusal, at the start of a sentence
// or inside one: as it was, but for what an install cut off had copied,
// when this run moved that in, and for what this run prepared and could
// not remove.
std::string Installer::asItWas(bool capital) const {
    std::string text = std::string(capital ? "La" : "la") + " cartella del programma è rimasta come era";
    if (completed_) text += ", ma vi sono stati spostati i file che un'installazione interrotta aveva già copiato";
    if (!left_.empty())
        text += std::string(!completed_         ? ", salvo "
                            : left_.size() == 1 ? "; vi resta anche "
                                                : "; vi restano anche ") +
                leftText();
    return text;
}

// What this run prepared and could not remove, in words, with why.
std::string Installer::leftText() const {
    std::string text;
    for (size_t i = 0; i < left_.size(); ++i) text += (i == 0 ? "" : i + 1 == left_.size() ? " e " : ", ") + left_[i];
    return text + ", che questa installazione aveva preparato e non è riuscita a eliminare" +
           (leftError_ ? " (" + causeOf(leftError_) + ")" : std::string());
}

// How the folder is after an update refused once it began to prepare, as
// the end of a message: as it was, and the build folder's archives kept
// for the next run when it was to bring them in.
std::string Installer::unchanged() const {
    return " " + asItWas(true) + (bringsEarlier_ ? ": " + kept() : std::string("."));
}

// Refuses the install for what stands at `path`, a name the install uses
// (`where`, what is done there), and that no install of this user's put
// there (of the kind `mode`, the user `owner`'s): it is named, and left.
int Installer::notMadeHere(const std::string& path, const std::string& where, mode_t mode, uid_t owner) {
    const bool folder = S_ISDIR(mode);
    const bool other = owner != ::geteuid();
    const std::string user = userName(owner);
    return fail(cannotInstall() + ": " + asItWas(false) + ".\nCausa: al nome " + path + ", " + where + ", c'è " +
                kindOf(mode) + (other ? " dell'utente " + user : std::string()) +
                ", che nessuna installazione di questo utente vi ha messo: l'installazione non usa né elimina "
                "ciò che vi si trova. " +
                (folder && other ? "Se è rimasta da un'installazione interrotta dell'utente " + user +
                                       ", avviare di nuovo l'installazione come " + user +
                                       ", che la completa; altrimenti spostarla altrove"
                                 : std::string("Spostarlo altrove (o eliminarlo, se non serve)")) +
                ", poi avviare di nuovo.");
}

// The head of a message that refuses to move in the left copy at `copyPath`.
std::string Installer::cannotMoveIn(const std::string& copyPath) const {
    return "Impossibile spostare nella cartella del programma " + r_.target + " i file in " + copyPath +
           ", che un'installazione interrotta aveva già copiato.";
}

// What to do by hand with a left copy that is kept, as the end of a
// message: what the folder lacks goes in; what the folder has too, with
// other bytes, goes elsewhere, never away; then the copy.
std::string Installer::byHand(const std::string& copyPath) const {
    return " Non eliminare né spostare " + copyPath +
           ": può contenere file dell'officina che non sono altrove (lo spostamento dei suoi file può essere già "
           "iniziato). Spostare nella cartella del programma, ciascuno al suo posto, i file e le cartelle di " +
           copyPath + " che lì mancano, senza sostituire nulla di ciò che vi è già, ma non l'elenco " + kWhole +
           " né " + kWholeWriting +
           ", che servono solo all'installazione; un file che la cartella del programma ha già, ma con un "
           "contenuto diverso, spostarlo fuori dalla cartella del programma, senza eliminarlo, e controllare poi "
           "quale dei due tenere. Solo quando " +
           copyPath +
           " non contiene più nulla che manchi alla cartella del programma o che sia diverso da ciò che vi si "
           "trova, eliminarla con tutto quello che contiene, poi avviare di nuovo. (Dove ci sono ancora, gli "
           "originali sono in " +
           r_.build + " e, per i file iniziali del programma, in " + r_.data + ".)";
}

// What the removal keeps, and why, in words (to follow "Causa: ").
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

// Why `name` of the folder `dir` (a path) was not removed, as the last line
// of a message.
std::string Installer::keptCause(const std::string& dir, const std::string& name, const Removal::Kept& k) const {
    // (An original that could not be read is named: the failure was no
    // removal's.)
    if (k.why == Removal::Why::Error)
        return k.origin == Removal::Origin::None ? causeText(k.error) : keptError(joinPath(dir, name), k);
    return "\nCausa: " + keptText(joinPath(dir, name), k) + ".";
}

// How the folder is when this run moved nothing of a left copy (at
// `copyPath`): as it was, but for what this run moved in before it; or,
// when an install cut off had `begun` to move it in, with that part in it.
std::string Installer::untouched(const std::string& copyPath, bool begun) const {
    if (begun)
        return " Una parte dei file di " + copyPath +
               " è già nella cartella del programma, spostata da un'installazione interrotta; il resto è ancora "
               "lì.";
    return completed_ ? " " + asItWas(true) + "." : " Nulla è stato spostato.";
}

}  // namespace kv::install
