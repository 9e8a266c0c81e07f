// What an install brings into a program folder: the earlier version's files
// in the build folder (for a folder new to the workshop), the shipped files
// the folder lacks, copied into a folder of the install's own and checked
// against what was to be copied; and what stands in their way in the folder,
// which stops the install before anything is replaced. Nothing here moves a
// file into the program folder nor removes one.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// Opens each file of the tree `entries` (as listed) of the folder open on
// `dir`, as its copy will open it, and lets it go: nothing, or why the first
// that cannot be opened could not (below `at`), with what the listing saw of
// it in `seen` (of a file only). One gone since the listing is no problem
// here: its copy tells it.
Problem openEach(int dir, const std::vector<Entry>& entries, const std::string& at, struct stat* seen) {
    for (const Entry& e : entries) {
        const std::string path = below(at, e.name);
        const bool folder = S_ISDIR(e.st.st_mode);
        Fd fd(sys::openat(dir, e.name.c_str(),
                          folder ? O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC
                                 : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd) {
            if (errno == ENOENT) continue;
            if (!folder) *seen = e.st;
            return notAsListed(dir, e, errno, path);
        }
        if (folder)
            if (Problem p = openEach(fd.get(), e.inside, path, seen)) return p;
    }
    return {};
}

}  // namespace

int Installer::earlierFiles(std::vector<Entry>* out) {
    bool archives = false;
    const Problem p = listTree(build_.get(), "", out, 0, [&](const std::string& name, const struct stat& st) {
        if (!S_ISDIR(st.st_mode) && isArchiveName(name)) archives = true;
        return isEarlierFile(name, st);
    });
    const std::string cannot = "Impossibile copiare nella cartella del programma " + r_.target +
                               " gli archivi della versione precedente trovati in " + r_.build +
                               ": non è stato possibile leggerli tutti, e il programma non deve partire con una "
                               "parte sola degli archivi. Non è stato copiato nulla; " +
                               kept();
    if (p) return fail(cannot + problemText(p, r_.build, "leggere"));
    if (!archives) {
        out->clear();
        return 0;
    }
    struct stat seen {};
    if (const Problem q = openEach(build_.get(), *out, "", &seen))
        return fail(cannot + (q.error ? unreadableFile(joinPath(r_.build, q.at), seen, q.error)
                                      : problemText(q, r_.build, "leggere")));
    return 0;
}

