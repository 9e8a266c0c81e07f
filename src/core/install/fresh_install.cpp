// A new program folder: filled beside its place under a temporary name
// (".NAME.nuova"), checked, synced, and given its name by a rename that never
// replaces. Nothing here writes into an existing program folder.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/disk_writes.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/run_series.h"
#include "install/sys.h"
#include "install/tree_list.h"

namespace kv::install {

int Installer::finishStage() {
    const std::string stage = stageName(name_);
    const std::string making = "Impossibile creare la cartella del programma " + r_.target + ".";
    talk_.say("Kavelto: la cartella " + joinPath(holderPath_, stage) +
              ", preparata da un'installazione interrotta, è completa: viene messa al suo posto.");
    // Its list left under both names (its move by a link cut before the
    // unlink) keeps one.
    {
        Fd staged(sys::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!staged) return fail(making + causeText(errno));
        const int error = removal_.removeSecondName(staged.get(), kWholeWriting, staged.get(), kWhole);
        if (error && error != ENOENT) return fail(making + causeText(error == ESTALE ? EEXIST : error));
    }
    if (const int error = moveStage(stage)) {
        if (error == EEXIST || error == ENOTEMPTY)
            return fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.");
        return fail(making + " La cartella preparata da un'installazione interrotta, " + joinPath(holderPath_, stage) +
                    ", è rimasta come era: il prossimo avvio la mette al suo posto." + causeText(error));
    }
    step("renamed");
    if (const int error = syncFd(holder_.get())) {
        warn("Kavelto: la nuova cartella del programma " + r_.target +
             " è al suo posto, ma il sistema non ha confermato che sia stata scritta sul disco e resista a "
             "un'interruzione di corrente: avviare di nuovo per ripetere l'installazione." +
             causeText(error));
        return kNotConfirmed;
    }
    // From here on an update of the folder now in place, which the program
    // files of this build reach, and its list leaves.
    folder_ = Fd(sys::openat(holder_.get(), name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder_ || sys::fstat(folder_.get(), &placed_) != 0) return unreadableFolder(errno);
    if (placed_.st_uid != ::geteuid())
        return fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.");
    struct stat st {};
    const Answer program = present(folder_.get(), "kavelto", &st);
    if (program.error) return unreadableFolder(program.error);
    hasProgram_ = program.yes && S_ISREG(st.st_mode);
    story_.finishedStage = true;
    return update();
}

int Installer::fresh() {
    const std::string stage = stageName(name_);
    const std::string stagePath = joinPath(holderPath_, stage);
    const std::string making = "Impossibile creare la cartella del programma " + r_.target + ".";
    // A folder an install cut off prepared whole is finished, not taken
    // apart.
    bool whole = false;
    if (const int failed = wholeStage(&whole)) return failed;
    if (whole) return finishStage();
    EarlierPlan plan;
    if (const int failed = planned(newFolderHoldings(r_.target), &plan)) return failed;
    const std::vector<Entry>& earlier = plan.bring;
    // What an install cut off left at the temporary name goes first, as
    // far as the removal lets it; what else is there is named and left.
    if (const int failed = lookAtStage(true, true)) return failed;
    for (int attempt = 0;; ++attempt) {
        if (sys::mkdirat(holder_.get(), stage.c_str(), 0700) == 0) break;
        if (errno != EEXIST || attempt >= 3) return fail(making + causeText(errno));
        // Something appeared at the name meanwhile: it is looked at again.
        if (const int failed = lookAtStage(true, true)) return failed;
    }
    Fd made(sys::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!made || sys::fstat(made.get(), &st) != 0) {
        const int error = errno;
        made.reset();
        removal_.remove(holder_.get(), stage, Removal::Holds::Made);  // the empty folder just made
        return fail(making + causeText(error));
    }
    if (st.st_uid != ::geteuid())
        return fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.");
    step("staged");
    const std::string unchanged = earlier.empty()
                                      ? " La cartella del programma non è stata creata."
                                      : " La cartella del programma non è stata creata: " + archivesKept(r_.build);
    int failed = 0;
    if (!earlier.empty()) {
        talk_.say("Kavelto: copia nella cartella " + r_.target + " degli archivi trovati in " + r_.build + "...");
        if (const Problem p = copyTree(build_.get(), earlier, made.get(), ""))
            failed = fail("Impossibile copiare nella nuova cartella del programma " + r_.target +
                          " gli archivi della versione precedente trovati in " + r_.build +
                          ". La cartella del programma non è stata creata, perché il programma non parta "
                          "con una parte sola degli archivi: " +
                          archivesKept(r_.build) + problemText(p, r_.build, "copiare"));
    }
    std::vector<Entry> wanted = earlier;
    for (const Entry& e : programs_) {
        if (failed) break;
        if (const Problem p = copyEntry(removal_, build_.get(), e, made.get(), e.name, e.name)) {
            failed = fail("Impossibile copiare " + e.name + " nella cartella del programma " + r_.target + "." +
                          unchanged + problemText(p, r_.build, "copiare"));
            break;
        }
        if (e.name == "kavelto")
            if (const int error = makeRunnable(made.get(), e.name)) {
                failed = fail("Impossibile copiare kavelto nella cartella del programma " + r_.target + "." +
                              unchanged + causeText(error));
                break;
            }
        step("copied " + e.name);
    }
    mergeTree(&wanted, programs_);
    std::vector<Entry> added;
    if (!failed) failed = missingShipped(shipped_, &wanted, -1, "", &added);
    if (!failed)
        if (const Problem p = copyTree(data_.get(), added, made.get(), ""))
            failed = fail("Impossibile copiare i file iniziali nella cartella del programma " + r_.target + "." +
                          unchanged + problemText(p, r_.data, "copiare"));
    mergeTree(&wanted, added);
    std::vector<Entry> staged;
    if (!failed) {
        const Advice disagrees = verify(made.get(), wanted, stagePath, &staged);
        if (!disagrees.empty()) failed = fail(making + unchanged + disagrees);
    }
    if (!failed)
        if (const int error = setMode(made.get(), 0755)) failed = fail(making + unchanged + causeText(error));
    if (!failed)
        if (const int error = syncFd(made.get())) failed = fail(making + unchanged + causeText(error));
    // Its list goes in last: with it the folder is whole, and a run cut off
    // from here on leaves it for the next run to finish.
    if (!failed)
        if (const int error = writeWholeList(removal_, made.get(), staged))
            failed = fail(making + unchanged + causeText(error));
    if (!failed) step("stage whole");
    // The folder filled under the temporary name goes when the install
    // stops short of giving it its name; what cannot go is said.
    const auto dropStage = [&] {
        made.reset();
        if (const Removal::Kept k = removal_.remove(holder_.get(), stage, Removal::Holds::Made))
            fail("Kavelto: non è stato possibile eliminare " + stagePath +
                 ", la cartella in cui l'installazione preparava la cartella del programma" +
                 (k.error
                      ? ": la elimina il prossimo avvio." + causeText(k.error)
                      : ", perché " + keptText(stagePath, k) + "." + byHand(holder_.get(), stage, stagePath, true)));
    };
    if (failed) {
        dropStage();
        return failed;
    }
    // Into place, never over anything that appeared meanwhile at its name.
    if (const int error = moveStage(stage)) {
        const int refused =
            error == EEXIST || error == ENOTEMPTY
                ? fail(making + " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.")
                : fail(making + unchanged + causeText(error));
        dropStage();
        return refused;
    }
    step("renamed");
    placed_ = st;
    // The list came in with the folder: it goes, and the folder is synced.
    // Where it cannot go, the next run removes it.
    Fd placed(sys::openat(holder_.get(), name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    int unlisted = placed ? sys::fstat(placed.get(), &now) == 0 ? 0 : errno : errno;
    if (!unlisted && (now.st_dev != st.st_dev || now.st_ino != st.st_ino)) unlisted = ESTALE;
    // The series ends here (run_series.h): with the list marked, or gone.
    const int marked = unlisted ? unlisted : markEnded(placed.get(), kWhole);
    if (!unlisted)
        if (const Removal::Kept k = removal_.remove(placed.get(), kWhole, Removal::Holds::Made))
            unlisted = k.error ? k.error : EEXIST;
    const bool ended = !marked || !unlisted;
    if (unlisted && ended)
        warn("Kavelto: la nuova cartella del programma " + r_.target +
             " è al suo posto, ma non è stato possibile "
             "eliminare " +
             joinPath(r_.target, kWhole) +
             ", l'elenco di ciò che vi era stato preparato: lo elimina "
             "il prossimo avvio." +
             causeText(unlisted));
    int unsynced = placed && !unlisted ? syncFd(placed.get()) : 0;
    if (!unsynced) unsynced = syncFd(holder_.get());
    if (const int error = unsynced) {
        warn("Kavelto: la nuova cartella del programma " + r_.target +
             " è al suo posto, ma il sistema non ha confermato che sia stata scritta sul disco e resista a "
             "un'interruzione di corrente: avviare di nuovo per ripetere l'installazione." +
             causeText(error));
        return kNotConfirmed;
    }
    if (const int moved = stillInPlace()) return moved;
    if (!ended) return fail(notEndedText(r_.target, {joinPath(r_.target, kWhole)}, causeText(unlisted)));
    done(std::string("Kavelto: programma installato nella nuova cartella ") + r_.target +
         (earlier.empty() ? "." : ", con gli archivi trovati in " + r_.build + "."));
    return 0;
}

int Installer::moveStage(const std::string& stage) {
    return renameNoReplace(removal_, holder_.get(), stage, holder_.get(), name_);
}

}  // namespace kv::install
