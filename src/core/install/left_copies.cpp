// The copies an install cut off left inside the program folder
// (".archivi.copia", and an earlier version's ".archivi.pronti"), judged
// before anything is changed: whole (its list there and agreeing with it), a
// part copy that may go, or kept and named with what to do. Nothing here moves
// a file; the one removal it makes, of a part copy, goes through Removal.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "install/by_hand.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/run_series.h"
#include "install/sys.h"
#include "install/tree_list.h"
#include "install/words.h"

namespace kv::install {

int Installer::lookInsideLeft(int copy, const std::string& copyPath, bool unlisted, std::vector<Entry>* got) {
    const Problem p = listTree(copy, "", got, 0, [unlisted](const std::string& n, const struct stat& st) {
        return !isListName(n) && !(unlisted && (n == kTried || n == kTriedMoved) && S_ISREG(st.st_mode) &&
                                   st.st_size == 0 && st.st_uid == ::geteuid());
    });
    std::string where;
    uid_t owner = 0;
    std::string what;
    if (p.error || p.changed)
        return fail("Impossibile leggere " + copyPath + ", rimasta da un'installazione interrotta. " + asItWas(true) +
                    "." + problemText(p, copyPath, "leggere"));
    if (p.kind) {
        where = p.at;
        what = " è " + kindOf(p.kind) + ", non un file né una cartella";
    } else if (othersIn(*got, "", &where, &owner)) {
        what = " appartiene all'utente " + userName(owner);
    } else {
        return 0;
    }
    const std::string path = joinPath(copyPath, where);
    // Another user's thing gets another name beside the copy, not inside it:
    // a copy that still holds it would be refused at every run.
    const std::string beside = copyPath.substr(0, copyPath.rfind('/'));
    return fail(
        cannotMoveIn(copyPath) + untouched(copyPath, false) + "\nCausa: " + path + what +
        ": nessuna installazione di questo utente ve l'ha messo, e l'installazione non lo sposta nella "
        "cartella del programma né lo elimina. La copia non viene usata. Non eliminare " +
        copyPath + ". " +
        setAsideText(path, joinPath(baseName(copyPath).substr(1), where), p.kind ? ::geteuid() : owner, false, beside));
}

Advice Installer::differsAdvice(const std::string& file, const std::string& fileAs, const std::string& at,
                                const std::string& keep, const std::string& alsoAt) {
    std::string folder;
    int error = 0;
    if (!aside(&folder, &error))
        return " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error);
    const std::string original = joinPath(r_.build, at);
    std::vector<std::string> first = setAside(file, folder, fileAs);
    if (!alsoAt.empty()) {
        // Its second name in the program folder goes too, once the file set
        // aside is seen to be that very file.
        first.push_back("cmp -- " + shellQuoted(joinPath(folder, fileAs)) + " " + shellQuoted(alsoAt));
        first.push_back("rm -- " + shellQuoted(alsoAt));
    }
    for (const std::string& c : putBack(original, file, false)) first.push_back(c);
    return orElse(oneWay(" " + keep +
                             (alsoAt.empty() ? std::string()
                                             : " Lo stesso file è anche nella cartella del programma, " + alsoAt +
                                                   ", con lo stesso nome: uno spostamento interrotto a metà.") +
                             " Controllare quale dei due tenere. Per tenere quello di " + r_.build +
                             " (salvato di nuovo dopo l'installazione interrotta?), mettere da parte, senza "
                             "eliminarlo, l'altro e copiarne al suo posto il contenuto nuovo",
                         first),
                  oneWay("per tenere quello copiato, mettere da parte quello di " + r_.build,
                         setAside(original, folder, joinPath("versione-precedente", at)), "poi avviare di nuovo."));
}

Answer Installer::underBothNames(const std::string& copyName, const std::string& at) const {
    Fd copy(sys::openat(folder_.get(), copyName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Fd folder(sys::dupCloexec(folder_.get()));
    if (!copy || !folder) return Answer{false, errno};
    const std::vector<std::string> names = splitPath(at);
    for (size_t k = 0; k + 1 < names.size(); ++k) {
        Fd a(sys::openat(copy.get(), names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!a) return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Answer{} : Answer{false, errno};
        Fd b(sys::openat(folder.get(), names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!b) return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Answer{} : Answer{false, errno};
        copy = std::move(a);
        folder = std::move(b);
    }
    Answer same = sameFile(copy.get(), names.back(), folder.get(), names.back());
    if (same.error == ENOENT) same = Answer{};
    return same;
}

int Installer::refuseMismatch(const std::string& copyPath, const Mismatch& m, bool begun, bool holdsFiles) {
    const std::string path = joinPath(copyPath, m.at);
    std::string cause;
    switch (m.kind) {
    case Mismatch::None:
        return 0;
    case Mismatch::Differs:
        return refuseDiffersInCopy(copyPath, m, begun, holdsFiles);
    case Mismatch::Changed:
        cause = path + " non è più come era quando la copia è stata controllata";
        break;
    case Mismatch::Extra:
        cause = path + " non era nella copia quando è stata controllata, e non è uguale a nessun originale";
        break;
    case Mismatch::Missing:
        cause = path + (m.inFolder ? " non è nella copia, e al suo nome nella cartella del programma c'è " +
                                         kindOf(m.inFolder) + " invece " + (m.folder ? "della cartella" : "del file")
                                   : std::string(" non è più nella copia, né nella cartella del programma"));
        break;
    }
    std::string original;
    int error = 0;
    if (m.kind != Mismatch::Extra && !originalOf(originals(), m.at, m.folder, &original, &error))
        return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." + causeText(error));
    return refuseChangedCopy(copyPath, m, begun, cause, original);
}

int Installer::refuseDiffersInCopy(const std::string& copyPath, const Mismatch& m, bool begun, bool holdsFiles) {
    const std::string file = m.inFolder ? joinPath(r_.target, m.at) : joinPath(copyPath, m.at);
    // The copy's file also at its name in the program folder, one file
    // under two names: a move by a link cut before its unlink.
    Answer both;
    if (!m.inFolder) both = underBothNames(baseName(copyPath), m.at);
    if (both.error)
        return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." +
                    problemText(Problem{both.error, 0, false, m.at}, r_.target, "leggere"));
    // What not to touch: the copy where it holds files not yet in the
    // folder; else its list alone, which says what the install brought.
    const std::string keep = holdsFiles
                                 ? "Non eliminare né spostare " + copyPath +
                                       ": contiene file dell'officina che non sono ancora nella cartella del programma."
                                 : "Non eliminare " + joinPath(copyPath, kWhole) +
                                       ": dice quali file l'installazione ha portato nella cartella del programma.";
    return fail(cannotMoveIn(copyPath) + untouched(copyPath, begun) + "\nCausa: " + file +
                (m.inFolder ? ", spostato nella cartella del programma da un'installazione interrotta,"
                            : ", copiato da un'installazione interrotta,") +
                " e " + joinPath(r_.build, m.at) +
                ", il file della versione precedente da cui è stato copiato, ora hanno un contenuto diverso: "
                "l'installazione non sceglie da sola quale tenere, e la copia non viene usata." +
                differsAdvice(file, m.inFolder ? m.at : joinPath(baseName(copyPath).substr(1), m.at), m.at, keep,
                              both.yes ? joinPath(r_.target, m.at) : std::string()));
}

int Installer::refuseChangedCopy(const std::string& copyPath, const Mismatch& m, bool begun, const std::string& cause,
                                 const std::string& original) {
    const std::string path = joinPath(copyPath, m.at);
    int error = 0;
    Advice advice;
    if (m.kind != Mismatch::Extra && original.empty()) {
        advice = byHand(folder_.get(), baseName(copyPath), copyPath);
    } else {
        std::string folder;
        if (!aside(&folder, &error)) return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." + causeText(error));
        const std::string keep = " Non eliminare né spostare " + copyPath +
                                 ": contiene file dell'officina che non sono ancora nella cartella del programma.";
        // What stands in the way goes aside, never away; the original goes
        // back into the copy as it was when the copy was made.
        std::vector<std::string> commands;
        if (m.kind == Mismatch::Changed || m.kind == Mismatch::Extra)
            commands = setAside(path, folder, joinPath(baseName(copyPath).substr(1), m.at));
        else if (m.inFolder)
            commands = setAside(joinPath(r_.target, m.at), folder, m.at);
        if (m.kind != Mismatch::Extra)
            for (const std::string& c : putBack(original, path, m.folder)) commands.push_back(c);
        advice = oneWay(keep + (m.kind == Mismatch::Extra ? " Metterlo da parte, fuori dalla cartella del programma, "
                                                            "senza eliminarlo (può essere l'unica copia di ciò che "
                                                            "contiene),"
                                                          : " Rimettere nella copia l'originale, come era quando la "
                                                            "copia è stata fatta (mettendo da parte, senza "
                                                            "eliminarlo, ciò che ne ha preso il posto),"),
                        commands, "poi avviare di nuovo.");
    }
    return fail(cannotMoveIn(copyPath) + untouched(copyPath, begun) + "\nCausa: " + cause +
                ", e la copia non viene usata." + advice);
}

int Installer::refuseConflict(const std::string& copyPath, int copy, const std::vector<Entry>& got, bool begun) {
    std::string where;
    // A file under both names (a move cut between its link and its unlink),
    // or a copy of it that a move by a copy cut off left, is one file, moved
    // in already or being moved.
    if (const int error = foundInFolder(got, folder_.get(), "", &where, true, copy))
        return fail(cannotMoveIn(copyPath) + " " + asItWas(true) + "." +
                    problemText(Problem{error, 0, false, where}, r_.target, "leggere"));
    if (where.empty()) return 0;
    return fail(
        cannotMoveIn(copyPath) + untouched(copyPath, begun) + "\nCausa: nella cartella del programma c'è già " +
        joinPath(r_.target, where) + ", e la copia ne ha un altro, " + joinPath(copyPath, where) +
        ", che non lo sostituisce: nessuno dei due è stato toccato." +
        eitherAside(joinPath(r_.target, where), joinPath(copyPath, where), baseName(copyPath).substr(1), where));
}

int Installer::lookAtLeftCopies(LeftCopies* out) {
    *out = LeftCopies{};
    if (const int failed = lookAtReady(out)) return failed;
    struct stat st {};
    const Answer copying = present(folder_.get(), kCopying, &st);
    if (copying.error) return unreadableFolder(copying.error);
    if (!copying.yes) return 0;
    const std::string copyPath = joinPath(r_.target, kCopying);
    const std::string cannotRead =
        "Impossibile leggere " + copyPath + ", rimasta da un'installazione interrotta. " + asItWas(true) + ".";
    // An original it is compared with could not be read.
    const std::string cannotJudge =
        "Impossibile controllare " + copyPath + ", rimasta da un'installazione interrotta. " + asItWas(true) + ".";
    Fd copy;
    if (S_ISDIR(st.st_mode)) {
        copy = Fd(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!copy && errno != ENOTDIR && errno != ELOOP) return fail(cannotRead + causeText(errno));
        // Judged as it was opened: what stands there now.
        if (copy && sys::fstat(copy.get(), &st) != 0) return fail(cannotRead + causeText(errno));
    }
    if (!copy || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return notMadeHere(copyPath,
                           "dove l'installazione prepara la copia dei file che porta nella cartella del programma",
                           st.st_mode, st.st_uid);
    std::vector<Entry> whole;
    bool damaged = false;
    mode_t listKind = S_IFREG;
    const Answer listed = readWholeList(copy.get(), &whole, &damaged, &listKind, &copyListSt_);
    if (listed.error) return fail(cannotRead + causeText(listed.error));
    const std::string text = cannotMoveIn(copyPath);
    if (damaged)
        // The list stood at its name, so the copy was whole, and its moves
        // may have begun: what it still holds may be nowhere else in the
        // folder. It is neither used nor removed.
        return fail(text + untouched(copyPath, false) + "\nCausa: l'elenco " + joinPath(copyPath, kWhole) +
                    ", che l'installazione scrive quando la copia è completa e controllata, è danneggiato: " +
                    (S_ISREG(listKind) ? std::string("non si può leggere per intero")
                                       : "al suo posto c'è " + kindOf(listKind)) +
                    ", e non dice più quali file la copia conteneva. La copia non viene usata." +
                    byHand(folder_.get(), kCopying, copyPath));
    if (listed.yes && seriesEnded(copyListSt_)) {
        // Left by a run that ended done (run_series.h): its files are in,
        // what the folder holds is the workshop's, and the copy only goes.
        copy.reset();
        if (r_.checkOnly) return 0;
        const Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy);
        if (k.why == Removal::Why::Error)
            warn("Kavelto: non è stato possibile eliminare " + copyPath +
                 ", rimasta da un'installazione già conclusa: la elimina il prossimo avvio." +
                 keptCause(r_.target, kCopying, k));
        else if (k)
            // Something appeared in it since, which is no file of the
            // install's.
            return fail("Kavelto: " + copyPath +
                        ", rimasta da un'installazione già conclusa, non viene eliminata, "
                        "perché " +
                        keptText(copyPath, k) + ". " + asItWas(true) + "." + byHand(folder_.get(), kCopying, copyPath));
        return 0;
    }
    std::vector<Entry> got;
    if (const int failed = lookInsideLeft(copy.get(), copyPath, !listed.yes, &got)) return failed;
    if (!listed.yes) {
        std::string where;
        Unread unreadable;
        if (const int error = movesShown(originals(), folder_.get(), r_.target, copy.get(), got, &where, &unreadable))
            return fail(text + untouched(copyPath, false) + unreadText(unreadable, error));
        const std::string noList = "\nCausa: in " + copyPath + " manca l'elenco " + kWhole +
                                   ", che l'installazione scrive quando la copia è completa e controllata (è stato "
                                   "eliminato, o non ha mai preso il suo nome)";
        if (!where.empty())
            return fail(text + untouched(copyPath, false) + noList + ", ma nella cartella del programma c'è già " +
                        joinPath(r_.target, where) +
                        ": lo spostamento dei file della copia può essere già iniziato, e senza l'elenco non si "
                        "sa più quali file la copia conteneva. La copia non viene usata." +
                        byHand(folder_.get(), kCopying, copyPath));
        // Nothing shows that a move began: a part copy, which goes only
        // where every file of it is seen elsewhere.
        const Removal::Kept k = removal_.look(folder_.get(), kCopying, Removal::Holds::Copy);
        if (k.why == Removal::Why::Error)
            return fail((k.origin == Removal::Origin::None ? cannotRead : cannotJudge) + keptError(copyPath, k));
        if (k.why == Removal::Why::Changed)
            return fail(cannotRead + "\nCausa: " + keptText(copyPath, k) + ". Avviare di nuovo.");
        if (k) {
            std::string original;
            int error = 0;
            if (!originalOf(originals(), k.at, false, &original, &error)) return fail(cannotRead + causeText(error));
            if (original.empty())
                return fail(text + untouched(copyPath, false) + noList + ", e " + keptText(copyPath, k) +
                            ". La copia non viene usata né eliminata." + byHand(folder_.get(), kCopying, copyPath));
            // The original is there, with other bytes (changed since the
            // copy was made): the copy is an older one, and nothing of it
            // was moved in.
            return fail(text + untouched(copyPath, false) + noList + ", e " + joinPath(copyPath, k.at) +
                        " non è uguale all'originale " + original +
                        ": la copia non viene usata né eliminata. Nulla mostra che lo spostamento dei suoi file "
                        "sia iniziato, e può contenere l'unica copia di file dell'officina. " +
                        setAsideText(copyPath, std::string(kCopying).substr(1), ::geteuid(), true));
        }
        // A whole list at the list's writing name, naming earlier version's
        // files, shows the series of runs that the run which made this copy
        // began: its record, on a disk that takes no move, or its list, cut
        // off before it took its name. The series goes on, though the copy
        // goes.
        std::vector<Entry> writing;
        const Answer series = readWholeList(copy.get(), &writing, &damaged, &listKind, &partListSt_, kWholeWriting);
        if (series.error) return fail(cannotRead + causeText(series.error));
        if (series.yes && namesEarlierFiles(writing)) {
            partList_ = std::move(writing);
            partListed_ = true;
        }
        out->part = true;
        return 0;
    }
    // A whole copy: what it still holds, and what was moved in, must be
    // what its list names.
    copyList_ = whole;
    copyListRead_ = true;
    out->begun = !holdsAllNames(got, whole);
    Mismatch m;
    std::string errorAt;
    Unread unread;
    int error = copyAgrees(originals(), copy.get(), got, &whole, copyPath, &m, &unread);
    if (error) return fail((unread.comparedWith.empty() ? cannotRead : cannotJudge) + unreadText(unread, error));
    if (m.kind == Mismatch::None) {
        const struct timespec at = listedAt(copyListSt_, &st);
        error = accountedFor(originals(), whole, got, folder_.get(), &at, &m, &errorAt);
    }
    if (error)
        return fail(text + " " + asItWas(true) + "." +
                    (errorAt.front() == '/' ? " Non è stato possibile leggere " + errorAt + "." + causeText(error)
                                            : problemText(Problem{error, 0, false, errorAt}, r_.target, "leggere")));
    if (m.kind != Mismatch::None) {
        // (Emptied folders hold nothing of the workshop's.)
        const std::function<bool(const std::vector<Entry>&)> holdsAFile = [&](const std::vector<Entry>& tree) {
            return std::any_of(tree.begin(), tree.end(),
                               [&](const Entry& e) { return !S_ISDIR(e.st.st_mode) || holdsAFile(e.inside); });
        };
        return refuseMismatch(copyPath, m, out->begun, holdsAFile(got));
    }
    if (const int failed = refuseConflict(copyPath, copy.get(), got, out->begun)) return failed;
    out->whole = true;
    return 0;
}

int Installer::lookAtReady(LeftCopies* out) {
    struct stat st {};
    const Answer ready = present(folder_.get(), kReady, &st);
    if (ready.error) return unreadableFolder(ready.error);
    if (!ready.yes) return 0;
    const std::string readyPath = joinPath(r_.target, kReady);
    Fd fd;
    if (S_ISDIR(st.st_mode)) {
        fd = Fd(sys::openat(folder_.get(), kReady, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd && errno != ENOTDIR && errno != ELOOP) return unreadableFolder(errno);
        if (fd && sys::fstat(fd.get(), &st) != 0) return unreadableFolder(errno);
    }
    // Earlier versions left a folder there, their own, never anything
    // else: what is there is someone else's, and is neither used nor
    // removed.
    if (!fd || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return notMadeHere(readyPath, "dove una versione precedente lasciava la cartella degli archivi copiati",
                           st.st_mode, st.st_uid);
    std::vector<Entry> got;
    if (const int failed = lookInsideLeft(fd.get(), readyPath, false, &got)) return failed;
    // (Whether an earlier version had begun to move it in, nothing tells:
    // this run moved nothing of it.)
    if (const int failed = refuseConflict(readyPath, fd.get(), got, false)) return failed;
    out->ready = true;
    return 0;
}

int Installer::removePartCopy() {
    if (const Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy))
        return fail("Impossibile eliminare la cartella " + joinPath(r_.target, kCopying) +
                    ", rimasta da un'installazione interrotta. " + asItWas(true) + "." +
                    keptCause(r_.target, kCopying, k));
    return 0;
}

}  // namespace kv::install
