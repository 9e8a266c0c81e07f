// What an install brings into a program folder: the earlier version's files
// in the build folder (for a folder new to the workshop), the shipped files
// the folder lacks, copied into a folder of the install's own and checked
// against what was to be copied; and what stands in their way in the folder,
// which stops the install before anything is replaced. Nothing here moves a
// file into the program folder nor removes one.
#include "install/install_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/by_hand.h"
#include "install/install_names.h"
#include "install/same_bytes.h"
#include "install/words.h"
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
                                      : problemText(q, r_.build, "leggere") + notAFileAdvice(q)));
    return 0;
}

std::string Installer::notAFileAdvice(const Problem& p) {
    if (!p.kind || p.changed) return {};
    const std::string path = joinPath(r_.build, p.at);
    return " Se porta al file dell'officina, metterci al suo posto il file stesso; altrimenti " +
           setAsideText(path, joinPath("versione-precedente", p.at), ::geteuid(), false);
}

int Installer::pruneBrought(int from, int into, std::vector<Entry>* earlier, const std::string& at,
                            std::string* differs, std::string* errorAt) {
    for (auto e = earlier->begin(); e != earlier->end();) {
        const std::string path = below(at, e->name);
        struct stat st {};
        const Answer there = present(into, e->name, &st);
        if (there.error) {
            *errorAt = path;
            return there.error;
        }
        if (!there.yes) {
            ++e;
            continue;
        }
        if (S_ISDIR(e->st.st_mode) && S_ISDIR(st.st_mode)) {
            Fd inner(sys::openat(into, e->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Fd original(sys::openat(from, e->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner || !original) {
                *errorAt = path;
                return errno;
            }
            if (const int error = pruneBrought(original.get(), inner.get(), &e->inside, path, differs, errorAt))
                return error;
            if (!differs->empty()) return 0;
            e = e->inside.empty() ? earlier->erase(e) : e + 1;
            continue;
        }
        if (!S_ISREG(e->st.st_mode) || !S_ISREG(st.st_mode)) {
            ++e;  // of another kind: what stands in the way (obstacles)
            continue;
        }
        Fd file(sys::openat(into, e->name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) {
            *errorAt = path;
            return errno;
        }
        const Comparison same = startsOf(file.get(), from, e->name, true);
        if (same.error) {
            *errorAt = same.inOriginal ? joinPath(r_.build, path) : joinPath(r_.target, path);
            return same.error;
        }
        if (!same.yes && path == kPasswordFile) {
            // A password file other than the shipped one is the workshop's
            // own, whatever the earlier version's says: it stays.
            const Comparison shipped = startsOf(file.get(), data_.get(), e->name, true);
            if (shipped.error) {
                *errorAt = shipped.inOriginal ? joinPath(r_.data, path) : joinPath(r_.target, path);
                return shipped.error;
            }
            if (!shipped.yes) {
                e = earlier->erase(e);
                continue;
            }
        }
        if (!same.yes) {
            *differs = path;
            return 0;
        }
        e = earlier->erase(e);  // brought in already
    }
    return 0;
}

int Installer::earlierToBring(const std::vector<int>& into, std::vector<Entry>* out) {
    if (const int failed = earlierFiles(out)) return failed;
    earlierAll_ = *out;
    if (out->empty()) return 0;
    const std::string cannot = "Impossibile copiare nella cartella del programma " + r_.target +
                               " gli archivi della versione precedente trovati in " + r_.build + ". ";
    for (const int folder : into) {
        std::string differs;
        std::string errorAt;
        if (const int error = pruneBrought(build_.get(), folder, out, "", &differs, &errorAt))
            return fail(cannot + asItWas(true) + "; " + kept() + " Non è stato possibile leggere " +
                        (errorAt.front() == '/' ? errorAt : joinPath(r_.target, errorAt)) + "." + causeText(error));
        if (!differs.empty()) return refuseDiffering(folder, differs);
    }
    std::string where;
    uid_t owner = 0;
    if (othersIn(*out, "", &where, &owner)) return refuseOthersEarlier(*out, where, owner);
    return 0;
}

int Installer::refuseDiffering(int folder, const std::string& at) {
    const std::string mine = joinPath(r_.target, at);
    const std::string theirs = joinPath(r_.build, at);
    const std::string head = "Impossibile copiare nella cartella del programma " + r_.target +
                             " gli archivi della versione precedente trovati in " + r_.build + ". " + asItWas(true) +
                             "; " + kept();
    // The first-access password file, as shipped, gives way to the
    // workshop's own: it is no file of the workshop's.
    bool shipped = false;
    if (at.find('/') == std::string::npos) {
        Fd file(sys::openat(folder, at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file) return fail(head + " Non è stato possibile leggere " + mine + "." + causeText(errno));
        const Comparison same = startsOf(file.get(), data_.get(), at, true);
        if (same.error)
            return fail(head + " Non è stato possibile leggere " + (same.inOriginal ? joinPath(r_.data, at) : mine) +
                        "." + causeText(same.error));
        shipped = same.yes;
    }
    std::string into;
    int error = 0;
    if (!aside(&into, &error))
        return fail(head + " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error));
    if (shipped)
        return fail(head + "\nCausa: " + mine + " è il file iniziale del programma, uguale a quello in " + r_.data +
                    ", e " + theirs +
                    " è quello dell'officina, che l'installazione non mette al suo posto da sola. Mettere da parte, "
                    "senza eliminarlo, il file iniziale" +
                    withCommands(setAside(mine, into, at)) + "poi avviare di nuovo: l'installazione porta quello di " +
                    r_.build + ".");
    // The earlier program works on the build folder's until the new one is
    // in place: that one is offered first.
    return fail(head + "\nCausa: " + mine + " e " + theirs +
                " hanno lo stesso nome e un contenuto diverso, e l'installazione non sostituisce né l'uno né "
                "l'altro. Controllare quale dei due tenere. Per tenere quello di " +
                r_.build +
                " (quello che la versione precedente del programma usa), mettere da parte, senza eliminarlo, quello "
                "della cartella del programma" +
                withCommands(setAside(mine, into, at)) +
                "oppure, per tenere quello della cartella del programma, "
                "mettere da parte quello di " +
                r_.build + withCommands(setAside(theirs, into, joinPath("versione-precedente", at))) +
                "poi avviare di nuovo: l'installazione porta nella cartella del programma i file di " + r_.build +
                " che le mancano.");
}

int Installer::refuseOthersEarlier(const std::vector<Entry>& earlier, const std::string& where, uid_t owner) {
    const bool intoNew = !folder_;
    const std::string head =
        "Impossibile copiare nella cartella del programma " + r_.target +
        " gli archivi della versione precedente trovati in " + r_.build + ". " +
        (intoNew ? std::string("La cartella del programma non è stata creata.") : asItWas(true) + ".");
    const std::string cause = "\nCausa: " + joinPath(r_.build, where) + " appartiene all'utente " + userName(owner) +
                              ", e l'installazione non prende da sola i file di un altro utente: possono essere gli "
                              "archivi di un'altra officina, e due officine con gli stessi archivi darebbero gli "
                              "stessi numeri di fattura.";
    HandMoveIn ask;
    handAsk(intoNew, &ask);
    int error = 0;
    if (holder_ && !aside(&ask.aside, &error))
        return fail(head + " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error));
    const HandWork work = bringByHand(ask);
    if (work.error)
        return fail(head + cause + " Non è stato possibile leggere " + work.errorAt + "." + causeText(work.error));
    return fail(head + cause + " Se sono proprio i file di questa officina, copiarli nella cartella del programma" +
                (intoNew ? std::string(" (che il primo comando crea)") : std::string()) +
                ", eseguendo uno dopo l'altro, fermandosi al primo che dà errore (nessuno sostituisce né elimina "
                "nulla), i comandi\n" +
                commandLines(work.commands) + "poi avviare di nuovo" + othersAside(earlier, owner));
}

std::string Installer::othersAside(const std::vector<Entry>& earlier, uid_t owner) {
    std::string into;
    int error = 0;
    if (!holder_ || !aside(&into, &error)) return ".";
    std::vector<std::string> commands;
    for (const Entry& e : earlier) {
        if (e.st.st_uid == ::geteuid()) continue;
        for (const std::string& c : setAside(joinPath(r_.build, e.name), into, joinPath("versione-precedente", e.name),
                                             !commands.empty(), true))
            if (c.compare(0, 14, "sudo mkdir -p ") != 0 ||
                std::find(commands.begin(), commands.end(), c) == commands.end())
                commands.push_back(c);
    }
    if (commands.empty()) return ".";
    return "; oppure, se non sono di questa officina, li metta da parte, fuori da " + r_.build + ", " +
           (owner == 0 ? std::string("un amministratore")
                       : "l'utente " + userName(owner) + ", oppure un amministratore") +
           ", eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi\n" + commandLines(commands) +
           "poi avviare di nuovo.";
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
                // Files of its own (not the earlier version's, which it may
                // hold already, brought by an install cut off or by hand).
                const Entry* all = entryNamed(&earlierAll_, e->name);
                bool own = false;
                if (const int error = forEachEntry(inner.get(), [&](const std::string& name, const struct stat&) {
                        own = !entryNamed(all ? &all->inside : nullptr, name);
                        return !own;
                    }))
                    return fail("Impossibile leggere la cartella " + path + "." + causeText(error));
                if (own) place = "la cartella " + path + " contiene già dei file";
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
            return fail(cannotInstall() + ": nessun file è stato sostituito e " + asItWasNamed(story_) +
                        ".\nCausa: " + place + "." + advice);
        return fail("Impossibile copiare nella cartella del programma " + r_.target +
                    " gli archivi della versione precedente trovati in " + r_.build + ". " + asItWas(true) + "; " +
                    kept() + "\nCausa: " + place + "." + advice);
    }
    return 0;
}

}  // namespace kv::install
