// What an install or a check cut off left at the install's other names: the
// program files' temporary copies, the folder a new folder is filled in
// beside its place, the folder in which the check tries a disk. Only what an
// install of this user's made goes, through Removal; anything else is named
// and left.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/words.h"

namespace kv::install {

// The program files' temporary copies an install cut off left (removed
// when the copies are made again): only this user's regular files, which
// is all an install puts there. Anything else is named and left.
int Installer::lookAtLeftProgramParts() {
    for (const Entry& e : programs_)
        for (const bool older : {false, true}) {
            const std::string left = older ? programOld(e.name) : programPart(e.name);
            struct stat st {};
            const Answer there = present(folder_.get(), left, &st);
            if (there.error)
                return fail("Impossibile controllare se nella cartella del programma " + r_.target + " è rimasto " +
                            left + " da un'installazione interrotta. " + asItWas(true) + "." + causeText(there.error));
            if (there.yes && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
                return notMadeHere(
                    joinPath(r_.target, left),
                    older ? "dove l'installazione tiene la versione precedente di " + e.name + " mentre la sostituisce"
                          : "dove l'installazione prepara la nuova versione di " + e.name,
                    st.st_mode, st.st_uid);
        }
    return 0;
}

// The folder a new folder's install fills (".NAME.nuova", beside the
// program folder's place), left by an install cut off: this user's folder
// goes (with `remove`; else it is only looked at) where the removal
// removes it whole. One that holds a file seen nowhere else is named and
// kept, and stops the install. Anything else there is not a folder this
// user's install made: it is named and left where the install `needs` the
// name (a new folder's), and not looked at where it does not.
int Installer::lookAtStage(bool needs, bool remove) {
    const std::string stage = "." + name_ + ".nuova";
    const std::string stagePath = joinPath(holderPath_, stage);
    struct stat st {};
    const Answer there = present(holder_.get(), stage, &st);
    if (there.error) return fail("Impossibile leggere la cartella " + holderPath_ + "." + causeText(there.error));
    if (!there.yes) return 0;
    const std::string cannot = needs ? "Impossibile creare la cartella del programma " + r_.target : cannotInstall();
    if (st.st_uid != ::geteuid()) {
        if (!needs) return 0;
        const std::string what = S_ISDIR(st.st_mode)   ? "la cartella "
                                 : S_ISLNK(st.st_mode) ? "il collegamento "
                                                       : "il file ";
        return fail(
            cannot + ": nella cartella " + holderPath_ + ", al nome che l'installazione usa per prepararla, c'è " +
            what + stagePath + ", che appartiene all'utente " + userName(st.st_uid) +
            ": non è rimasto da un'installazione interrotta di questo utente, e l'installazione non lo "
            "usa né lo elimina. Chiedere all'utente " +
            userName(st.st_uid) + " di toglierlo, oppure un amministratore lo toglie con il comando\n  sudo rm -r " +
            shellQuoted(stagePath) +
            "\npoi avviare di nuovo; altrimenti indicare un'altra cartella con "
            "KAVELTO_HOME.");
    }
    if (!S_ISDIR(st.st_mode)) {
        if (!needs) return 0;
        return fail(cannot + ".\nCausa: nella cartella " + holderPath_ +
                    ", al nome che l'installazione usa per preparare la cartella del programma, c'è " +
                    kindOf(st.st_mode) + ", " + stagePath +
                    ", che nessuna installazione vi ha messo: l'installazione non usa né elimina ciò che vi si "
                    "trova. Spostarlo altrove (o eliminarlo, se non serve), poi avviare di nuovo.");
    }
    const Removal::Kept k = remove ? removal_.remove(holder_.get(), stage, Removal::Holds::Stage)
                                   : removal_.look(holder_.get(), stage, Removal::Holds::Stage);
    if (!k) return 0;
    const std::string state = needs ? " La cartella del programma non è stata creata." : " " + asItWas(true) + ".";
    if (k.why == Removal::Why::Error)
        return fail("Impossibile " +
                    std::string(k.origin != Removal::Origin::None ? "controllare "
                                : remove                          ? "eliminare "
                                                                  : "leggere ") +
                    stagePath + ", rimasta da un'installazione interrotta." + state + keptError(stagePath, k));
    return fail(cannot + "." + state + "\nCausa: " + stagePath +
                ", la cartella in cui un'installazione interrotta preparava la cartella del programma, non viene "
                "usata né eliminata, perché " +
                keptText(stagePath, k) + ". Spostare " + stagePath +
                " altrove (o rinominarla), senza eliminarla, poi avviare di nuovo.");
}

// Removes the trial folder a check cut off left in the program folder:
// this user's folder, holding nothing but what a trial makes. Anything
// else at its name is named and left, by the install and by the check
// alike.
int Installer::dropLeftTrial() {
    struct stat st {};
    const Answer there = present(folder_.get(), kTrial, &st);
    if (there.error) return unreadableFolder(there.error);
    if (!there.yes) return 0;
    const std::string trialPath = joinPath(r_.target, kTrial);
    Removal::Kept k;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
        k = removal_.remove(folder_.get(), kTrial, Removal::Holds::Trial);
        if (!k) return 0;
        if (k.why == Removal::Why::Error)
            return fail("Impossibile eliminare " + trialPath + ", rimasta da un controllo interrotto. " +
                        asItWas(true) + "." + problemText(Problem{k.error, 0, false, k.at}, trialPath, "leggere"));
    }
    const std::string what =
        k ? "una cartella, e " + keptText(trialPath, k)
          : kindOf(st.st_mode) + (st.st_uid != ::geteuid() ? " dell'utente " + userName(st.st_uid) : std::string());
    return fail(cannotInstall() + ": " + asItWas(false) + ".\nCausa: al nome " + trialPath +
                ", dove il controllo del disco prova a spostare un file, c'è " + what +
                ", che nessun controllo vi ha messo: non viene usato né eliminato. Spostarlo altrove (o "
                "eliminarlo, se non serve), poi avviare di nuovo.");
}

}  // namespace kv::install
