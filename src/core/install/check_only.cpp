// The check before the build (kavelto-installa --controlla): for a folder
// not made yet and for an existing one, what the install would refuse before
// it copies anything is refused now, with the install's own words, and
// nothing is changed but for a trial of the disk, made in a folder of its own
// and removed after it.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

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
    return lookAtStage(true, false);
}

int Installer::checkDisk() {
    LeftCopies left;
    if (const int failed = lookAtWhatWasLeft(&left)) return failed;
    // The earlier version's files as the install will judge them: against
    // the folder with what the copies left in it hold.
    Holdings held;
    std::vector<Fd> open;
    if (const int failed = holdingsHere(left, &held, &open)) return failed;
    EarlierPlan plan;
    if (const int failed = planned(held, &plan)) return failed;
    open.clear();
    std::vector<Entry> earlier = plan.bring;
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
        if (k.error)
            story_.leave({RunStory::Left::Folder, kTrial, ""}, k.error);
        else
            story_.leave({RunStory::Left::KeptTrial, kTrial, keptText(joinPath(r_.target, kTrial), k)}, k.error);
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
