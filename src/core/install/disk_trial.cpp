// The trial of the program folder's disk: whether a file can be moved into
// the folder by a move that never replaces, and given its permissions, tried
// in a folder of its own (kTrial) made for it and removed after it. Nothing
// here touches a file of the folder's.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/sys.h"

namespace kv::install {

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
