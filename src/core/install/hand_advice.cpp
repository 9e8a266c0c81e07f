// What the install tells the user to type where it cannot go on by itself:
// the commands by_hand.h computes from what the install saw, in a message's
// words. The check before the build and the install give the same commands
// for the same disk. No command deletes what may be a file's only copy, and
// none gives this user another user's files: those are set aside by their
// owner or by an administrator. Nothing here changes a disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/by_hand.h"
#include "install/folder_entries.h"
#include "install/install_job.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

bool Installer::aside(std::string* out, int* error) {
    if (aside_.empty())
        if ((*error = asideFolder(holder_.get(), holderPath_, name_, &aside_)) != 0) return false;
    *out = aside_;
    return true;
}

std::string Installer::byHand(int dir, const std::string& name, const std::string& leftPath, bool intoNew) {
    HandMoveIn ask;
    Fd left(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!left) return " Non è stato possibile leggere " + leftPath + "." + causeText(errno);
    int error = 0;
    if (!aside(&ask.aside, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    ask.from = left.get();
    ask.fromPath = leftPath;
    handAsk(intoNew, &ask);
    ask.wholeNew = intoNew;  // a build cut off left it: the build folder holds the program files
    // The earlier version's files come in where an install would have
    // brought them: into a folder that is not yet a workshop's (a new one,
    // one that never held the program, one without archives). A workshop's
    // folder gets none of them, nor has any of its files set aside for them.
    ask.bringEarlier = intoNew || !hasProgram_;
    if (!ask.bringEarlier) {
        const Answer archives = holdsArchives(folder_.get());
        if (archives.error) return " Non è stato possibile leggere " + r_.target + "." + causeText(archives.error);
        ask.bringEarlier = !archives.yes;
    }

    const HandWork work = moveInByHand(ask);
    if (work.error) return " Non è stato possibile leggere " + work.errorAt + "." + causeText(work.error);
    std::string text = " Non eliminare " + leftPath +
                       ": può contenere file dell'officina che non sono altrove. Per portare a mano i suoi file " +
                       (intoNew ? "nella nuova cartella del programma" : "nella cartella del programma") +
                       (work.brings ? ", con quelli della versione precedente che le mancano" : "") +
                       ", eseguire uno dopo l'altro, fermandosi al primo che dà errore (nessuno sostituisce né "
                       "elimina un file che non sia anche altrove), i comandi\n";
    text += commandLines(work.commands);
    if (!work.aside.empty())
        text += "In " + work.aside +
                " vanno i file che la cartella del programma ha già con un contenuto diverso, le copie interrotte di "
                "un file di cui c'è ancora l'originale, e le copie di un file della versione precedente che in " +
                r_.build + " è cambiato dopo la copia (quello di " + r_.build +
                " entra nella cartella del programma): controllarli prima di eliminarli.\n";
    return text + notFilesText(work) + "Poi avviare di nuovo.";
}

std::string Installer::notFilesText(const HandWork& work) const {
    std::string text;
    for (const std::string& path : work.notFiles)
        text += path +
                " non è un file né una cartella (un collegamento?), e l'installazione non lo copia: i comandi "
                "lo mettono da parte. Se portava a un file dell'officina, copiare quel file al suo nome nella "
                "cartella del programma.\n";
    return text;
}

int Installer::notMadeHere(const std::string& path, const std::string& where, mode_t mode, uid_t owner) {
    const bool folder = S_ISDIR(mode);
    const bool other = owner != ::geteuid();
    const std::string user = userName(owner);
    std::string name = baseName(path);
    if (name.size() > 1 && name[0] == '.') name.erase(0, 1);
    return fail(cannotInstall() + ": " + asItWas(false) + ".\nCausa: al nome " + path + ", " + where + ", c'è " +
                kindOf(mode) + (other ? " dell'utente " + user : std::string()) +
                ", che nessuna installazione di questo utente vi ha messo: l'installazione non usa né elimina "
                "ciò che vi si trova. " +
                (folder && other && ::geteuid() == 0
                     ? "Se è rimasta da un'installazione interrotta dell'utente " + user +
                           ", avviare di nuovo l'installazione come " + user + ", che la completa. Altrimenti: "
                     : std::string()) +
                setAsideText(path, name, owner, folder));
}

void Installer::handAsk(bool intoNew, HandMoveIn* ask) const {
    ask->to = intoNew ? -1 : folder_.get();
    ask->toPath = r_.target;
    ask->build = build_.get();
    ask->buildPath = r_.build;
    ask->data = data_.get();
    ask->dataPath = r_.data;
}

std::string Installer::bringByHandText() {
    HandMoveIn ask;
    handAsk(false, &ask);
    int error = 0;
    if (!aside(&ask.aside, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    const HandWork work = bringByHand(ask);
    if (work.error) return " Non è stato possibile leggere " + work.errorAt + "." + causeText(work.error);
    return " Per portare a mano nella cartella del programma i file della versione precedente che le mancano, "
           "senza sostituire nulla di ciò che vi è già, eseguire uno dopo l'altro, fermandosi al primo che dà "
           "errore, i comandi\n" +
           commandLines(work.commands) +
           (work.aside.empty() ? std::string()
                               : "In " + work.aside +
                                     " va il file iniziale che la cartella del programma ha al posto di quello della "
                                     "versione precedente: controllarlo prima di eliminarlo.\n") +
           notFilesText(work) + "Poi avviare di nuovo.";
}

std::string Installer::setAsideText(const std::string& path, const std::string& as, uid_t owner, bool folder) {
    std::string into;
    int error = 0;
    if (!aside(&into, &error))
        return "Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    const uid_t me = ::geteuid();
    if (owner == me || me == 0)
        return withCommands(folder ? "Metterla da parte, fuori dalla cartella del programma, senza eliminarla,"
                                   : "Metterlo da parte, fuori dalla cartella del programma, senza eliminarlo,",
                            setAside(path, into, as)) +
               "poi avviare di nuovo.";
    // Another user's: this user could neither move it out nor be given it.
    return std::string(folder ? "La" : "Lo") + " metta da parte, fuori dalla cartella del programma, " +
           (owner == 0 ? std::string("un amministratore")
                       : "l'utente " + userName(owner) + ", oppure un amministratore") +
           withCommands(setAside(path, into, as, false, true)) + "poi avviare di nuovo.";
}

std::string Installer::eitherAside(const std::string& folderFile, const std::string& leftFile,
                                   const std::string& leftAs, const std::string& at, const std::string& whose) {
    std::string folder;
    int error = 0;
    if (!aside(&folder, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    return " Controllare quale dei due tenere. Per tenere quello della cartella del programma, mettere da parte, "
           "senza eliminarlo, quello " +
           whose + withCommands(setAside(leftFile, folder, joinPath(leftAs, at))) + "oppure, per tenere quello " +
           whose + ", mettere da parte l'altro" + withCommands(setAside(folderFile, folder, at)) +
           "poi avviare di nuovo.";
}

}  // namespace kv::install
