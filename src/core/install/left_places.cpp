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

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/same_bytes.h"
#include "install/run_series.h"
#include "install/sys.h"
#include "install/tree_list.h"
#include "install/words.h"

namespace kv::install {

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

int Installer::wholeStage(bool* whole) {
    *whole = false;
    const std::string stage = stageName(name_);
    const std::string stagePath = joinPath(holderPath_, stage);
    const std::string cannotRead = "Impossibile leggere " + stagePath +
                                   ", rimasta da un'installazione interrotta. La cartella del programma "
                                   "non è stata creata.";
    struct stat st {};
    const Answer there = present(holder_.get(), stage, &st);
    if (there.error) return fail("Impossibile leggere la cartella " + holderPath_ + "." + causeText(there.error));
    if (!there.yes || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return 0;
    Fd fd(sys::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return 0;  // looked at again, as it is now
        return fail(cannotRead + causeText(errno));
    }
    if (sys::fstat(fd.get(), &st) != 0) return fail(cannotRead + causeText(errno));
    if (st.st_uid != ::geteuid()) return 0;
    const StageJudged j = judgeStage(originals(), fd.get(), stagePath);
    if (j.error)
        return fail(cannotRead + (j.listing.error          ? problemText(j.listing, stagePath, "leggere")
                                  : !j.unread.path.empty() ? unreadText(j.unread, j.error)
                                                           : causeText(j.error)));
    const Mismatch& m = j.m;
    switch (m.kind) {
    case Mismatch::None:
    case Mismatch::Changed:
    case Mismatch::Extra:
    case Mismatch::Missing:
        // Whole, or not whole (then taken apart where every file of it is
        // seen elsewhere, by lookAtStage).
        break;
    case Mismatch::Differs: {
        const std::string file = joinPath(stagePath, m.at);
        return fail(
            "Impossibile creare la cartella del programma " + r_.target + ": la cartella " + stagePath +
            ", preparata da un'installazione interrotta, è completa, ma non viene messa al suo posto.\nCausa: " + file +
            " e " + joinPath(r_.build, m.at) +
            ", il file della versione precedente da cui è stato copiato, ora hanno un contenuto diverso: "
            "l'installazione non sceglie da sola quale tenere." +
            differsAdvice(file, joinPath(stageName(name_).substr(1), m.at), m.at,
                          "Non eliminare né spostare " + stagePath + ": contiene i file dell'officina."));
    }
    }
    *whole = j.whole;
    return 0;
}

int Installer::lookAtStage(bool needs, bool remove) {
    const std::string stage = stageName(name_);
    const std::string stagePath = joinPath(holderPath_, stage);
    struct stat st {};
    const Answer there = present(holder_.get(), stage, &st);
    if (there.error) return fail("Impossibile leggere la cartella " + holderPath_ + "." + causeText(there.error));
    if (!there.yes) return 0;
    const std::string cannot = needs ? "Impossibile creare la cartella del programma " + r_.target : cannotInstall();
    const bool folder = S_ISDIR(st.st_mode);
    if (st.st_uid != ::geteuid()) {
        if (!needs) return 0;
        const std::string what = folder ? "la cartella " : S_ISLNK(st.st_mode) ? "il collegamento " : "il file ";
        return fail(cannot + ": nella cartella " + holderPath_ +
                    ", al nome che l'installazione usa per prepararla, c'è " + what + stagePath +
                    ", che appartiene all'utente " + userName(st.st_uid) +
                    ": non è rimasto da un'installazione interrotta di questo utente, e l'installazione non lo "
                    "usa né lo elimina. " +
                    (folder && ::geteuid() == 0 ? "Se è rimasta da un'installazione interrotta dell'utente " +
                                                      userName(st.st_uid) + ", avviare di nuovo l'installazione come " +
                                                      userName(st.st_uid) + ", che la completa. Altrimenti: "
                                                : std::string()) +
                    setAsideText(stagePath, stageName(name_).substr(1), st.st_uid, folder) +
                    " Altrimenti indicare un'altra cartella con KAVELTO_HOME.");
    }
    if (!folder) {
        if (!needs) return 0;
        return fail(cannot + ".\nCausa: nella cartella " + holderPath_ +
                    ", al nome che l'installazione usa per preparare la cartella del programma, c'è " +
                    kindOf(st.st_mode) + ", " + stagePath +
                    ", che nessuna installazione vi ha messo: l'installazione non usa né elimina ciò che vi si "
                    "trova. " +
                    setAsideText(stagePath, stageName(name_).substr(1), st.st_uid, false));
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
    if (k.why == Removal::Why::Changed)
        return fail(cannot + "." + state + "\nCausa: " + keptText(stagePath, k) + ". Avviare di nuovo.");
    return fail(cannot + "." + state + "\nCausa: " + stagePath +
                ", la cartella in cui un'installazione interrotta preparava la cartella del programma, non viene "
                "usata né eliminata, perché " +
                keptText(stagePath, k) + "." + byHand(holder_.get(), stage, stagePath, needs));
}

int Installer::lookAtTopList() {
    const std::string where =
        "dove l'installazione tiene l'elenco di ciò che ha preparato per una nuova cartella del programma";
    // The list's writing name: at the folder's top only as a second name of
    // the list itself (its move by a link cut before the unlink), which
    // goes; anything else there is no install's.
    struct stat writing {};
    const Answer second = present(folder_.get(), kWholeWriting, &writing);
    if (second.error) return unreadableFolder(second.error);
    if (second.yes) {
        const std::string path = joinPath(r_.target, kWholeWriting);
        Answer same;
        if (S_ISREG(writing.st_mode) && writing.st_uid == ::geteuid())
            same = sameFile(folder_.get(), kWholeWriting, folder_.get(), kWhole);
        if (same.error == ENOENT) same = Answer{};  // no list beside it: no second name
        if (same.error) return fail("Impossibile leggere " + path + "." + causeText(same.error));
        if (!same.yes) return notMadeHere(path, where, writing.st_mode, writing.st_uid);
        if (!r_.checkOnly)
            if (const int error = removal_.removeSecondName(folder_.get(), kWholeWriting, folder_.get(), kWhole))
                if (error != ENOENT)
                    return fail("Impossibile eliminare " + path + ", rimasto da un'installazione interrotta. " +
                                asItWas(true) + "." + causeText(error == ESTALE ? EEXIST : error));
    }
    struct stat st {};
    const Answer there = present(folder_.get(), kWhole, &st);
    if (there.error) return unreadableFolder(there.error);
    if (!there.yes) return 0;
    const std::string path = joinPath(r_.target, kWhole);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return notMadeHere(path, where, st.st_mode, st.st_uid);
    // The record of a series moved here from the copy by a copy (a disk
    // without links), cut before it was whole: the copy still holds the
    // record whole under its writing name, and the move ends now (the check,
    // which changes nothing, reads the record there).
    int recordAt = folder_.get();
    const char* recordName = kWhole;
    Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!copy && errno != ENOENT && errno != ENOTDIR && errno != ELOOP) return unreadableFolder(errno);
    if (copy && st.st_nlink == 1) {
        Fd top(sys::openat(folder_.get(), kWhole, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!top) return fail("Impossibile leggere " + path + "." + causeText(errno));
        const Comparison cut = startsOf(top.get(), copy.get(), kWholeWriting);
        if (cut.error) return fail("Impossibile leggere " + path + "." + causeText(cut.error));
        if (cut.yes && r_.checkOnly) {
            recordAt = copy.get();
            recordName = kWholeWriting;
        } else if (cut.yes) {
            if (const int error = moveByCopy(removal_, copy.get(), kWholeWriting, folder_.get(), kWhole))
                return fail("Impossibile completare " + path + ", rimasto da un'installazione interrotta. " +
                            asItWas(true) + "." + causeText(error));
        }
    }
    // A new folder's list, which came in with the folder when an install was
    // cut off just after it gave the folder its name, or the record of the
    // series an update began (recordSeries): the install's own. It stays
    // until the update that follows has brought what the plan brings
    // (dropTopList): until then it shows a series of runs under way.
    topList_.clear();
    bool damaged = false;
    mode_t kind = S_IFREG;
    const Answer listed = readWholeList(recordAt, &topList_, &damaged, &kind, &topListSt_, recordName);
    if (listed.error) return fail("Impossibile leggere " + path + "." + causeText(listed.error));
    if (!listed.yes) return notMadeHere(path, where, st.st_mode, st.st_uid);
    if (seriesEnded(topListSt_)) {
        // Left by a run that ended done (run_series.h): what the folder
        // holds is the workshop's, and the list only goes.
        topList_.clear();
        if (r_.checkOnly) return 0;
        if (const Removal::Kept k = removal_.remove(folder_.get(), kWhole, Removal::Holds::Record))
            warn("Kavelto: non è stato possibile eliminare " + path +
                 ", l'elenco lasciato da un'installazione già conclusa: lo elimina il prossimo avvio." +
                 (k.error ? causeText(k.error) : keptCause(r_.target, kWhole, k)));
        return 0;
    }
    topListed_ = true;
    return 0;
}

int Installer::dropTopList() {
    if (!topListed_) return 0;
    const std::string path = joinPath(r_.target, kWhole);
    int error = 0;
    const int marked = markEnded(folder_.get(), kWhole);  // the series ends here (run_series.h)
    if (const Removal::Kept k = removal_.remove(folder_.get(), kWhole, Removal::Holds::Record))
        error = k.error ? k.error : EEXIST;
    // Neither marked nor removed: the series goes on, and the run says so.
    if (error && marked) return error;
    // (Its removal reaches the disk with the update's last sync of the
    // folder, which confirms the whole update.)
    if (!error) {
        topListed_ = false;
        return 0;
    }
    // What the folder saves from now on is the workshop's own, whatever the
    // list says: the next run only removes it.
    warn("Kavelto: il programma è stato installato nella cartella " + r_.target +
         ", ma non è stato possibile eliminare " + path +
         ", l'elenco di ciò che l'installazione vi ha portato: lo elimina il prossimo avvio." + causeText(error));
    return 0;
}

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
                ", che nessun controllo vi ha messo: l'installazione non usa né elimina ciò che vi si trova. " +
                setAsideText(trialPath, std::string(kTrial).substr(1),
                             k && k.why == Removal::Why::OtherUser ? k.owner : st.st_uid, S_ISDIR(st.st_mode)));
}

}  // namespace kv::install
