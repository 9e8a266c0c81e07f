// The update of an existing program folder: what an install cut off left
// completed or removed first; then everything it brings copied into a folder
// of its own, checked, listed, and moved in by renames that never replace,
// the older program files swapped out; a move that fails takes back the ones
// before it. Only the program files are ever replaced.
#include "install/install_job.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/tree_list.h"
#include "install/words.h"

namespace kv::install {

Problem Installer::moveTree(const std::shared_ptr<Fd>& from, const std::shared_ptr<Fd>& to, const std::string& at,
                            std::vector<Move>* moves, bool skipLists) {
    std::vector<std::string> names;
    Problem p;
    if ((p.error = forEachEntry(from->get(), [&](const std::string& name, const struct stat&) {
             if (!skipLists || !isListName(name)) names.push_back(name);
             return true;
         }))) {
        p.at = at;
        return p;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = below(at, name);
        bool bothNames = false;
        const int error = moveNoReplace(removal_, from->get(), name, to->get(), &bothNames);
        if (error == 0) {
            moves->push_back({from, to, name, Move::Moved});
            step("moved " + path);
            continue;
        }
        // In the folder already, though under its old name too: a move to
        // take back, or to end, as one done.
        if (bothNames) moves->push_back({from, to, name, Move::Moved});
        struct stat mine {};
        struct stat there {};
        p.at = path;
        if (error != EEXIST || bothNames) {
            p.error = error;
            return p;
        }
        if (sys::fstatat(from->get(), name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) != 0 ||
            sys::fstatat(to->get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
            p.error = errno;
            return p;
        }
        if (!S_ISDIR(mine.st_mode) || !S_ISDIR(there.st_mode)) {
            p.error = EEXIST;
            return p;
        }
        p.at.clear();
        // A folder there already (an empty attachments folder, a shipped
        // folder): what the copy holds goes into it.
        auto inner = std::make_shared<Fd>(
            sys::openat(from->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        auto target =
            std::make_shared<Fd>(sys::openat(to->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!*inner || !*target) {
            p.error = errno;
            p.at = path;
            return p;
        }
        if ((p = moveTree(inner, target, path, moves))) return p;
    }
    return p;
}

Installer::Failure Installer::copyPrograms(int into) {
    for (const Entry& e : programs_) {
        const std::string part = programPart(e.name);
        for (const std::string& left : {part, programOld(e.name)}) {  // left by a run cut off
            const Answer there = present(into, left);
            if (there.error)
                return {"Impossibile controllare se nella cartella del programma " + r_.target + " è rimasto " + left +
                            " da un'installazione interrotta.",
                        causeText(there.error)};
            if (!there.yes) continue;
            if (const Removal::Kept k = removal_.remove(into, left, Removal::Holds::Program))
                return {
                    "Impossibile eliminare " + joinPath(r_.target, left) + ", rimasto da un'installazione interrotta.",
                    keptCause(r_.target, left, k)};
        }
        if (const Problem p = copyEntry(removal_, build_.get(), e, into, part, e.name))
            return {"Impossibile copiare " + e.name + " nella cartella del programma " + r_.target + ".",
                    problemText(p, r_.build, "copiare")};
        if (e.name == "kavelto") {
            Fd file(sys::openat(into, part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (!file || sys::fchmod(file.get(), 0755) != 0)
                return {"Impossibile copiare kavelto nella cartella del programma " + r_.target + ".",
                        causeText(errno)};
        }
        step("copied " + e.name);
    }
    return {};
}

void Installer::dropPrepared() {
    left_.clear();
    leftError_ = 0;
    dropCopyNoting();
    for (const Entry& e : programs_)
        for (const std::string& name : {programPart(e.name), programOld(e.name)})
            if (const Removal::Kept k = removal_.remove(folder_.get(), name, Removal::Holds::Program)) {
                left_.push_back("il file nascosto " + name + " (lo elimina il prossimo avvio)");
                if (!leftError_) leftError_ = k.error;
            }
}

void Installer::dropCopyNoting() {
    bool listLeft = false;
    if (const Removal::Kept k = dropCopy(&listLeft)) {
        const std::string copy = kCopying;
        left_.push_back(listLeft ? "la copia " + copy +
                                       ", completa (il prossimo avvio ne sposta i file nella cartella del "
                                       "programma)"
                        : k.error ? "la cartella nascosta " + copy + " (la elimina il prossimo avvio)"
                                  : "la cartella nascosta " + copy + ", che non viene eliminata perché " +
                                        keptText(joinPath(r_.target, copy), k));
        if (!leftError_) leftError_ = k.error;
    }
}

Removal::Kept Installer::dropCopy(bool* listLeft) {
    if (listLeft) *listLeft = false;
    Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy);
    if (k && k.at.empty() && k.why == Removal::Why::Kind) return {};
    if (k && listLeft) *listLeft = copyListed_ && (!k.began || isListName(k.at));
    return k;
}

int Installer::lookAtWhatWasLeft(LeftCopies* copies) {
    if (const int failed = lookAtStage(false, !r_.checkOnly)) return failed;
    if (const int failed = dropStageRecord()) return failed;
    if (const int failed = dropLeftTrial()) return failed;
    if (const int failed = lookAtLeftCopies(copies)) return failed;
    return lookAtLeftProgramParts();
}

int Installer::update() {
    // The folder that a new folder's install fills, left beside this one
    // by an install cut off just as it gave the folder its name (earlier
    // versions made the folder empty first).
    LeftCopies leftCopies;
    if (const int failed = lookAtWhatWasLeft(&leftCopies)) return failed;
    if (leftCopies.ready)
        if (const int failed = completeCopy(kReady, false, false)) return failed;
    if (leftCopies.whole)
        if (const int failed = completeCopy(kCopying, true, leftCopies.begun)) return failed;

    // The earlier version's files come into a folder that is not yet a
    // workshop's: one that never held the program, or that holds no archive.
    std::vector<Entry> earlier;
    const Answer archives = holdsArchives(folder_.get());
    if (archives.error)
        return fail("Impossibile leggere la cartella del programma " + r_.target +
                    ": senza leggerla tutta non si può sapere se contiene già gli archivi dell'officina. " +
                    asItWas(true) + "." + causeText(archives.error));
    if (!archives.yes || !hasProgram_)
        if (const int failed = earlierToBring({folder_.get()}, &earlier)) return failed;
    if (const int refused = obstacles(earlier)) return refused;
    if (leftCopies.part)
        if (const int failed = removePartCopy()) return failed;

    bringsEarlier_ = !earlier.empty();
    const std::string copyFailed =
        "Impossibile copiare nella cartella del programma " + r_.target +
        (earlier.empty() ? " i file iniziali del programma."
                         : " gli archivi della versione precedente trovati in " + r_.build + ".");
    std::vector<Entry> added;
    if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
    std::vector<Entry> wanted = earlier;
    mergeTree(&wanted, added);

    if (!wanted.empty()) {
        if (sys::mkdirat(folder_.get(), kCopying, 0700) != 0) return fail(copyFailed + unchanged() + causeText(errno));
        copyListed_ = false;
        Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!copy) {
            const int error = errno;
            dropPrepared();
            return fail(copyFailed + unchanged() + causeText(error));
        }
        // A disk on which nothing could be moved in is told before
        // anything is copied, never after a whole copy that would wait
        // there for ever.
        if (const int error = triedMove(removal_, copy.get())) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + unchanged() + causeText(error));
        }
        if (!earlier.empty())
            talk_.say("Kavelto: copia nella cartella " + r_.target + " degli archivi trovati in " + r_.build + "...");
        Problem p = copyTree(build_.get(), earlier, copy.get(), "");
        const std::string from = p ? r_.build : r_.data;
        if (!p) p = copyTree(data_.get(), added, copy.get(), "");
        if (p) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed +
                        (earlier.empty() ? unchanged()
                                         : " " + asItWas(true) +
                                               ", perché il programma non parta con una parte sola degli "
                                               "archivi: " +
                                               kept()) +
                        problemText(p, from, "copiare"));
        }
        std::vector<Entry> copied;
        const std::string disagrees = verify(copy.get(), wanted, joinPath(r_.target, kCopying), &copied);
        if (!disagrees.empty()) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + unchanged() + disagrees);
        }
        // Compared with the original: its list goes in last, and with it
        // the copy is whole. It names the copy's own files, by number too.
        copyListed_ = true;  // from here on the list may stand at its name
        if (const int error = writeWholeList(removal_, copy.get(), copied)) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + unchanged() + causeText(error));
        }
    }
    if (const Failure failure = copyPrograms(folder_.get())) {
        dropPrepared();
        return fail(failure.head + unchanged() + failure.cause);
    }
    if (!wanted.empty()) step("copy whole");

    // Everything is ready: in it goes.
    std::vector<Move> moves;
    auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
    if (!*folder) {
        const int error = errno;
        dropPrepared();
        return fail(copyFailed + unchanged() + causeText(error));
    }
    if (!wanted.empty()) {
        auto copy =
            std::make_shared<Fd>(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Problem p;
        if (!*copy) {
            p.error = errno;
            p.at = kCopying;
        } else {
            p = moveTree(copy, folder, "", &moves, true);
        }
        if (p) return giveUp(&moves, copyFailed, p);
    }
    for (const Entry& e : programs_) {
        Move::Kind kind = Move::Swapped;
        if (const int error = putProgram(e.name, &kind)) {
            // In place, though under its temporary name too: one to take back.
            if (kind == Move::AddedUnderBoth) moves.push_back({folder, folder, e.name, Move::Added});
            Problem p;
            p.error = error;
            p.at = e.name;
            return giveUp(&moves,
                          "Impossibile sostituire " + e.name + " nella cartella del programma " + r_.target + ".", p);
        }
        moves.push_back({folder, folder, e.name, kind});
        step("replaced " + e.name);
    }

    // In place: the older program files and the emptied copy go.
    int left = 0;
    std::string leftName;
    for (const Entry& e : programs_) {
        for (const std::string& part : {programPart(e.name), programOld(e.name)}) {
            if (const Removal::Kept k = removal_.remove(folder_.get(), part, Removal::Holds::Program)) {
                left = k.error ? k.error : EEXIST;
                leftName = part;
            }
        }
    }
    Removal::Kept copyKept;
    if (!wanted.empty() && (copyKept = dropCopy())) {
        left = copyKept.error;
        leftName = kCopying;
    }
    // Something that appeared in the emptied copy meanwhile is no file of
    // the install's, and stays: the program is in place, but the install
    // does not end as done.
    std::string keptInCopy;
    if (copyKept && !copyKept.error)
        keptInCopy = "Kavelto: il programma è stato installato nella cartella " + r_.target + ", ma " +
                     joinPath(r_.target, kCopying) + " non viene eliminata, perché " +
                     keptText(joinPath(r_.target, kCopying), copyKept) + "." +
                     byHand(folder_.get(), kCopying, joinPath(r_.target, kCopying));
    else if (left)
        warn("Kavelto: il programma è stato installato nella cartella " + r_.target +
             ", ma non è stato possibile eliminare " + joinPath(r_.target, leftName) +
             ", rimasto dall'installazione: lo elimina il prossimo avvio." + causeText(left));
    // The folder's own changes, and its name in the folder that holds it,
    // which a first install whose last sync failed may have left
    // unconfirmed (this run is then its repeat).
    int unsynced = syncFd(folder_.get());
    if (!unsynced) unsynced = syncFd(holder_.get());
    if (unsynced) {
        warn("Kavelto: il programma è stato messo nella cartella " + r_.target +
             ", ma il sistema non ha confermato che l'aggiornamento sia stato scritto sul disco e resista a "
             "un'interruzione di corrente: avviare di nuovo per ripeterlo." +
             causeText(unsynced));
        return kNotConfirmed;
    }
    if (const int moved = stillInPlace()) return moved;
    if (!keptInCopy.empty()) return fail(keptInCopy);
    if (finishedStage_)
        done("Kavelto: programma installato nella nuova cartella " + r_.target +
             ", preparata da un'installazione interrotta.");
    else
        done(std::string("Kavelto: programma ") + (hasProgram_ ? "aggiornato" : "installato") + " nella cartella " +
             r_.target + (earlier.empty() ? "." : ", con gli archivi trovati in " + r_.build + "."));
    return 0;
}

