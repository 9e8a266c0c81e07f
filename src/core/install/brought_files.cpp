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
#include <functional>

#include "install/fd.h"
#include "install/file_times.h"
#include "install/folder_entries.h"
#include "install/by_hand.h"
#include "install/install_names.h"
#include "install/others_at_names.h"
#include "install/run_series.h"
#include "install/same_bytes.h"
#include "install/words.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// The other users' things the plan found among the earlier version's files
// (in the build folder `build`), each with its owner, in a list.
std::string theirsList(const EarlierPlan& p, const std::string& build) {
    std::string list;
    for (const Theirs& t : p.theirs)
        list += (list.empty() ? "" : "; ") + joinPath(build, t.at) +
                (t.linkedTo ? ", un collegamento a un file dell'utente " + userName(t.owner)
                            : " (dell'utente " + userName(t.owner) + ")");
    return list;
}

// Every other user's thing the plan found, named with its owner, whatever
// else stops the install: none of them comes in, and no command copies,
// moves in or opens one. Empty where there is none.
std::string theirsNamed(const EarlierPlan& p, const std::string& build) {
    if (p.theirs.empty()) return {};
    return "\nTra i file della versione precedente in " + build +
           (p.theirs.size() == 1 ? " c'è una cosa di un altro utente" : " ci sono cose di altri utenti") +
           ", che l'installazione non prende e nessun comando copia né apre: " + theirsList(p, build) +
           (p.theirs.size() == 1 ? ". Resta del suo proprietario, che, o un amministratore, può spostarla altrove."
                                 : ". Restano dei loro proprietari, che, o un amministratore, possono spostarle "
                                   "altrove.");
}

}  // namespace

int Installer::planned(const Holdings& h, EarlierPlan* plan) {
    *plan = planEarlier(originals(), h);
    tellLeftAside(*plan);
    if (plan->stop == EarlierPlan::Stop::None) return 0;
    return refusePlan(*plan, h);
}

void Installer::tellLeftAside(const EarlierPlan& plan) {
    // Said at every run while they stay: the install goes on without them.
    if (plan.leftAside.empty() || !talk_.say) return;
    std::string text =
        "Kavelto: non vengono portati nella cartella del programma, e restano dove sono, i file di un "
        "altro utente messi da parte in " +
        r_.build + ":";
    for (const LeftAside& l : plan.leftAside)
        text += " " + joinPath(r_.build, l.at) + " (dell'utente " + userName(l.owner) + ")";
    talk_.say(text + ".");
}

