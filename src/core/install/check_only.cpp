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
    if (const int failed = planned(newFolderHoldings(r_.target), &plan)) return failed;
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
    // What an install cut off left, and the earlier version's files as the
    // install will judge them: against the folder with what the copies left
    // in it hold.
    LeftCopies left;
    Holdings held;
    std::vector<Fd> open;
    EarlierPlan plan;
    if (const int failed = planExisting(&left, &held, &open, &plan)) return failed;
    open.clear();
    std::vector<Entry> earlier = plan.bring;
    std::vector<Entry> added;
    bool moves = true;  // what the user is asked to do leads to files moved in
    if (plan.stop == EarlierPlan::Stop::None) {
        if (const int refused = obstacles(plan)) return refused;
        if (const int failed = missingShipped(shipped_, &earlier, folder_.get(), "", &added)) return failed;
        moves = left.ready || left.whole || !earlier.empty() || !added.empty();
    }
    // What the disk allows is said as the install says it. An update that
    // brings files tries their moves before it copies anything; every update
    // copies the program files in, each given its permissions.
    return refuseBeforeCopying(plan, held, moves);
}

}  // namespace kv::install