int Installer::putProgram(const std::string& name, Move::Kind* kind) {
    const std::string part = programPart(name);
    *kind = Move::Swapped;
    if (sys::renameat2(folder_.get(), part.c_str(), folder_.get(), name.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL) return errno;
    if (errno == EINVAL) {
        const std::string old = programOld(name);
        if (const Removal::Kept k =
                removal_.remove(folder_.get(), old, Removal::Holds::Program))  // left by a run cut off
            return k.error ? k.error : EEXIST;
        if (sys::linkat(folder_.get(), name.c_str(), folder_.get(), old.c_str(), 0) == 0) {
            *kind = Move::Kept;
            if (sys::renameat(folder_.get(), part.c_str(), folder_.get(), name.c_str()) == 0) return 0;
            const int error = errno;
            removal_.removeSecondName(folder_.get(), old, folder_.get(), name);
            return error;
        }
        if (errno == EPERM || errno == EOPNOTSUPP) {  // a disk without links
            *kind = Move::Replaced;
            if (sys::renameat(folder_.get(), part.c_str(), folder_.get(), name.c_str()) == 0) return 0;
            return errno;
        }
        if (errno != ENOENT) return errno;
    }
    *kind = Move::Added;  // none there yet
    bool bothNames = false;
    const int error = renameNoReplace(removal_, folder_.get(), part, folder_.get(), name, &bothNames);
    if (bothNames) *kind = Move::AddedUnderBoth;
    return error;
}

int Installer::giveUp(std::vector<Move>* moves, const std::string& text, const Problem& p) {
    bool copyIn = false;
    std::vector<std::string> programsIn;
    while (!moves->empty()) {
        const Move m = moves->back();
        moves->pop_back();
        int r = 0;
        switch (m.kind) {
        case Move::Moved:
            r = moveNoReplace(removal_, m.to->get(), m.name, m.from->get());
            break;
        case Move::Swapped:
            r = sys::renameat2(m.from->get(), programPart(m.name).c_str(), m.to->get(), m.name.c_str(),
                               RENAME_EXCHANGE);
            break;
        case Move::Added:
        case Move::AddedUnderBoth:
            r = renameNoReplace(removal_, m.to->get(), m.name, m.from->get(), programPart(m.name));
            break;
        case Move::Kept:
            r = sys::renameat(m.from->get(), programOld(m.name).c_str(), m.to->get(), m.name.c_str());
            break;
        case Move::Replaced:
            r = -1;  // the older file is gone: the new one stays
            break;
        }
        if (r == 0) continue;
        if (m.kind == Move::Moved)
            copyIn = true;
        else
            programsIn.insert(programsIn.begin(), m.name);
    }
    if (!copyIn && programsIn.empty()) {
        dropPrepared();
        return fail(text + unchanged() + problemText(p, r_.target, "spostare"));
    }
    std::string state;
    left_.clear();
    leftError_ = 0;
    if (copyIn)
        state += " Una parte dei file copiati è già nella cartella del programma: il resto è in " +
                 joinPath(r_.target, kCopying) + ", e il prossimo avvio completa lo spostamento.";
    else
        dropCopyNoting();
    if (!left_.empty())
        state += std::string(left_.size() == 1 ? " Vi resta anche " : " Vi restano anche ") + leftText() + ".";
    if (!programsIn.empty()) {
        std::string names;
        for (size_t i = 0; i < programsIn.size(); ++i)
            names += (i == 0 ? "" : i + 1 == programsIn.size() ? " e " : ", ") + programsIn[i];
        state += std::string(" Il programma è aggiornato solo in parte: ") + names +
                 (programsIn.size() == 1 ? " è già quello nuovo" : " sono già quelli nuovi") +
                 ", il resto no. Avviare di nuovo per completare l'aggiornamento.";
    }
    return fail(text + state + problemText(p, r_.target, "spostare"));
}

int Installer::completeCopy(const char* name, bool listed, bool begun) {
    auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
    auto copy = std::make_shared<Fd>(sys::openat(folder_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::string copyPath = joinPath(r_.target, name);
    const std::string text = cannotMoveIn(copyPath);
    if (!*folder || !*copy) return fail(text + " " + asItWas(true) + "." + causeText(errno));
    std::vector<Move> moves;
    const Problem p = moveTree(copy, folder, "", &moves, true);
    if (!moves.empty()) completed_ = true;
    if (p) {
        // What of this copy is in the folder now.
        const std::string part = " Una parte dei file di " + copyPath +
                                 " è già stata spostata nella cartella del programma, il resto è ancora lì";
        const std::string state = moves.empty() ? untouched(copyPath, begun) : part + ".";
        if (p.error == EEXIST)
            return fail(text + state + " Nella cartella del programma c'è già " + joinPath(r_.target, p.at) +
                        ", che la copia non sostituisce: nessuno dei due è stato toccato." +
                        eitherAside(joinPath(r_.target, p.at), joinPath(copyPath, p.at),
                                    std::string(name).substr(1), p.at));
        if (p.error == kNoMoveWithoutReplace)
            return fail(text + state + " Su questo disco nessun avvio può completare lo spostamento." +
                        problemText(p, copyPath, "spostare"));
        return fail(text +
                    (moves.empty() && !begun ? " " + asItWas(true) + ", e il prossimo avvio ripete lo spostamento."
                                             : part + ", e il prossimo avvio completa lo spostamento.") +
                    problemText(p, copyPath, "spostare"));
    }
    copy.reset();
    copyListed_ = listed;
    const Removal::Kept k = listed ? dropCopy() : removal_.remove(folder_.get(), name, Removal::Holds::Copy);
    if (k && k.why == Removal::Why::Error)
        return fail(
            "Kavelto: i file che un'installazione interrotta aveva copiato sono stati spostati nella "
            "cartella del programma " +
            r_.target + ", ma non è stato possibile eliminare " + copyPath +
            ", ormai vuota: la elimina il prossimo avvio." + keptCause(r_.target, name, k));
    if (k)
        // Something appeared in it meanwhile, which is no file of the
        // install's.
        return fail(
            "Kavelto: i file che un'installazione interrotta aveva copiato sono stati spostati nella "
            "cartella del programma " +
            r_.target + ", ma " + copyPath + " non viene eliminata, perché " + keptText(copyPath, k) + "." +
            byHand(folder_.get(), name, copyPath));
    step("completed");
    return 0;
}

int Installer::checkDisk() {
    LeftCopies left;
    if (const int failed = lookAtWhatWasLeft(&left)) return failed;
    // Once what an install cut off left is moved in, the folder holds what
    // it brought: the earlier version's archives are looked for only
    // where there is none.
    // (A folder that never held the program is looked at as the install
    // will see it once that copy is in: with what the copy holds.)
    std::vector<Entry> earlier;
    if (!left.ready && !left.whole) {
        const Answer archives = holdsArchives(folder_.get());
        if (archives.error) return unreadableFolder(archives.error);
        if (!archives.yes || !hasProgram_)
            if (const int failed = earlierToBring({folder_.get()}, &earlier)) return failed;
    } else if (left.whole && !hasProgram_) {
        Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!copy) return unreadableFolder(errno);
        if (const int failed = earlierToBring({folder_.get(), copy.get()}, &earlier)) return failed;
    }
    if (const int refused = obstacles(earlier)) return refused;
    std::vector<Entry> added;
    if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
    const bool brings = left.ready || left.whole || !earlier.empty() || !added.empty();
    if (!brings) return 0;

    const std::string cannot = "Impossibile controllare se il disco della cartella del programma " + r_.target +
                               " può ricevere i file dell'aggiornamento.";
    if (sys::mkdirat(folder_.get(), kTrial, 0700) != 0) return fail(cannot + causeText(errno));
    Fd trial(sys::openat(folder_.get(), kTrial, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int error = trial ? triedMove(removal_, trial.get()) : errno;
    trial.reset();
    if (const Removal::Kept k = removal_.remove(folder_.get(), kTrial, Removal::Holds::Trial)) {
        left_.push_back("la cartella nascosta " + std::string(kTrial) +
                        (k.error ? std::string(" (la elimina il prossimo avvio)")
                                 : ", perché " + keptText(joinPath(r_.target, kTrial), k)));
        leftError_ = k.error;
        if (!error) return fail(cannot + " " + asItWas(true) + "." + keptCause(r_.target, kTrial, k));
    }
    if (error == kNoMoveWithoutReplace)
        return fail(cannotInstall() +
                    ": l'aggiornamento vi deve portare dei file (gli archivi della versione precedente, i file "
                    "iniziali del programma che mancano, o quelli che un'installazione interrotta aveva copiato), "
                    "e su questo disco non si può. " +
                    asItWas(true) + "." + causeText(error));
    if (error) return fail(cannot + " " + asItWas(true) + "." + causeText(error));
    return 0;
}

}  // namespace kv::install