int Installer::holdingsHere(const LeftCopies& left, Holdings* h, std::vector<Fd>* open) {
    *h = Holdings{};
    h->folder = folder_.get();
    h->folderPath = r_.target;
    h->hasProgram = hasProgram_;
    const std::pair<bool, const char*> copies[] = {{left.ready, kReady}, {left.whole, kCopying}};
    struct stat copySt {};  // the whole copy's folder, which holds its list
    for (const auto& [there, name] : copies) {
        if (!there) continue;
        const std::string path = joinPath(r_.target, name);
        Fd fd(sys::openat(folder_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd)
            return fail("Impossibile leggere " + path + ", rimasta da un'installazione interrotta. " + asItWas(true) +
                        "." + causeText(errno));
        if (name == kCopying && sys::fstat(fd.get(), &copySt) != 0)
            return fail("Impossibile leggere " + path + ", rimasta da un'installazione interrotta. " + asItWas(true) +
                        "." + causeText(errno));
        h->left.push_back(fd.get());
        h->leftPaths.push_back(path);
        open->push_back(std::move(fd));
    }
    const auto take = [h](const std::vector<Entry>& list, const struct timespec& at) {
        if (h->lists.empty() || later(h->listed, at)) h->listed = at;
        h->lists.push_back(&list);
    };
    if (topListed_) take(topList_, listedAt(topListSt_, nullptr));
    if (left.whole && copyListRead_) take(copyList_, listedAt(copyListSt_, &copySt));
    return 0;
}

std::string Installer::cannotBring() const {
    return "Impossibile copiare nella cartella del programma " + r_.target +
           " gli archivi della versione precedente trovati in " + r_.build;
}

std::string Installer::cannotReadAll() const {
    return cannotBring() +
           ": non è stato possibile leggerli tutti, e il programma non deve partire con una parte sola degli "
           "archivi. Non è stato copiato nulla; " +
           archivesKept(r_.build);
}

std::string Installer::notBrought() const {
    if (!folder_) return "La cartella del programma non è stata creata; " + archivesKept(r_.build);
    // A folder that holds the program already (told as installed by the run
    // that put it there) is no copy half made: nothing waits to be repeated.
    if (hasProgram_ && !story_.changedFolder())
        return "Nella cartella del programma " + r_.target +
               ", che contiene già il programma, non è stato copiato nulla; gli archivi in " + r_.build +
               " restano come sono.";
    return asItWas(true) + "; " + archivesKept(r_.build);
}

int Installer::refusePlan(const EarlierPlan& p, const Holdings& h) {
    using Stop = EarlierPlan::Stop;
    switch (p.stop) {
    case Stop::None:
        return 0;
    case Stop::Error: {
        const bool inBuild = p.errorAt.compare(0, r_.build.size() + 1, r_.build + "/") == 0 || p.errorAt == r_.build;
        if (!inBuild)
            return fail(cannotBring() + ". " + notBrought() + " Non è stato possibile leggere " + p.errorAt + "." +
                        causeText(p.error));
        return fail(cannotReadAll() + (p.changed
                                           ? Advice{{},
                                                    "\nCausa: al posto di " + p.errorAt + " ora c'è " +
                                                        kindOf(p.changed) + ": è stato cambiato mentre veniva copiato."}
                                           : " Non è stato possibile leggere " + p.errorAt + "." + causeText(p.error)));
    }
    case Stop::Unreadable:
        return fail(cannotReadAll() + unreadText(p.unread, p.error) + theirsNamed(p, r_.build));
    case Stop::NotFiles:
        return refuseNotFiles(p);
    case Stop::Others:
        return refuseOthersEarlier(p, h);
    case Stop::InTheWay:
        return refuseInTheWay(p);
    case Stop::Differs:
        return refuseDiffering(p, h);
    }
    return 0;
}

int Installer::refuseNotFiles(const EarlierPlan& p) {
    std::string cause = "\nCausa: ";
    for (size_t k = 0; k < p.notFiles.size(); ++k)
        cause += (k == 0 ? "" : "; ") + joinPath(r_.build, p.notFiles[k].at) + " è " + kindOf(p.notFiles[k].kind) +
                 ", non un file né una cartella";
    cause += ": l'installazione copia solo file e cartelle." + theirsNamed(p, r_.build);
    const std::string head = cannotBring() + ". " + notBrought();
    const uid_t me = ::geteuid();
    // Each goes aside beside where it stands, by this user's own rename,
    // never opened; a link of this user's to a file of its own leaves that
    // file's bytes at its name, which the next run brings like any other.
    // Nothing else is brought by hand: the next run brings the rest.
    std::vector<std::string> commands;
    std::string then;
    std::string cannot;
    for (const NotAFile& n : p.notFiles) {
        const std::string path = joinPath(r_.build, n.at);
        int error = 0;
        std::string beside;
        const std::vector<std::string> aside = othersAsideCommands(path, "", &error, &beside);
        if (error)
            return fail(head + cause + " Non è stato possibile leggere la cartella " + path.substr(0, path.rfind('/')) +
                        "." + causeText(error));
        if (aside.empty()) {
            cannot += (cannot.empty() ? "" : ", ") + path;
            continue;
        }
        commands.insert(commands.end(), aside.begin(), aside.end());
        const bool mine =
            std::none_of(p.theirs.begin(), p.theirs.end(), [&n](const Theirs& t) { return t.at == n.at; });
        if (n.leadsToFile && mine && (n.there == Held::Absent || n.there == Held::NotFile)) {
            for (const std::string& c : putBack(beside, path, false)) commands.push_back(c);
            then += path + " è un collegamento a un file dell'utente " + userName(me) +
                    ": i comandi gli danno un altro nome e mettono al suo posto una copia del file a cui porta, "
                    "che la prossima installazione porta nella cartella del programma.\n";
        } else if (n.kind == S_IFLNK) {
            then += path + " è un collegamento" +
                    (mine ? std::string() : " a una cosa di un altro utente, che l'installazione non copia né apre") +
                    ": i comandi gli danno un altro nome accanto a dove si trova. Se portava a un file "
                    "dell'officina, copiare quel file al suo nome nella cartella del programma.\n";
        }
    }
    if (!cannot.empty())
        then += "L'utente " + userName(me) + " non può dare un altro nome a " + cannot +
                ", in una cartella che non è sua: il suo proprietario o un amministratore lo sposti fuori da " +
                r_.build + "; oppure installare il programma da un'altra cartella.\n";
    if (commands.empty()) return fail(head + cause + "\n" + then.substr(0, then.size() - 1));
    return fail(oneWay(head + cause +
                           " Dare a ciò che non è un file un altro nome accanto a dove si trova, senza eliminarlo "
                           "né aprirlo,",
                       commands,
                       then + "Poi avviare di nuovo: l'installazione porta nella cartella del programma i file "
                              "della versione precedente che le mancano."));
}

int Installer::refuseInTheWay(const EarlierPlan& p) {
    std::string into;
    int error = 0;
    const std::string head = cannotBring() + ". " + notBrought();
    if (!aside(&into, &error))
        return fail(head + " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error));
    std::string cause = "\nCausa: ";
    std::vector<std::string> mine;
    std::vector<std::string> linked;  // links of this user's, each replaced by the file it leads to
    std::vector<std::string> linkedNames;
    Advice others;
    const uid_t me = ::geteuid();
    const auto theirs = [&p](const std::string& at) {
        return std::any_of(p.theirs.begin(), p.theirs.end(), [&at](const Theirs& t) { return t.at == at; });
    };
    bool promised = false;  // the earlier version's file takes the place of what is set aside
    for (size_t k = 0; k < p.inTheWay.size(); ++k) {
        const EarlierPlan::Odd& o = p.inTheWay[k];
        const std::string path = joinPath(r_.target, o.at);
        cause += std::string(k == 0 ? "" : "; ") + (o.folder ? "al posto della cartella " : "al posto del file ") +
                 path + " c'è " + kindOf(o.st.st_mode) +
                 (o.st.st_uid != me ? " dell'utente " + userName(o.st.st_uid) : std::string());
        if (o.st.st_uid != me) {
            others = others + " " + setAsideText(path, o.at, o.st.st_uid, S_ISDIR(o.st.st_mode));
            continue;
        }
        // A link of this user's to a file of its own that it can read, where
        // the earlier version brings nothing at its name (its file there is
        // another user's): the workshop's file kept elsewhere, which takes
        // the link's place (the link stays beside it, under another name).
        // Elsewhere the link goes aside and the earlier version's file comes
        // in, as over a file of the folder's own with other bytes.
        std::string besideName;
        const Answer toOwn = linkToOwnFile(o.at, &besideName);
        if (toOwn.error) return fail(head + " Non è stato possibile leggere " + path + "." + causeText(toOwn.error));
        if (toOwn.yes && theirs(o.at)) {
            const std::string beside = joinPath(path.substr(0, path.rfind('/')), besideName);
            linked.push_back("mv -n -T -- " + shellQuoted(path) + " " + shellQuoted(beside));
            for (const std::string& c : putBack(beside, path, false)) linked.push_back(c);
            linkedNames.push_back(path);
            continue;
        }
        promised = promised || !theirs(o.at);
        for (const std::string& c : setAside(path, into, o.at, !mine.empty()))
            if (c.compare(0, 9, "mkdir -p ") != 0 || std::find(mine.begin(), mine.end(), c) == mine.end())
                mine.push_back(c);
    }
    cause += "." + theirsNamed(p, r_.build);
    // (Each of them is to be set aside: one way, in parts where another
    // user's things go aside by that user or an administrator.)
    Advice advice;
    if (!linked.empty()) {
        std::string names;
        for (const std::string& n : linkedNames) names += (names.empty() ? "" : ", ") + n;
        advice = oneWay(" Mettere al posto " +
                            std::string(linkedNames.size() == 1 ? "del collegamento " : "dei collegamenti ") + names +
                            " il file a cui porta" + (linkedNames.size() == 1 ? "" : "no") + ", che è dell'utente " +
                            userName(me) + " (il collegamento resta accanto, con un altro nome),",
                        linked, mine.empty() ? "poi avviare di nuovo." : "");
    }
    if (!mine.empty())
        advice = advice + oneWay(std::string(linked.empty() ? " Metterlo" : "Mettere poi il resto") +
                                     " da parte, fuori dalla cartella del programma, senza eliminarlo" +
                                     (promised ? " (la prossima installazione porta al suo posto il file della "
                                                 "versione precedente),"
                                               : ","),
                                 mine, "poi avviare di nuovo.");
    return fail(head + cause + advice + others);
}

Answer Installer::linkToOwnFile(const std::string& at, std::string* besideName) {
    const std::vector<std::string> names = splitPath(at);
    Fd dir(sys::dupCloexec(folder_.get()));
    if (!dir) return Answer{false, errno};
    for (size_t k = 0; k + 1 < names.size(); ++k) {
        Fd next(sys::openat(dir.get(), names[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) return Answer{false, errno};
        dir = std::move(next);
    }
    const std::string& name = names.back();
    struct stat st {};
    if (sys::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Answer{false, errno};
    if (!S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()) return {};
    struct stat target {};
    if (sys::fstatat(dir.get(), name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode) ||
        target.st_uid != ::geteuid() || sys::faccessat(dir.get(), name.c_str(), R_OK, AT_EACCESS) != 0)
        return {};
    if (const int looked = freeSetAsideName(dir.get(), name, besideName)) return Answer{false, looked};
    return Answer{true, 0};
}

int Installer::refuseDiffering(const EarlierPlan& p, const Holdings& h) {
    std::string into;
    int error = 0;
    const std::string head = cannotBring() + ". " + notBrought();
    if (!aside(&into, &error))
        return fail(head + " Non è stato possibile leggere la cartella " + holderPath_ + "." + causeText(error));
    const auto heldAt = [&](const EarlierPlan::Differ& d) {
        return joinPath(d.in == 0 ? h.folderPath : h.leftPaths[size_t(d.in - 1)], d.at);
    };
    const auto heldAs = [&](const EarlierPlan::Differ& d) {
        return d.in == 0 ? d.at : joinPath(baseName(h.leftPaths[size_t(d.in - 1)]).substr(1), d.at);
    };
    std::vector<std::string> keepBuild;   // the folder's set aside
    std::vector<std::string> keepFolder;  // the build folder's set aside (the shipped password file still goes)
    std::string cause = "\nCausa: ";
    std::string shippedText;
    size_t named = 0;
    const auto add = [&into](std::vector<std::string>* commands, const std::string& path, const std::string& as) {
        for (const std::string& c : setAside(path, into, as, !commands->empty()))
            if (c.compare(0, 9, "mkdir -p ") != 0 ||
                std::find(commands->begin(), commands->end(), c) == commands->end())
                commands->push_back(c);
    };
    for (const EarlierPlan::Differ& d : p.differs) {
        const std::string mine = heldAt(d);
        const std::string theirs = joinPath(r_.build, d.at);
        add(&keepBuild, mine, heldAs(d));
        if (d.shipped) {
            add(&keepFolder, mine, heldAs(d));
            shippedText = " " + mine + " è il file iniziale del programma, uguale a quello in " + r_.data + ", e " +
                          theirs + " è quello dell'officina, che l'installazione non mette al suo posto da sola.";
            continue;
        }
        add(&keepFolder, theirs, joinPath("versione-precedente", d.at));
        cause += std::string(named++ == 0 ? "" : "; ") + mine + " e " + theirs;
    }
    if (named == 0)
        return fail(oneWay(head + "\nCausa:" + shippedText + theirsNamed(p, r_.build) +
                               " Mettere da parte, senza eliminarlo, il file iniziale",
                           keepBuild, "poi avviare di nuovo: l'installazione porta quello di " + r_.build + "."));
    cause += std::string(named == 1 ? " hanno lo stesso nome e un contenuto diverso"
                                    : ": ciascuna coppia ha lo stesso nome e un contenuto diverso") +
             ", e l'installazione non sostituisce né l'uno né l'altro." + shippedText + theirsNamed(p, r_.build);
    // The earlier program works on the build folder's until the new one is
    // in place: that one is offered first.
    return fail(
        orElse(oneWay(head + cause + " Controllare quale dei due tenere. Per tenere " +
                          (named == 1 ? "quello di " : "quelli di ") + r_.build +
                          " (quello che la versione precedente del programma usa), mettere da parte, senza "
                          "eliminarlo, " +
                          (named == 1 ? "quello della cartella del programma" : "quelli della cartella del programma"),
                      keepBuild),
               oneWay(std::string("per tenere ") +
                          (named == 1 ? "quello della cartella del programma, mettere da parte quello di "
                                      : "quelli della cartella del programma, mettere da parte quelli di ") +
                          r_.build,
                      keepFolder,
                      "poi avviare di nuovo: l'installazione porta nella cartella del programma i file di " + r_.build +
                          " che le mancano.")));
}

int Installer::refuseOthersEarlier(const EarlierPlan& plan, const Holdings& h) {
    EarlierPlan named = plan;
    if (named.theirs.empty()) named.theirs.push_back({plan.othersAt, plan.owner, false, mode_t(S_IFREG)});
    const EarlierPlan& p = named;
    const bool intoNew = h.folder < 0;
    const std::string me = userName(::geteuid());
    const bool one = p.theirs.size() == 1;
    const std::string head =
        "Impossibile copiare nella cartella del programma " + r_.target +
        " gli archivi della versione precedente trovati in " + r_.build + ". " +
        (intoNew ? std::string("La cartella del programma non è stata creata.") : asItWas(true) + ".");
    const bool oneOwner =
        std::all_of(p.theirs.begin(), p.theirs.end(), [&p](const Theirs& t) { return t.owner == p.theirs[0].owner; });
    std::string paths;
    for (const Theirs& t : p.theirs) paths += (paths.empty() ? "" : ", ") + joinPath(r_.build, t.at);
    const std::string cause =
        "\nCausa: " +
        (oneOwner ? paths + (one ? " appartiene" : " appartengono") + " all'utente " + userName(p.theirs[0].owner)
                  : theirsList(p, r_.build) + " appartengono ad altri utenti") +
        ", e l'installazione non prende da sola i file di un altro utente: possono essere gli archivi di un'altra "
        "officina, "
        "e due officine con gli stessi archivi darebbero gli stessi numeri di fattura.";
    // Another user's things get another name beside where they stand, by
    // this user's own rename, and stay their owners': none is copied, moved
    // in or opened. The next run brings this user's own files.
    std::vector<std::string> commands;
    std::vector<std::string> stay;
    for (const Theirs& t : p.theirs) {
        const std::string path = joinPath(r_.build, t.at);
        int error = 0;
        const std::vector<std::string> aside = othersAsideCommands(path, "", &error);
        if (error)
            return fail(head + cause + " Non è stato possibile leggere la cartella " + path.substr(0, path.rfind('/')) +
                        "." + causeText(error));
        if (aside.empty()) stay.push_back(path);
        commands.insert(commands.end(), aside.begin(), aside.end());
    }
    std::string stayText;
    if (!stay.empty()) {
        std::string list;
        for (const std::string& s : stay) list += (list.empty() ? "" : ", ") + s;
        stayText = "\nL'utente " + me + " non può dare un altro nome a " + list +
                   ", in una cartella che non è sua: il suo proprietario o un amministratore lo sposti fuori da " +
                   r_.build + "; oppure installare il programma da un'altra cartella.";
    }
    const std::string words =
        std::string(one ? " Resta del suo proprietario, che, o un amministratore, può spostarlo altrove"
                        : " Restano dei loro proprietari, che, o un amministratore, possono spostarli altrove") +
        "; se sono proprio i file di questa officina, un amministratore può darli all'utente " + me + ".";
    if (commands.empty()) return fail(head + cause + words + stayText);
    return fail(oneWay(head + cause + words + " Intanto dar" + (one ? "gli" : " loro") +
                           " un altro nome accanto a dove si " + (one ? "trova" : "trovano") + ", senza eliminar" +
                           (one ? "lo né prenderlo" : "li né prenderli") + " per sé,",
                       commands,
                       std::string("poi avviare di nuovo: l'installazione prosegue senza di ") +
                           (one ? "esso e dice dove l'ha lasciato." : "essi e dice dove li ha lasciati.")) +
                stayText);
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

Advice Installer::verify(int copy, const std::vector<Entry>& wanted, const std::string& shown,
                         std::vector<Entry>* listed) {
    std::vector<Entry> own;
    std::vector<Entry>& got = listed ? *listed : own;
    if (const Problem p = listTree(copy, "", &got, 0)) return problemText(p, shown, "leggere");
    std::string where;
    if (!sameTree(wanted, got, "", &where))
        return Advice{{},
                      "\nCausa: la copia di " + joinPath(shown, where) +
                          " non corrisponde all'originale (un file cambiato durante la copia?)."};
    step("verified");
    return {};
}

int Installer::obstacles(const EarlierPlan& plan) {
    const std::vector<Entry>& earlier = plan.bring;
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
            // (A folder of the same name takes the earlier version's files
            // it lacks beside its own: nothing in it is replaced.)
            if (!S_ISDIR(there.st_mode)) place = "al posto della cartella " + path + " c'è " + kindOf(there.st_mode);
        } else if (S_ISDIR(there.st_mode)) {
            place = "al posto del file " + path + " c'è una cartella";
        } else if (!program) {
            place = "c'è già il file " + path + ", che la copia non sostituisce";
        }
        if (place.empty()) continue;
        // What stands in a program file's place, or is of another kind
        // than the earlier version's file, is set aside; a file that appeared
        // at an earlier file's name since the plan was made is the folder's
        // own, and the next run's plan looks at it.
        const Advice advice = program || S_ISDIR(e->st.st_mode) != S_ISDIR(there.st_mode)
                                  ? " " + setAsideText(path, e->name, there.st_uid, S_ISDIR(there.st_mode))
                                  : Advice{{}, " Avviare di nuovo."};
        if (earlier.empty())
            return fail(cannotInstall() + ": nessun file è stato sostituito e " + asItWasNamed(story_) +
                        ".\nCausa: " + place + "." + advice);
        return fail("Impossibile copiare nella cartella del programma " + r_.target +
                    " gli archivi della versione precedente trovati in " + r_.build + ". " + asItWas(true) + "; " +
                    archivesKept(r_.build) + "\nCausa: " + place + "." + advice);
    }
    // Another user's things at the workshop's names: this user's own
    // commands give them other names before anything is copied.
    const OthersAtNames others = othersAtNames(folder_.get());
    if (others.error)
        return fail("Impossibile leggere " + joinPath(r_.target, others.errorAt) + "." + causeText(others.error));
    if (!others.things.empty())
        return fail(cannotInstall() + ": nessun file è stato sostituito e " + asItWasNamed(story_) + "." +
                    othersAtNamesAdvice(others, r_.target));
    if (!others.leftAside.empty() && talk_.say) {
        std::string text =
            "Kavelto: restano nella cartella del programma, con il nome che è stato dato loro, e il "
            "programma non li usa, i file di un altro utente";
        for (const auto& [at, owner] : others.leftAside)
            text += " " + joinPath(r_.target, at) + " (dell'utente " + userName(owner) + ")";
        talk_.say(text + ".");
    }
    return 0;
}

}  // namespace kv::install
