// The install's start: the program folder checked, the folder that holds it
// made where missing and locked, the folder checked again under the lock, the
// build folder's program files and the shipped files opened; then a new
// folder (fresh_install.cpp) or an update (update.cpp). At its end, whether
// the folder is still where its path names it. Nothing here copies, moves or
// removes a file of the program folder.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/folder_entries.h"
#include "install/folder_lock.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

std::function<void(const std::string&)> installStep;

void step(const std::string& name) {
    if (installStep) installStep(name);
}

int Installer::run() {
    std::vector<Forbidden> forbidden = {{r_.build, Forbidden::Build}};
    if (!r_.source.empty()) forbidden.push_back({r_.source, Forbidden::Source});
    FolderCheck check = checkProgramFolder(r_.target, forbidden, true);
    if (!check.refusal.empty()) return passOn(check.refusal);
    step("checked");
    if (const int refused = openSources()) return refused;
    // Checking a new folder whose place is in a folder that is not there
    // yet: nothing can stand at the names the install will use, and the
    // check makes no folder. The earlier version's files are looked at
    // as the install will.
    if (r_.checkOnly && !check.exists() && !check.holder()) {
        EarlierPlan plan;
        return planned(newFolderHoldings(r_.target), &plan);
    }

    // The folder that holds the program folder, made first when missing: its
    // lock is the program folder's.
    Fd holder;
    std::string holderPath;
    if (const int made = makeHolder(check, &holder, &holderPath)) return made;
    Fd locked(sys::openat(holder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!locked) {
        if (errno == EACCES)
            return fail(oneWay("Kavelto: impossibile leggere la cartella " + holderPath + ": l'utente " +
                                   userName(::geteuid()) +
                                   " non ha il permesso di leggerla, e senza leggerla non può bloccarla perché due "
                                   "installazioni non lavorino insieme. Un amministratore lo concede",
                               {adminCommand({Word::plain("chmod"), Word::plain("a+rx"), Word::path(holderPath)})},
                               "poi avviare di nuovo."));
        return fail("Impossibile leggere la cartella " + holderPath + "." + causeText(errno));
    }
    std::string refusal;
    const LockTalk lockTalk{talk_.say, "installare nella cartella " + r_.target};
    if (holdFolderLock(locked.get(), holderPath, lockTalk, &refusal) != LockOutcome::Held) return passOn(refusal);
    if (talk_.locked) talk_.locked();
    step("locked");

    // Checked again under the lock: another install may have made or
    // changed the folder while this one waited.
    check = checkProgramFolder(r_.target, forbidden, true);
    if (!check.refusal.empty()) return passOn(check.refusal);
    struct stat lockedSt {};
    if (sys::fstat(locked.get(), &lockedSt) != 0)
        return fail("Impossibile leggere la cartella " + holderPath + "." + causeText(errno));
    const Reached* nowHolder = check.holder();
    if (!nowHolder || nowHolder->st.st_dev != lockedSt.st_dev || nowHolder->st.st_ino != lockedSt.st_ino)
        return fail("Impossibile installare nella cartella del programma " + r_.target +
                    ": il suo percorso è cambiato durante l'installazione. Avviare di nuovo.");
    step("rechecked");
    holder_ = std::move(locked);  // the lock stays held for as long as it is open
    holderPath_ = nowHolder->path;
    name_ = check.name();
    if (check.exists()) {
        placed_ = check.folder()->st;
        folder_ = Fd(sys::openat(check.folder()->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder_) return unreadableFolder(errno);
        // A folder with no program in it yet gets one installed, not updated.
        struct stat programSt {};
        const Answer program = present(folder_.get(), "kavelto", &programSt);
        if (program.error) return unreadableFolder(program.error);
        hasProgram_ = program.yes && S_ISREG(programSt.st_mode);
        return r_.checkOnly ? checkDisk() : update();
    }
    return r_.checkOnly ? checkFresh() : fresh();
}

Originals Installer::originals() const { return Originals{build_.get(), data_.get(), r_.build, r_.data, &shipped_}; }

int Installer::openSources() {
    build_ = Fd(sys::open(r_.build.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!build_) {
        if (errno == ENOENT) return fail("Programma non compilato: manca la cartella di compilazione " + r_.build);
        return fail("Impossibile leggere la cartella di compilazione " + r_.build + "." + causeText(errno));
    }
    for (const char* name : kProgramFiles) {
        if (r_.checkOnly) {
            // Checked before the build, not there yet: what stands in their
            // way in the program folder is looked at by name.
            Entry e;
            e.name = name;
            e.st.st_mode = S_IFREG;
            programs_.push_back(std::move(e));
            continue;
        }
        const std::string path = joinPath(r_.build, name);
        struct stat st {};
        const Answer there = present(build_.get(), name, &st);
        if (there.error) return fail("Impossibile leggere " + path + "." + causeText(there.error));
        if (!there.yes) return fail("Programma non compilato: manca " + path);
        if (!S_ISREG(st.st_mode))
            return fail("Impossibile installare il programma: " + path + " è " + kindOf(st.st_mode) +
                        ", non il file che la compilazione scrive. Compilare di nuovo il programma "
                        "(./scripts/run.sh lo fa).");
        programs_.push_back({name, st, {}});
    }
    data_ = Fd(sys::open(r_.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!data_) return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." + causeText(errno));
    if (const Problem p = listTree(data_.get(), "", &shipped_, 0))
        return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." +
                    problemText(p, r_.data, "leggere"));
    removal_.setOrigins(build_.get(), data_.get());
    return 0;
}

int Installer::makeHolder(const FolderCheck& check, Fd* holder, std::string* path) {
    const Reached* checked = check.holder();
    const Reached& from = checked ? *checked : check.chain.back();
    Fd at(sys::dupCloexec(from.fd.get()));
    if (!at) return fail("Impossibile usare la cartella " + from.path + "." + causeText(errno));
    std::string atPath = from.path;
    for (size_t k = 0; !checked && k + 1 < check.missing.size(); ++k) {
        const std::string& name = check.missing[k];
        const std::string made = joinPath(atPath, name);
        if (sys::mkdirat(at.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
            return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                        r_.target + "." + causeText(errno));
        step("made " + name);
        // What stands there now is judged as the check judges a folder: it
        // may have been made meanwhile, by root or by another command.
        Fd next(sys::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!next && errno != ENOTDIR && errno != ELOOP && errno != ENOENT)
            return fail("Impossibile aprire la cartella " + made + ", che contiene la cartella del programma " +
                        r_.target + "." + causeText(errno));
        if (next && sys::fstat(next.get(), &st) != 0)
            return fail("Impossibile leggere la cartella " + made + ", che contiene la cartella del programma " +
                        r_.target + "." + causeText(errno));
        const Answer trusted = next ? trustedOnPath(st) : Answer{};
        if (trusted.error)
            return fail("Impossibile sapere chi può scrivere nella cartella " + made +
                        ", che contiene la cartella del programma " + r_.target + "." + causeText(trusted.error));
        if (!trusted.yes)
            return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                        r_.target +
                        ": al suo posto è comparso qualcos'altro durante l'installazione. Avviare "
                        "di nuovo.");
        at = std::move(next);
        atPath = made;
    }
    *holder = std::move(at);
    *path = atPath;
    return 0;
}

int Installer::stillInPlace() {
    struct stat now {};
    const int error = sys::stat(r_.target.c_str(), &now) == 0 ? 0 : errno;
    if (!error && now.st_dev == placed_.st_dev && now.st_ino == placed_.st_ino) return 0;
    const bool gone = error == ENOENT || error == ENOTDIR;
    if (error && !gone) {
        warn(
            "Kavelto: il programma è stato messo nella cartella del programma, ma non è stato possibile "
            "controllare che sia ancora al suo posto, " +
            r_.target + ": avviare di nuovo per ripetere l'installazione." + causeText(error));
        return kNotConfirmed;
    }
    return fail(
        "Kavelto: il programma è stato messo nella cartella del programma, ma durante l'installazione "
        "la cartella " +
        r_.target + " è stata rinominata o spostata: ora a quel nome " +
        (gone ? std::string("non c'è nulla") : "c'è un'altra cartella") +
        ". Il programma non viene avviato da lì. Controllare dove si trova ora la cartella del "
        "programma, rimetterla al suo nome (oppure indicare il nuovo con KAVELTO_HOME), poi avviare di "
        "nuovo.");
}

int install(const InstallRequest& request, const InstallTalk& talk) { return Installer(request, talk).run(); }

}  // namespace kv::install