int Installer::missingShipped(const std::vector<Entry>& shipped, const std::vector<Entry>* have, int into,
                              const std::string& at, std::vector<Entry>* out) {
    for (const Entry& e : shipped) {
        const Entry* had = entryNamed(have, e.name);
        struct stat st {};
        Answer there;
        if (into >= 0) {
            there = present(into, e.name, &st);
            if (there.error)
                return fail("Impossibile leggere la cartella del programma " + r_.target + " (" +
                            joinPath(r_.target, below(at, e.name)) + ")." + causeText(there.error));
        }
        if (!had && !there.yes) {
            out->push_back(e);
            continue;
        }
        if (!S_ISDIR(e.st.st_mode)) continue;
        // A shipped folder that is there already gets the shipped files it lacks.
        if ((had && !S_ISDIR(had->st.st_mode)) || (there.yes && !S_ISDIR(st.st_mode))) continue;
        Fd inner;
        if (there.yes) {
            inner = Fd(sys::openat(into, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner)
                return fail("Impossibile leggere la cartella del programma " + r_.target + " (" +
                            joinPath(r_.target, below(at, e.name)) + ")." + causeText(errno));
        }
        Entry part{e.name, e.st, {}};
        if (const int failed = missingShipped(e.inside, had ? &had->inside : nullptr, inner ? inner.get() : -1,
                                              below(at, e.name), &part.inside))
            return failed;
        if (!part.inside.empty()) out->push_back(std::move(part));
    }
    return 0;
}

Problem Installer::copyTree(int from, const std::vector<Entry>& entries, int into, const std::string& at) {
    for (const Entry& e : entries) {
        const std::string path = below(at, e.name);
        struct stat st {};
        const Answer there = present(into, e.name, &st);
        if (there.error) {
            Problem p;
            p.error = there.error;
            p.at = path;
            return p;
        }
        if (there.yes && S_ISDIR(st.st_mode) && S_ISDIR(e.st.st_mode)) {
            Fd source(sys::openat(from, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Fd target(sys::openat(into, e.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!source || !target) {
                Problem p;
                p.error = errno;
                p.at = path;
                return p;
            }
            if (Problem p = copyTree(source.get(), e.inside, target.get(), path)) return p;
            continue;
        }
        if (Problem p = copyEntry(removal_, from, e, into, e.name, path)) return p;
        step("copied " + path);
    }
    return {};
}

std::string Installer::verify(int copy, const std::vector<Entry>& wanted, const std::string& shown,
                              std::vector<Entry>* listed) {
    std::vector<Entry> own;
    std::vector<Entry>& got = listed ? *listed : own;
    if (const Problem p = listTree(copy, "", &got, 0)) return problemText(p, shown, "leggere");
    std::string where;
    if (!sameTree(wanted, got, "", &where))
        return "\nCausa: la copia di " + joinPath(shown, where) +
               " non corrisponde all'originale (un file cambiato durante la copia?).";
    step("verified");
    return {};
}

int Installer::obstacles(const std::vector<Entry>& earlier) {
    std::vector<std::pair<const Entry*, bool>> names;  // each, and whether it is a program file
    for (const Entry& e : programs_) names.emplace_back(&e, true);
    for (const Entry& e : earlier) names.emplace_back(&e, false);
    for (const auto& [e, program] : names) {
        struct stat there {};
        const std::string path = joinPath(r_.target, e->name);
        const Answer found = present(folder_.get(), e->name, &there);
        if (found.error) return fail("Impossibile leggere " + path + "." + causeText(found.error));
        if (!found.yes) continue;
        std::string place;
        if (S_ISDIR(e->st.st_mode)) {
            if (!S_ISDIR(there.st_mode)) {
                place = "al posto della cartella " + path + " c'è " + kindOf(there.st_mode);
            } else {
                Fd inner(sys::openat(folder_.get(), e->name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) return fail("Impossibile leggere la cartella " + path + "." + causeText(errno));
                const Answer full = holdsAnything(inner.get());
                if (full.error) return fail("Impossibile leggere la cartella " + path + "." + causeText(full.error));
                if (full.yes) place = "la cartella " + path + " contiene già dei file";
            }
        } else if (S_ISDIR(there.st_mode)) {
            place = "al posto del file " + path + " c'è una cartella";
        } else if (!program) {
            place = "c'è già il file " + path + ", che la copia non sostituisce";
        }
        if (place.empty()) continue;
        // What stands in a program file's place, or is of another kind
        // than the earlier version's file, is set aside; into a folder that
        // has files of its own, the earlier ones come by hand beside them.
        const std::string advice = program || S_ISDIR(e->st.st_mode) != S_ISDIR(there.st_mode)
                                       ? " " + setAsideText(path, e->name, there.st_uid, S_ISDIR(there.st_mode))
                                       : bringByHandText();
        if (earlier.empty())
            return fail(cannotInstall() + ": nessun file è stato sostituito e " +
                        (completed_ || finishedStage_ ? asItWas(false) : std::string("la cartella è rimasta come era")) +
                        ".\nCausa: " + place + "." + advice);
        return fail("Impossibile copiare nella cartella del programma " + r_.target +
                    " gli archivi della versione precedente trovati in " + r_.build + ". " + asItWas(true) + "; " +
                    kept() + "\nCausa: " + place + "." + advice);
    }
    return 0;
}

}  // namespace kv::install
