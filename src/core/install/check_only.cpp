// The check before the build (kavelto-installa --controlla): for a folder
// not made yet and for an existing one, what the install would refuse before
// it copies anything is refused now, with the install's own words, and
// nothing is changed but for a trial of the disk, made in a folder of its own
// (for a new folder, the one the install prepares it in) and removed after
// it.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

int Installer::checkFresh() {
    bool whole = false;
    if (const int failed = wholeStage(&whole)) return failed;
    if (whole) {
        talk_.say("Kavelto: la cartella " + joinPath(holderPath_, stageName(name_)) +
                  ", preparata da un'installazione interrotta, è completa: l'installazione la metterà al posto "
                  "della cartella del programma " +
                  r_.target + ".");
        return 0;
    }
    EarlierPlan plan;
    if (const int failed = planned(newFolder(), &plan)) return failed;
    if (const int failed = lookAtStage(true, false)) return failed;

    // The disk takes the permissions the install gives the files it copies:
    // tried in the folder the install prepares the new one in, made for the
    // trial and removed after it (one an install cut off left, which the
    // install removes first, holds the trial's empty file a moment).
    const std::string stage = stageName(name_);
    const std::string stagePath = joinPath(holderPath_, stage);
    const std::string cannot = "Impossibile controllare se il disco della cartella " + holderPath_ +
                               " può ricevere la cartella del programma " + r_.target + ".";
    const bool made = sys::mkdirat(holder_.get(), stage.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return fail(cannot + causeText(errno));
    Fd trial(sys::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const int error = trial ? triedPermissions(removal_, trial.get()) : errno;
    trial.reset();
    if (const Removal::Kept k = made ? removal_.remove(holder_.get(), stage, Removal::Holds::Made) : Removal::Kept{})
        return fail(cannot + " Non è stato possibile eliminare " + stagePath +
                    ", la cartella in cui il controllo ha provato il disco" +
                    (k.error
                         ? ": la elimina il prossimo avvio." + causeText(k.error)
                         : ", perché " + keptText(stagePath, k) + "." + byHand(holder_.get(), stage, stagePath, true)));
    if (error == kPermissionsRefused)
        return fail("Impossibile creare la cartella del programma " + r_.target + "." + causeText(error));
    if (error) return fail(cannot + causeText(error));
    return 0;
}

int Installer::checkDisk() {
    LeftCopies left;
    if (const int failed = lookAtWhatWasLeft(&left)) return failed;
    // The earlier version's files as the install will judge them: against
    // the folder with what the copies left in it hold.
    Holdings held;
    std::vector<Fd> open;
    if (const int failed = holdingsHere(left, &held, &open)) return failed;
    const EarlierPlan plan = planEarlier(originals(), held);
    earlierAll_ = plan.earlier;
    tellLeftAside(plan);
    open.clear();
    if (refusedFirst(plan)) return refusePlan(plan, held);
    std::vector<Entry> earlier = plan.bring;
    std::vector<Entry> added;
    bool moves = true;  // what the user is asked to do leads to files moved in
    if (plan.stop == EarlierPlan::Stop::None) {
        if (const int refused = obstacles(plan)) return refused;
        if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
        moves = left.ready || left.whole || !earlier.empty() || !added.empty();
    }
    // What the disk allows is said first, as the install says it: no advice
    // is given that would lead to a move the disk cannot take. An update
    // that brings files tries their moves before it copies anything; every
    // update copies the program files in, each given its permissions.
    int error = 0;
    if (const int failed = trialOfTheDisk(moves, &error)) return failed;
    if (error == kNoMoveWithoutReplace) return refuseNoMoves(left, plan);
    if (error == kPermissionsRefused) return fail(cannotInstall() + ". " + asItWas(true) + "." + causeText(error));
    if (error)
        return fail("Impossibile controllare se il disco della cartella del programma " + r_.target +
                    " può ricevere i file dell'aggiornamento. " + asItWas(true) + "." + causeText(error));
    return plan.stop == EarlierPlan::Stop::None ? 0 : refusePlan(plan, held);
}

int Installer::trialOfTheDisk(bool moves, int* error) {
    *error = 0;
    const std::string cannot = "Impossibile controllare se il disco della cartella del programma " + r_.target +
                               " può ricevere i file dell'aggiornamento.";
    if (sys::mkdirat(folder_.get(), kTrial, 0700) != 0) return fail(cannot + causeText(errno));
    Fd trial(sys::openat(folder_.get(), kTrial, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    *error = !trial ? errno : moves ? triedMove(removal_, trial.get()) : 0;
    if (!*error) *error = triedPermissions(removal_, trial.get());
    trial.reset();
    if (const Removal::Kept k = removal_.remove(folder_.get(), kTrial, Removal::Holds::Trial)) {
        if (k.error)
            story_.leave({RunStory::Left::Folder, kTrial, ""}, k.error);
        else
            story_.leave({RunStory::Left::KeptTrial, kTrial, keptText(joinPath(r_.target, kTrial), k)}, k.error);
        if (!*error) return fail(cannot + " " + asItWas(true) + "." + keptCause(r_.target, kTrial, k));
    }
    return 0;
}

}  // namespace kv::install
