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
#include "install/file_times.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/run_series.h"
#include "install/sys.h"
#include "install/tree_list.h"
#include "install/words.h"

namespace kv::install {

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
        if (e.name == "kavelto")
            if (const int error = makeRunnable(into, part))
                return {"Impossibile copiare kavelto nella cartella del programma " + r_.target + ".",
                        causeText(error)};
        step("copied " + e.name);
    }
    return {};
}

void Installer::dropPrepared() {
    story_.clearLeft();
    dropCopyNoting();
    for (const Entry& e : programs_)
        for (const std::string& name : {programPart(e.name), programOld(e.name)})
            if (const Removal::Kept k = removal_.remove(folder_.get(), name, Removal::Holds::Program))
                story_.leave({RunStory::Left::ProgramPart, name, ""}, k.error);
    // Nothing was brought: the series this run recorded was never begun.
    // (Where its record stays, the next run brings what it names.)
    if (seriesRecorded_) {
        if (const Removal::Kept k = removal_.remove(folder_.get(), kWhole, Removal::Holds::Made)) {
            story_.leave({RunStory::Left::Record, kWhole, ""}, k.error);
        } else {
            seriesRecorded_ = false;
            topListed_ = false;
            topList_.clear();
        }
    }
}

Problem Installer::recordSeries(int copy, const std::vector<Entry>& earlier) {
    Problem p = writeSeriesList(removal_, copy, folder_.get(), build_.get(), earlier);
    if (p) return p;
    seriesRecorded_ = true;
    struct stat st {};
    if (sys::fstatat(folder_.get(), kWhole, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        p.error = errno;
        return p;
    }
    topList_ = earlier;
    topListSt_ = st;
    topListed_ = true;
    return {};
}

void Installer::dropCopyNoting() {
    bool listLeft = false;
    if (const Removal::Kept k = dropCopy(&listLeft)) {
        if (listLeft)
            story_.leave({RunStory::Left::WholeCopy, kCopying, ""}, k.error);
        else if (k.error)
            story_.leave({RunStory::Left::Folder, kCopying, ""}, k.error);
        else
            story_.leave({RunStory::Left::KeptCopy, kCopying, keptText(joinPath(r_.target, kCopying), k)}, k.error);
    }
}

Removal::Kept Installer::dropCopy(bool* listLeft) {
    if (listLeft) *listLeft = false;
    Removal::Kept k = removal_.remove(folder_.get(), kCopying, Removal::Holds::Copy);
    if (k && k.at.empty() && k.why == Removal::Why::Kind) return {};
    if (k && listLeft) *listLeft = copyListed_ && (!k.began || isListName(k.at));
    return k;
}

int Installer::planExisting(LeftCopies* copies, Holdings* held, std::vector<Fd>* open, EarlierPlan* plan) {
    if (const int failed = lookAtStage(false, !r_.checkOnly)) return failed;
    if (const int failed = lookAtTopList()) return failed;
    if (const int failed = dropLeftTrial()) return failed;
    if (const int failed = lookAtLeftCopies(copies)) return failed;
    if (const int failed = lookAtLeftProgramParts()) return failed;
    if (const int failed = holdingsHere(*copies, held, open)) return failed;
    if (partListed_) {
        const struct timespec at = listedAt(partListSt_, nullptr);
        if (held->lists.empty() || later(held->listed, at)) held->listed = at;
        held->lists.push_back(&partList_);
    }
    *plan = planEarlier(originals(), *held);
    tellLeftAside(*plan);
    return 0;
}

int Installer::update() {
    // What an interrupted install left in and beside the folder, looked at
    // first: removed where it may go, refused where it must stay. Then the
    // earlier version's files, as the plan has them: judged against the
    // folder with what the copies left in it hold, before any of those is
    // moved in, as the check before the build judges them.
    LeftCopies leftCopies;
    Holdings held;
    std::vector<Fd> open;
    EarlierPlan plan;
    if (const int failed = planExisting(&leftCopies, &held, &open, &plan)) return failed;
    // What the disk allows is said first, as the check before the build says
    // it, where what the user is asked to do leads to files moved in.
    if (plan.stop != EarlierPlan::Stop::None) return refuseBeforeCopying(plan, held, true);
    open.clear();
    if (leftCopies.ready)
        if (const int failed = completeCopy(kReady, false, false)) return failed;
    if (leftCopies.whole)
        if (const int failed = completeCopy(kCopying, true, leftCopies.begun)) return failed;

    std::vector<Entry> earlier = plan.bring;
    if (const int refused = obstacles(plan)) return refused;
    if (leftCopies.part)
        if (const int failed = removePartCopy()) return failed;

    story_.bringsEarlier = !earlier.empty();
    const std::string copyFailed =
        "Impossibile copiare nella cartella del programma " + r_.target +
        (earlier.empty() ? " i file iniziali del programma."
                         : " gli archivi della versione precedente trovati in " + r_.build + ".");
    std::vector<Entry> added;
    if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
    std::vector<Entry> wanted = earlier;
    mergeTree(&wanted, added);

    if (!wanted.empty()) {
        if (sys::mkdirat(folder_.get(), kCopying, 0700) != 0)
            return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(errno));
        copyListed_ = false;
        Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!copy) {
            const int error = errno;
            dropPrepared();
            return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(error));
        }
        // The earlier version's files come in: a series of runs begins,
        // recorded before anything is tried or copied (where none is under
        // way already).
        if (plan.looked && !earlier.empty() && !topListed_)
            if (const Problem p = recordSeries(copy.get(), earlier)) {
                copy.reset();
                dropPrepared();
                if (p.at.empty()) return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(p.error));
                // An earlier file that could not be read, or changed: told as
                // its copy would tell it.
                return fail(copyFailed + " " + asItWas(true) +
                            ", perché il programma non parta con una parte sola degli archivi: " +
                            archivesKept(r_.build) + problemText(p, r_.build, "copiare"));
            }
        // A disk on which nothing could be moved in is told before
        // anything is copied, never after a whole copy that would wait
        // there for ever.
        if (const int error = triedMove(removal_, copy.get())) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(error));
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
                        (earlier.empty() ? install::unchanged(story_, r_.build)
                                         : " " + asItWas(true) +
                                               ", perché il programma non parta con una parte sola degli "
                                               "archivi: " +
                                               archivesKept(r_.build)) +
                        problemText(p, from, "copiare"));
        }
        std::vector<Entry> copied;
        const Advice disagrees = verify(copy.get(), wanted, joinPath(r_.target, kCopying), &copied);
        if (!disagrees.empty()) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + install::unchanged(story_, r_.build) + disagrees);
        }
        // Compared with the original: its list goes in last, and with it
        // the copy is whole. It names the copy's own files, by number too.
        copyListed_ = true;  // from here on the list may stand at its name
        if (const int error = writeWholeList(removal_, copy.get(), copied)) {
            copy.reset();
            dropPrepared();
            return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(error));
        }
    }
    if (const Failure failure = copyPrograms(folder_.get())) {
        dropPrepared();
        return fail(failure.head + install::unchanged(story_, r_.build) + failure.cause);
    }
    if (!wanted.empty()) step("copy whole");

    // Everything is ready: in it goes.
    std::vector<Move> moves;
    auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
    if (!*folder) {
        const int error = errno;
        dropPrepared();
        return fail(copyFailed + install::unchanged(story_, r_.build) + causeText(error));
    }
    if (!wanted.empty()) {
        auto copy =
            std::make_shared<Fd>(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Problem p;
        if (!*copy) {
            p.error = errno;
            p.at = kCopying;
        } else {
            p = moveTree(removal_, copy, folder, "", &moves, true);
        }
        if (p) return giveUp(&moves, copyFailed, p);
    }
    for (const Entry& e : programs_) {
        Move::Kind kind = Move::Swapped;
        if (const int error = putProgram(removal_, folder_.get(), e.name, &kind)) {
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
    // Everything the plan brings is in: the series of runs ends here, and its
    // list is marked so before it goes, in case it cannot go
    // (run_series.h). Where no mark can be made, a list that stays shows a
    // series under way, as lists always did.
    int copyMarked = 0;
    if (!wanted.empty()) {
        Fd copy(sys::openat(folder_.get(), kCopying, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        copyMarked = copy ? markEnded(copy.get(), kWhole) : errno;
    }
    Removal::Kept copyKept;
    bool copyListLeft = false;
    if (!wanted.empty() && (copyKept = dropCopy(&copyListLeft))) {
        left = copyKept.error;
        leftName = kCopying;
    }
    // The list that showed a series of runs under way goes last: the plan's
    // files are in.
    const int topLeft = dropTopList();
    // A list that stays with no mark shows the next run a series under way:
    // the run does not end as done.
    std::vector<std::string> unended;
    int unendedError = 0;
    if (copyKept.error && copyListLeft && copyMarked) {
        unended.push_back(joinPath(joinPath(r_.target, kCopying), kWhole));
        unendedError = copyKept.error;
        left = 0;
    }
    if (topLeft) {
        unended.push_back(joinPath(r_.target, kWhole));
        if (!unendedError) unendedError = topLeft;
    }
    // Something that appeared in the emptied copy meanwhile is no file of
    // the install's, and stays: the program is in place, but the install
    // does not end as done.
    Advice keptInCopy;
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
    if (!unended.empty()) return fail(notEndedText(r_.target, unended, causeText(unendedError)));
    if (!keptInCopy.empty()) return fail(keptInCopy);
    done(doneText(story_, r_.target, r_.build, hasProgram_));
    return 0;
}

int Installer::giveUp(std::vector<Move>* moves, const std::string& text, const Problem& p) {
    const NotTakenBack back = takeBack(removal_, moves);
    const bool copyIn = back.copyIn;
    const std::vector<std::string>& programsIn = back.programsIn;
    if (!copyIn && programsIn.empty()) {
        dropPrepared();
        return fail(text + install::unchanged(story_, r_.build) + problemText(p, r_.target, "spostare"));
    }
    // Where a part of the copy is in the folder, the rest stays for the next
    // run to move in; else the copy goes, as far as it can.
    story_.clearLeft();
    if (!copyIn) dropCopyNoting();
    return fail(text + takenBackInPart(story_, joinPath(r_.target, kCopying), copyIn, programsIn) +
                problemText(p, r_.target, "spostare"));
}

int Installer::completeCopy(const char* name, bool listed, bool begun) {
    auto folder = std::make_shared<Fd>(sys::dupCloexec(folder_.get()));
    auto copy = std::make_shared<Fd>(sys::openat(folder_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::string copyPath = joinPath(r_.target, name);
    const std::string text = cannotMoveIn(copyPath);
    if (!*folder || !*copy) return fail(text + " " + asItWas(true) + "." + causeText(errno));
    std::vector<Move> moves;
    const Problem p = moveTree(removal_, copy, folder, "", &moves, true);
    if (!moves.empty()) story_.completed = true;
    if (p) {
        // What of this copy is in the folder now.
        const std::string part = " Una parte dei file di " + copyPath +
                                 " è già stata spostata nella cartella del programma, il resto è ancora lì";
        const std::string state = moves.empty() ? untouched(copyPath, begun) : part + ".";
        if (p.error == EEXIST)
            return fail(
                text + state + " Nella cartella del programma c'è già " + joinPath(r_.target, p.at) +
                ", che la copia non sostituisce: nessuno dei due è stato toccato." +
                eitherAside(joinPath(r_.target, p.at), joinPath(copyPath, p.at), std::string(name).substr(1), p.at));
        return fail(text +
                    (moves.empty() && !begun ? " " + asItWas(true) + ", e il prossimo avvio ripete lo spostamento."
                                             : part + ", e il prossimo avvio completa lo spostamento.") +
                    problemText(p, copyPath, "spostare"));
    }
    // Its list, where it names earlier version's files, goes to the folder's
    // top, where it shows, until the end of this update, that a series of
    // runs is under way: what the earlier program added meanwhile is still
    // to come in, and a run cut off before it is in must know.
    if (listed && !topListed_ && copyListRead_ && namesEarlierFiles(copyList_)) {
        int error = renameNoReplace(removal_, copy->get(), kWhole, folder_.get(), kWhole);
        struct stat st {};
        if (!error && sys::fstatat(folder_.get(), kWhole, &st, AT_SYMLINK_NOFOLLOW) != 0) error = errno;
        if (error)
            return fail(
                "Kavelto: i file che un'installazione interrotta aveva copiato sono stati spostati nella "
                "cartella del programma " +
                r_.target + ", ma non è stato possibile spostare accanto a essi l'elenco " +
                joinPath(copyPath, kWhole) + ": lo sposta il prossimo avvio." +
                causeText(error == EEXIST ? EEXIST : error));
        topList_ = copyList_;
        topListSt_ = st;
        topListed_ = true;
        listed = false;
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

}  // namespace kv::install
