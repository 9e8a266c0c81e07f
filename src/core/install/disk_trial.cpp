// The trial of the program folder's disk: whether a file can be moved into
// the folder by a move that never replaces, and given its permissions, tried
// in a folder of its own (kTrial) made for it and removed after it; and the
// one order in which the check before the build and the update tell what
// stops them before they copy anything: the plan's causes that come before
// the disk, the disk's answer, the plan's other causes. Nothing here touches
// a file of the folder's.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// Whether the plan stops for a cause that comes before what the disk
// allows: what the user must first decide or repair (another user's files, a
// file that cannot be read, what stands in the way, a failed look).
// Differing files, and what is no file, lead to files moved in once the user
// has acted: the disk is tried first for them. So it is for what of this
// user's stands in an earlier file's place and is no file nor folder (a FIFO,
// a link): the commands that bring the files in set it aside first.
bool refusedBeforeTheDisk(const EarlierPlan& p) {
    using Stop = EarlierPlan::Stop;
    if (p.stop == Stop::InTheWay)
        return std::any_of(p.inTheWay.begin(), p.inTheWay.end(), [](const EarlierPlan::Odd& o) {
            return o.st.st_uid != ::geteuid() || S_ISREG(o.st.st_mode) || S_ISDIR(o.st.st_mode);
        });
    return p.stop == Stop::Error || p.stop == Stop::Unreadable || p.stop == Stop::Others;
}

// The head of a refusal where the disk of the program folder at `target`
// could not be tried.
std::string cannotTry(const std::string& target) {
    return "Impossibile controllare se il disco della cartella del programma " + target +
           " può ricevere i file dell'aggiornamento.";
}

}  // namespace

int Installer::refuseBeforeCopying(const EarlierPlan& plan, const Holdings& held, bool moves) {
    if (refusedBeforeTheDisk(plan)) return refusePlan(plan, held);
    // What the disk allows is said next: no advice is given that would lead
    // to files the disk cannot take.
    int error = 0;
    if (const int failed = trialOfTheDisk(moves, &error)) return failed;
    if (error == kPermissionsRefused) return fail(cannotInstall() + ". " + asItWas(true) + "." + causeText(error));
    if (error) return fail(cannotTry(r_.target) + " " + asItWas(true) + "." + causeText(error));
    return refusePlan(plan, held);
}

int Installer::trialOfTheDisk(bool moves, int* error) {
    *error = 0;
    const std::string cannot = cannotTry(r_.target);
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
