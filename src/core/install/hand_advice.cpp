// What the install tells the user to type where it cannot go on by itself:
// the commands by_hand.h computes from what the install saw, in a message's
// words. The check before the build and the install give the same commands
// for the same disk. No command deletes what may be a file's only copy, and
// none gives this user another user's files: those are set aside by their
// owner or by an administrator. Nothing here changes a disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "install/by_hand.h"
#include "install/earlier_plan.h"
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

Advice Installer::byHand(int dir, const std::string& name, const std::string& leftPath, bool intoNew) {
    HandMoveIn ask;
    Fd left(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!left) return " Non è stato possibile leggere " + leftPath + "." + causeText(errno);
    int error = 0;
    if (!aside(&ask.aside, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    ask.from = left.get();
    ask.fromPath = leftPath;
    // Another user's things in it get another name beside it, by this
    // user's own rename: they stay their owner's, never in a folder this
    // user made for them.
    const std::string beside = leftPath.substr(0, leftPath.rfind('/'));
    int othersError = 0;
    bool othersStay = false;
    ask.asideOthers = [this, beside, &othersError, &othersStay](const std::string& path, const std::string&) {
        int error = 0;
        std::vector<std::string> commands = othersAsideCommands(path, beside, &error);
        if (error && !othersError) othersError = error;
        if (commands.empty()) othersStay = true;
        return commands;
    };
    handAsk(intoNew, &ask);
    ask.wholeNew = intoNew;  // a build cut off left it: the build folder holds the program files
    // The earlier version's files come in where the plan looks at them: the
    // folder as it will be once the left folder's files are in. A workshop's
    // folder gets none of them, nor has any of its files set aside for them.
    ask.bringEarlier = intoNew;
    // The plan over the folder with what the left folder holds: what it
    // brings is what the folder still lacks once that is in.
    Holdings h;
    h.folder = intoNew ? -1 : folder_.get();
    h.folderPath = intoNew ? leftPath : r_.target;
    h.hasProgram = !intoNew && hasProgram_;
    h.left = {left.get()};
    h.leftPaths = {leftPath};
    if (!intoNew) {
        if (topListed_) h.lists.push_back(&topList_);
        if (copyListRead_ && name == kCopying) h.lists.push_back(&copyList_);
        std::string errorAt;
        const Answer looked = looksAtEarlier(h, &errorAt);
        if (looked.error) return " Non è stato possibile leggere " + errorAt + "." + causeText(looked.error);
        ask.bringEarlier = looked.yes;
    }
    EarlierPlan plan;
    if (ask.bringEarlier) {
        plan = planEarlier(originals(), h);
        if (plan.stop == EarlierPlan::Stop::Error)
            return " Non è stato possibile leggere " + plan.errorAt + "." + causeText(plan.error);
        ask.plan = &plan;
    }

    const HandWork work = moveInByHand(ask);
    if (work.error) return " Non è stato possibile leggere " + work.errorAt + "." + causeText(work.error);
    if (othersError) return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(othersError);
    std::string then;
    if (!work.aside.empty())
        then = "In " + work.aside +
               " vanno i file che la cartella del programma ha già con un contenuto diverso, le copie interrotte di "
               "un file di cui c'è ancora l'originale, e le copie di un file della versione precedente che in " +
               r_.build + " è cambiato dopo la copia (quello di " + r_.build +
               " entra nella cartella del programma): controllarli prima di eliminarli.\n";
    if (othersStay)
        then += "Ciò che in " + leftPath +
                " è di un altro utente e che i comandi non mettono da parte lo sposti fuori da lì il suo proprietario "
                "o un amministratore: l'utente " +
                userName(::geteuid()) + " non può dargli un altro nome.\n";
    return oneWay(" Non eliminare " + leftPath +
                      ": può contenere file dell'officina che non sono altrove. Portare a mano i suoi file " +
                      (intoNew ? "nella nuova cartella del programma" : "nella cartella del programma") +
                      (work.brings ? ", con quelli della versione precedente che le mancano" : "") +
                      " (nessun comando sostituisce né elimina un file che non sia anche altrove)",
                  work.commands, then + notFilesText(work) + "Poi avviare di nuovo.");
}

std::string Installer::notFilesText(const HandWork& work) const {
    std::string text;
    for (const std::string& path : work.setAsideHere)
        text += path +
                " non è un file né una cartella (un collegamento?) e sta al nome di un file della versione "
                "precedente: i comandi lo mettono da parte, senza aprirlo, e portano al suo posto quello della "
                "versione precedente.\n";
    for (const std::string& path : work.notFiles) {
        if (std::find(work.linksKept.begin(), work.linksKept.end(), path) != work.linksKept.end()) {
            text += path +
                    " è un collegamento a un file, che l'installazione non copia, e la cartella del programma ha già "
                    "al suo nome un file diverso da quello a cui porta: quello della cartella del programma resta "
                    "com'è, e i comandi mettono da parte il collegamento. Se serve l'altro, copiarlo a mano dopo "
                    "aver messo da parte quello della cartella del programma.\n";
            continue;
        }
        if (std::find(work.linksToTheirs.begin(), work.linksToTheirs.end(), path) != work.linksToTheirs.end()) {
            text += path +
                    " è un collegamento a un file di un altro utente, che l'installazione non copia né apre: i "
                    "comandi mettono da parte il collegamento, e il file a cui porta resta del suo proprietario.\n";
            continue;
        }
        if (std::find(work.linksBrought.begin(), work.linksBrought.end(), path) != work.linksBrought.end()) {
            text += path +
                    " è un collegamento a un file, che l'installazione non copia: i comandi copiano nella "
                    "cartella del programma il file a cui porta, poi mettono da parte il collegamento.\n";
            continue;
        }
        text += path +
                " non è un file né una cartella (un collegamento?), e l'installazione non lo copia: i comandi "
                "lo mettono da parte. Se portava a un file dell'officina, copiare quel file al suo nome nella "
                "cartella del programma.\n";
    }
    return text;
}

int Installer::notMadeHere(const std::string& path, const std::string& where, mode_t mode, uid_t owner,
                           const std::string& besideDir) {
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
                setAsideText(path, name, owner, folder, besideDir));
}

void Installer::handAsk(bool intoNew, HandMoveIn* ask) const {
    ask->to = intoNew ? -1 : folder_.get();
    ask->toPath = r_.target;
    ask->build = build_.get();
    ask->buildPath = r_.build;
    ask->data = data_.get();
    ask->dataPath = r_.data;
}

Advice Installer::setAsideText(const std::string& path, const std::string& as, uid_t owner, bool folder,
                               const std::string& besideDir) {
    const uid_t me = ::geteuid();
    int error = 0;
    if (owner == me) {
        std::string into;
        if (!aside(&into, &error))
            return "Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
        return oneWay(folder ? "Metterla da parte, fuori dalla cartella del programma, senza eliminarla,"
                             : "Metterlo da parte, fuori dalla cartella del programma, senza eliminarlo,",
                      setAside(path, into, as), "poi avviare di nuovo.");
    }
    // Another user's: it stays that user's, and this user only gives it
    // another name beside where it stands, by its own rights.
    const std::vector<std::string> commands = othersAsideCommands(path, besideDir, &error);
    const std::string where = path.substr(0, path.rfind('/'));
    if (error) return "Non è stato possibile leggere la cartella " + where + "." + causeText(error);
    return othersAsideAdvice(owner, folder, commands, besideDir.empty() ? where : besideDir);
}

Advice Installer::othersAsideAdvice(uid_t owner, bool folder, const std::vector<std::string>& commands,
                                    const std::string& where) const {
    const std::string it = folder ? "la" : "lo";
    const std::string user = userName(owner);
    const std::string me = "l'utente " + userName(::geteuid());
    if (commands.empty())
        return Advice{
            {},
            "È dell'utente " + user + ", e " + me + " non può dargli un altro nome in " + where + ": " + it +
                " sposti altrove " +
                (owner == 0 ? std::string("un amministratore") : "l'utente " + user + " o un amministratore") +
                ", poi avviare di nuovo; oppure installare il programma in un'altra cartella."};
    return oneWay("Resta dell'utente " + user + ": " +
                      (owner == 0 ? std::string("un amministratore") : "lui o un amministratore") + " può spostar" +
                      it + " altrove. Intanto " + me +
                      " può dargli un altro nome accanto a dove si trova, senza eliminar" + it + " né prender" + it +
                      " per sé,",
                  commands,
                  "poi avviare di nuovo: l'installazione prosegue senza di " + std::string(folder ? "essa" : "esso") +
                      " e " + it + " lascia dov'è.");
}

std::vector<std::string> Installer::othersAsideCommands(const std::string& path, const std::string& besideDir,
                                                        int* error, std::string* as) {
    *error = 0;
    const uid_t me = ::geteuid();
    // One rename by this user, from a folder of this user's into one of this
    // user's: no folder is made, nothing is replaced (-n), and the thing
    // stays its owner's, where it stood or beside it. Where either folder is
    // not this user's, this user has no command of its own for it.
    const std::string from = path.substr(0, path.rfind('/'));
    const std::string dir = besideDir.empty() ? from : besideDir;
    for (const std::string& folder : {from, dir}) {
        Fd at(sys::open(folder.empty() ? "/" : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (!at || sys::fstat(at.get(), &st) != 0) {
            *error = errno;
            return {};
        }
        if (me != 0 && st.st_uid != me) return {};
    }
    Fd at(sys::open(dir.empty() ? "/" : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at) {
        *error = errno;
        return {};
    }
    std::string name;
    if ((*error = freeSetAsideName(at.get(), baseName(path), &name))) return {};
    if (as) *as = joinPath(dir, name);
    return {"mv -n -T -- " + shellQuoted(path) + " " + shellQuoted(joinPath(dir, name))};
}

Advice Installer::eitherAside(const std::string& folderFile, const std::string& leftFile, const std::string& leftAs,
                              const std::string& at, const std::string& whose) {
    std::string folder;
    int error = 0;
    if (!aside(&folder, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    return orElse(oneWay(" Controllare quale dei due tenere. Per tenere quello della cartella del programma, mettere "
                         "da parte, senza eliminarlo, quello " +
                             whose,
                         setAside(leftFile, folder, joinPath(leftAs, at))),
                  oneWay("per tenere quello " + whose + ", mettere da parte l'altro", setAside(folderFile, folder, at),
                         "poi avviare di nuovo."));
}

}  // namespace kv::install
