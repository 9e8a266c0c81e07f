// The program folder's check (folder_check.h): the path walked from "/" one
// folder at a time on descriptors, each folder and link judged by what fstat
// says of it (who may change it), the names the workshop may not use, and
// what to do where the check refuses, in Italian. It only looks: nothing
// here makes, changes or removes anything on a disk.
#include "install/folder_check.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

#include "install/earlier_plan.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/set_aside_name.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

std::string FolderCheck::name() const { return missing.empty() ? baseName(chain.back().path) : missing.back(); }

std::string FolderCheck::resolved() const {
    std::string path = chain.back().path;
    for (const std::string& name : missing) path = joinPath(path, name);
    return path;
}

const Reached* FolderCheck::holder() const {
    if (missing.size() == 1) return &chain.back();
    if (missing.empty() && chain.size() >= 2) return &chain[chain.size() - 2];
    return nullptr;
}

const Reached* FolderCheck::folder() const { return missing.empty() ? &chain.back() : nullptr; }

std::string absolutePath(const std::string& given, int* error) {
    if (error) *error = 0;
    std::string path = given;
    if (path.empty() || path[0] != '/') {
        // The folder the command runs in: a folder that cannot be told (one
        // deleted meanwhile, a failure of the system) is an error, never "/".
        std::string here;
        for (size_t size = PATH_MAX;; size *= 2) {
            here.resize(size);
            if (sys::getcwd(here.data(), size)) {
                here.resize(std::char_traits<char>::length(here.c_str()));
                break;
            }
            if (errno != ERANGE || size > (size_t(1) << 20)) {
                if (error) *error = errno;
                return {};
            }
        }
        if (here.empty() || here[0] != '/') {
            if (error) *error = ENOENT;  // "(unreachable)": the folder is gone
            return {};
        }
        path = here + "/" + path;
    }
    std::vector<std::string> names;
    for (const std::string& name : splitPath(path)) {
        if (name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::string out;
    for (const std::string& name : names) out += "/" + name;
    return out.empty() ? "/" : out;
}

std::string sourceOfBuild(const std::string& build, std::string* refusal) {
    if (refusal) refusal->clear();
    const std::string path = joinPath(build, "CMakeCache.txt");
    // What keeps it from being read: an error, or what stands at its place.
    const auto refuse = [&](int error, mode_t kind = 0) {
        if (refusal)
            *refusal = "Impossibile leggere " + path +
                       ", che indica la cartella dei sorgenti da cui è stato compilato il programma" +
                       (error ? ".\nCausa: " + causeOf(error) + "." : ": al suo posto c'è " + kindOf(kind) + ".");
        return std::string();
    };
    // Opened so that nothing can make the read wait (a FIFO at its place), and
    // read only when it is a file.
    Fd cache(sys::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!cache) {
        if (errno == ENOENT) return {};
        return refuse(errno);
    }
    struct stat st {};
    if (sys::fstat(cache.get(), &st) != 0) return refuse(errno);
    if (!S_ISREG(st.st_mode)) return refuse(0, st.st_mode);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = sys::read(cache.get(), buffer, sizeof buffer);
        if (n < 0) return refuse(errno);
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > (size_t(64) << 20)) return refuse(EFBIG);
    }
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0) {
            std::string line = text.substr(at + key.size(), end - at - key.size());
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        at = end + 1;
    }
    return {};
}

std::string exampleFolder() {
    const std::string example = "/srv/officina";
    const std::string made =
        commandsInline({adminCommand({Word::plain("mkdir"), Word::plain("-p"), Word::path(example)}),
                        adminCommand({Word::plain("chown"), Word::value(userName(::geteuid())), Word::path(example)})});
    return "per esempio KAVELTO_HOME=" + example + " (una cartella che un amministratore crea e assegna all'utente" +
           (made.empty() ? std::string() : " con i comandi " + made) + ")";
}

std::string trustedOwners(bool folders) {
    const std::string kind = folders ? "le cartelle " : "i collegamenti ";
    if (::geteuid() == 0) return kind + "dell'amministratore (root)";
    return kind + "dell'utente " + userName(::geteuid()) + " o dell'amministratore (root)";
}

namespace {

// One name still to walk, and the link of the path as written that it comes
// from, when it does (what a link to a disk not plugged in is named by).
struct Name {
    std::string name;
    bool fromLink = false;
    std::string link;         // where that link lies, as reached
    std::string target;       // what it holds
    bool linkIsLast = false;  // that link is the program folder itself, as written
};

// Why the walk stopped before the end of the path.
enum class Stop { None, ForeignLink, Loop, Unreadable, CannotEnter, Dangling, NotFolder };

// What the walk went through.
struct Walk {
    FolderCheck out;
    std::vector<std::pair<std::string, struct stat>> visited;  // every folder opened, in order
    Stop stop = Stop::None;
    std::string at;       // the link, folder or file the walk stopped at
    std::string target;   // the link's target (ForeignLink, Dangling)
    uid_t owner = 0;      // the link's owner (ForeignLink)
    bool last = false;    // the place stopped at is the program folder itself
    struct stat st {};    // what stands there (NotFolder, CannotEnter)
    int error = 0;        // Unreadable
    bool holder = false;  // the folder that cannot be entered is the one that holds the program folder (CannotEnter)
};

// Walks `path` from "/" as the system resolves it, a name at a time.
Walk walkPath(const std::string& path) {
    const std::string given = path;
    Walk w;
    const uid_t me = ::geteuid();
    Reached root;
    root.fd = Fd(sys::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    root.path = "/";
    if (!root.fd || sys::fstat(root.fd.get(), &root.st) != 0) {
        w.stop = Stop::Unreadable;
        w.at = "/";
        w.error = errno;
        w.out.chain.push_back(std::move(root));
        return w;
    }
    w.visited.emplace_back(root.path, root.st);
    w.out.chain.push_back(std::move(root));
    std::vector<Reached>& chain = w.out.chain;
    std::vector<std::string>& missing = w.out.missing;

    std::deque<Name> rest;
    for (const std::string& name : splitPath(path)) {
        Name written;
        written.name = name;
        rest.push_back(written);
    }
    int hops = 0;
    while (!rest.empty()) {
        const Name n = rest.front();
        rest.pop_front();
        if (n.name == ".") continue;
        if (n.name == "..") {
            if (!missing.empty())
                missing.pop_back();
            else if (chain.size() > 1)
                chain.pop_back();
            continue;
        }
        if (!missing.empty()) {
            missing.push_back(n.name);
            continue;
        }
        const Reached& top = chain.back();
        const std::string here = joinPath(top.path, n.name);
        Fd opened(sys::openat(top.fd.get(), n.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!opened) {
            const int error = errno;
            if (error == ENOENT && n.fromLink) {
                w.stop = Stop::Dangling;
                w.at = n.link;
                w.target = n.target;
                w.last = n.linkIsLast;
            } else if (error == ENOENT) {
                missing.push_back(n.name);
                continue;
            } else if (error == EACCES) {
                w.stop = Stop::CannotEnter;
                w.at = top.path;
                w.st = top.st;
                w.holder = rest.empty();
            } else {
                w.stop = Stop::Unreadable;
                w.at = here;
                w.error = error;
            }
            return w;
        }
        struct stat st {};
        if (sys::fstat(opened.get(), &st) != 0) {
            w.stop = Stop::Unreadable;
            w.at = here;
            w.error = errno;
            return w;
        }
        if (S_ISLNK(st.st_mode)) {
            std::string target;
            if (!readLinkAt(opened.get(), &target)) {
                w.stop = Stop::Unreadable;
                w.at = here;
                w.error = errno;
                return w;
            }
            // Whoever owns a link on the path chooses where the program and
            // the archives go: another user's is never followed.
            if (st.st_uid != me && st.st_uid != 0) {
                w.stop = Stop::ForeignLink;
                w.at = here;
                w.target = target;
                w.owner = st.st_uid;
                w.last = here == given;
                return w;
            }
            if (++hops > 40) {
                w.stop = Stop::Loop;
                w.at = here;
                return w;
            }
            Name from;
            from.fromLink = true;
            from.link = n.fromLink ? n.link : here;
            from.target = n.fromLink ? n.target : target;
            from.linkIsLast = n.fromLink ? n.linkIsLast : rest.empty();
            const std::vector<std::string> names = splitPath(target);
            for (auto it = names.rbegin(); it != names.rend(); ++it) {
                from.name = *it;
                rest.push_front(from);
            }
            if (!target.empty() && target[0] == '/') chain.resize(1);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            w.visited.emplace_back(here, st);
            chain.push_back({std::move(opened), here, st});
            continue;
        }
        // Named as the path names it: through a link, the link (what stands
        // where it leads is not the user's to move).
        w.stop = Stop::NotFolder;
        w.at = n.fromLink ? n.link : here;
        w.st = st;
        w.last = n.fromLink ? n.linkIsLast : rest.empty();
        return w;
    }
    return w;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Who besides this user and root can write a folder.
struct Writers {
    std::string owner;    // its owner's name, when it is another user's
    std::string whom;     // in words, who else can write it; empty when no one
    bool sticky = false;  // its sticky bit keeps each user from the names of the others
    bool mine = false;    // it is this user's
    int error = 0;        // the members of its group could not be read: none of the above is known
};

Writers writersOf(const struct stat& st) {
    Writers out;
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0) out.owner = userName(st.st_uid);
    if (st.st_mode & S_IWOTH) {
        out.whom = "tutti gli utenti";
    } else if (st.st_mode & S_IWGRP) {
        const Answer others = groupHoldsOthers(st.st_gid, me);
        if (others.error) out.error = others.error;
        if (others.yes) out.whom = "gli utenti del gruppo " + groupName(st.st_gid);
    }
    out.sticky = st.st_mode & S_ISVTX;
    out.mine = st.st_uid == me;
    return out;
}

// What a folder whose group's members could not be read is refused with. Where
// the system said "none" with no error (a group with no entry, a list of users
// without this user or root), a database it could not read is the likely cause:
// named, with what an administrator checks.
std::string unknownWriters(const struct stat& st, const std::string& head, std::string in, int error) {
    if (!in.empty() && in.back() == ',') in.pop_back();
    const std::string group = groupName(st.st_gid);
    std::string text = head + " non si può sapere chi può scrivere " + in +
                       ": il sistema non ha detto quali utenti sono nel gruppo " + group + ", che vi può scrivere. ";
    if (error != kGroupNotListed && error != kUsersNotListed)
        return text +
               "Avviare di nuovo; se si ripete, chiedere a un amministratore di controllare il sistema.\nCausa: " +
               causeOf(error) + ".";
    const std::string cause =
        error == kGroupNotListed
            ? "il gruppo " + group +
                  " non compare nell'elenco dei gruppi del sistema: il file /etc/group non si è "
                  "potuto leggere, oppure il gruppo non vi è scritto"
            : "l'elenco degli utenti del sistema non nomina l'utente " + userName(::geteuid()) +
                  " o l'amministratore (root): il file /etc/passwd non si è potuto leggere per intero";
    return text +
           "Chiedere a un amministratore di controllare che i file /etc/group e /etc/passwd si possano leggere da "
           "ogni utente (di norma hanno i permessi -rw-r--r--, come mostra il comando ls -l /etc/group /etc/passwd) e "
           "che vi siano scritti il gruppo " +
           group + " e l'utente " + userName(::geteuid()) +
           ", poi avviare di nuovo; oppure indicare un'altra cartella con KAVELTO_HOME.\nCausa: " + cause + ".";
}

}  // namespace

Answer trustedOnPath(const struct stat& st) {
    const Writers writers = writersOf(st);
    Answer out;
    out.error = writers.error;
    out.yes = !out.error && writers.owner.empty() && (writers.whom.empty() || writers.sticky);
    return out;
}

bool bitsGrant(const struct stat& st, int mode) {
    // What the capabilities that pass over the bits grant (root's, unless
    // taken from it): everything, or reading and entering.
    unsigned low = 0, high = 0;
    if (sys::effectiveCapabilities(&low, &high) == 0) {
        if (low & (1u << CAP_DAC_OVERRIDE)) return true;
        if (low & (1u << CAP_DAC_READ_SEARCH)) mode &= ~(R_OK | X_OK);
    }
    if (mode == 0) return true;
    const uid_t me = ::geteuid();
    int granted = 0;
    if (st.st_uid == me) {
        granted = (st.st_mode >> 6) & 7;
    } else {
        bool member = st.st_gid == ::getegid();
        gid_t groups[256];
        const int n = member ? 0 : sys::getgroups(256, groups);
        for (int i = 0; i < n; ++i) member = member || groups[i] == st.st_gid;
        granted = member ? (st.st_mode >> 3) & 7 : st.st_mode & 7;
    }
    return (granted & mode) == mode;
}

namespace {

// Whether this user may use the folder `r` as `mode` (R_OK, W_OK, X_OK) asks,
// as the system would let it (its permissions, access lists, a disk mounted
// read-only); the system's refusal in `error`.
bool mayUse(const Reached& r, int mode, int* error) {
    const std::string proc = "/proc/self/fd/" + std::to_string(r.fd.get());
    if (sys::faccessat(AT_FDCWD, proc.c_str(), mode, AT_EACCESS) == 0) return true;
    *error = errno;
    if (*error != ENOENT) return false;
    // No /proc: the permissions alone.
    const uid_t me = ::geteuid();
    if (me == 0) return true;
    mode_t bits = r.st.st_mode;
    int granted = 0;
    if (r.st.st_uid == me)
        granted = (bits >> 6) & 7;
    else if (r.st.st_gid == ::getegid())
        granted = (bits >> 3) & 7;
    else
        granted = bits & 7;
    *error = EACCES;
    return (granted & mode) == mode;
}

// The program's lock file, or one of another user's that an advice set aside
// beside it, which the program never opens: under its set-aside name, or
// under the one earlier versions' advice gave it ("Kavelto.lock-da-controllare",
// "Kavelto.lock-da-controllare-2", ...).
bool isProgramLockName(const std::string& name) {
    const std::string lock = "Kavelto.lock";
    if (name == lock || isSetAsideNameOf(name, lock)) return true;
    const std::string earlier = lock + "-da-controllare";
    if (name.compare(0, earlier.size(), earlier) != 0) return false;
    if (name.size() == earlier.size()) return true;
    if (name[earlier.size()] != '-' || name.size() == earlier.size() + 1) return false;
    for (size_t k = earlier.size() + 1; k < name.size(); ++k)
        if (name[k] < '0' || name[k] > '9') return false;
    return true;
}

// The first file or folder under the folder `fd` (depth first, at most a few
// levels down) that belongs to another user than this one; the lock file of a
// run of the program is none of the install's business. A folder that cannot
// be opened or listed is an error, named in `found`.
Answer foreignEntry(int fd, const std::string& path, int depth, std::string* found, uid_t* owner, bool workshopNames) {
    const uid_t me = ::geteuid();
    Answer out;
    const int listed = forEachEntry(fd, [&](const std::string& name, const struct stat& st) {
        if (depth == 0 && isProgramLockName(name)) return true;
        // What stands at a name the install uses is the install's to name,
        // with whose it is and what to do: it is never handed to this user.
        if (depth == 0 && isInstallName(name)) return true;
        // Another user's thing that this user set aside: the program never
        // opens it, and its owner takes it away. Where `workshopNames`
        // asks, what stands at a name the workshop keeps is the install's to
        // name too, with all it holds.
        if (st.st_uid != me && isSetAsideName(name)) return true;
        if (workshopNames && depth == 0 && isEarlierFile(name, st)) return true;
        const std::string here = joinPath(path, name);
        if (st.st_uid != me) {
            *found = here;
            *owner = st.st_uid;
            out.yes = true;
            return false;
        }
        if (S_ISDIR(st.st_mode) && depth < 8) {
            Fd inner(sys::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) {
                out.error = errno;
                *found = here;
                return false;
            }
            const Answer deeper = foreignEntry(inner.get(), here, depth + 1, found, owner, false);
            if (deeper.error || deeper.yes) {
                out = deeper;
                return false;
            }
        }
        return true;
    });
    if (listed && !out.error) {
        out.error = listed;
        *found = path;
    }
    if (out.error) out.yes = false;
    return out;
}

// The first file or folder under the folder `fd` (depth first, as deep as a
// copy goes) that this user cannot copy: a folder it cannot read or enter, a
// file it cannot read, or what a copy cannot make anew (a device); a link is
// copied as a link, a FIFO or a socket made anew, none of them opened. A
// folder that cannot be opened or listed is an error, named in `found`.
Answer uncopiable(int fd, const std::string& path, int depth, std::string* found) {
    Answer out;
    const int listed = forEachEntry(fd, [&](const std::string& name, const struct stat& st) {
        const std::string here = joinPath(path, name);
        int mode = 0;
        if (S_ISDIR(st.st_mode))
            mode = R_OK | X_OK;
        else if (S_ISREG(st.st_mode))
            mode = R_OK;
        else if (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode)) {
            *found = here;
            out.yes = true;
            return false;
        }
        if (mode && sys::faccessat(fd, name.c_str(), mode, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != EACCES && errno != EPERM) out.error = errno;
            *found = here;
            out.yes = true;
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            if (depth >= 64) {
                out.error = ELOOP;
                *found = here;
                return false;
            }
            Fd inner(sys::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) {
                out.error = errno;
                *found = here;
                return false;
            }
            const Answer deeper = uncopiable(inner.get(), here, depth + 1, found);
            if (deeper.error || deeper.yes) {
                out = deeper;
                return false;
            }
        }
        return true;
    });
    if (listed && !out.error) {
        out.error = listed;
        *found = path;
    }
    if (out.error) out.yes = false;
    return out;
}

// What a user is told to do with the workshop of the user `owner`: run the
// command as that user, to whom `what` belongs.
std::string runAs(const std::string& owner, const std::string& what) {
    return "dare il comando come l'utente " + owner + ", a cui appartiene " + what +
           ", da un terminale aperto nella sua sessione grafica (il programma si apre sul suo schermo)";
}

// `words`, then `commands` on lines of their own, then `then`: an advice of one
// way, as adviceText prints it.
std::string advised(std::string words, std::vector<Command> commands, std::string then = "") {
    return adviceText(oneWay(std::move(words), std::move(commands), std::move(then)));
}

// The same where the message ends with the commands: no line break after them.
std::string advisedLast(std::string words, std::vector<Command> commands) {
    std::string text = advised(std::move(words), std::move(commands));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A name beside `path`, in the folder that holds it, that this user can give
// to what stands at `path` with its own rights, by a rename that replaces
// nothing: the first of `path`'s set-aside names (setAsideName) that nothing
// stands at. Empty where this user cannot rename there (a folder it cannot
// write, or whose sticky bit keeps another user's name from it), or where the
// folder cannot be read.
std::string asideBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size()) return {};
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    Reached holder;
    holder.fd = Fd(sys::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!holder.fd || sys::fstat(holder.fd.get(), &holder.st) != 0) return {};
    struct stat entry {};
    const Answer there = present(holder.fd.get(), name, &entry);
    if (there.error || !there.yes) return {};
    int error = 0;
    if (!mayUse(holder, W_OK | X_OK, &error)) return {};
    const uid_t me = ::geteuid();
    if ((holder.st.st_mode & S_ISVTX) && holder.st.st_uid != me && entry.st_uid != me) return {};
    std::string aside;
    if (freeSetAsideName(holder.fd.get(), name, &aside) != 0) return {};
    return joinPath(parent, aside);
}

// The command that gives what stands at `path` the name `aside` in the same
// folder, replacing nothing, with this user's own rights.
Command renameAside(const std::string& path, const std::string& aside) {
    return ownCommand({Word::plain("mv"), Word::plain("-n"), Word::plain("-T"), Word::plain("--"), Word::entry(path),
                       Word::entry(aside)});
}

std::string withStop(std::string text) {
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

class Judge {
public:
    Judge(const std::string& given, Walk& w, const std::vector<Forbidden>& forbidden, bool othersAtNamesLater)
        : given_(given),
          w_(w),
          forbidden_(forbidden),
          othersAtNamesLater_(othersAtNamesLater),
          me_(::geteuid()),
          user_(userName(me_)) {}

    std::string verdict() {
        std::string why;
        if (!(why = containment()).empty()) return why;
        if (!(why = length()).empty()) return why;
        if (!(why = stopped({Stop::ForeignLink, Stop::Loop, Stop::Unreadable})).empty()) return why;
        if (!(why = trust()).empty()) return why;
        if (!(why = stopped({Stop::CannotEnter, Stop::Dangling, Stop::NotFolder})).empty()) return why;
        if (!(why = usable()).empty()) return why;
        return contents();
    }

private:
    const FolderCheck& out() const { return w_.out; }

    // The user `owner` in words: "dell'utente mario", "dell'amministratore (root)".
    static std::string ofOwner(uid_t owner) {
        return owner == 0 ? "dell'amministratore (root)" : "dell'utente " + userName(owner);
    }

    // The way this user takes alone, with its own rights, where what keeps the
    // program folder from being used is another user's `what` (the folder or
    // link at `path`, of `owner`) in a folder this user can change: it gets
    // another name in that folder (`link`: a link), and what it holds stays
    // as it is, its owner's; the next run makes the program folder anew. Empty where this
    // user cannot rename it there. Another way after the message, which ends
    // with a sentence.
    std::string asideWay(const std::string& path, const std::string& what, uid_t owner, bool link = false) {
        if (me_ == 0 || owner == me_) return {};
        const std::string aside = asideBeside(path);
        if (aside.empty()) return {};
        return "\n" + advised("Oppure, senza bisogno di un amministratore, mettere da parte " + what + ", " +
                                  ofOwner(owner) + ", con un altro nome nella stessa cartella" +
                                  (link ? std::string() : " (quello che contiene resta com'è, a chi appartiene)") + ",",
                              {renameAside(path, aside)},
                              "poi avviare di nuovo: la cartella del programma sarà creata nuova, vuota.");
    }
    bool exists() const { return w_.stop == Stop::None && out().exists(); }

    // The source and build folders: their clean-up would take the archives.
    std::string containment() {
        for (const Forbidden& f : forbidden_) {
            struct stat st {};
            if (f.path.empty()) continue;
            if (sys::stat(f.path.c_str(), &st) != 0) {
                // A folder that is not there holds nothing; one that cannot
                // be reached could hold the program folder.
                if (errno == ENOENT) continue;
                return "Impossibile controllare se la cartella del programma " + given_ + " sta nella cartella " +
                       (f.kind == Forbidden::Build ? "di compilazione " : "dei sorgenti del programma ") + f.path +
                       ", dove non può stare.\nCausa: " + withStop(causeOf(errno));
            }
            const auto& chain = out().chain;
            for (size_t k = 0; k < chain.size(); ++k) {
                if (!sameFile(chain[k].st, st)) continue;
                const bool itself = exists() && k + 1 == chain.size();
                if (f.kind == Forbidden::Build)
                    return "La cartella del programma " + given_ + " non può stare nella cartella di compilazione " +
                           f.path +
                           ": cancellando quella cartella si perderebbero gli archivi dell'officina. Indicare "
                           "un'altra cartella con KAVELTO_HOME.";
                std::string text = "La cartella del programma " + given_ +
                                   (itself ? " è la cartella dei sorgenti del programma"
                                           : " sta nella cartella dei sorgenti del programma " + f.path) +
                                   ": la pulizia dei sorgenti (git clean -xdf) cancellerebbe gli archivi "
                                   "dell'officina. Indicare con KAVELTO_HOME una cartella fuori da " +
                                   f.path + ", " + exampleFolder();
                const char* home = std::getenv("HOME");
                if (home && *home) {
                    const std::string usual = absolutePath(std::string(home) + "/Kavelto");
                    Walk other = walkPath(usual);
                    Judge judge(usual, other, forbidden_, othersAtNamesLater_);
                    if (judge.containment().empty())
                        text += ", oppure non indicarla: la cartella del programma è allora " + std::string(home) +
                                "/Kavelto";
                }
                text += ".";
                if (exists()) {
                    if (holdsArchives(chain.back().fd.get()).yes)
                        text += " La cartella " + given_ +
                                " contiene già archivi dell'officina: spostarla prima fuori da " + f.path +
                                ", poi indicarla con KAVELTO_HOME.";
                }
                return text;
            }
        }
        return {};
    }

    // A path the program could not name its files by: it opens them by their
    // whole path, and the run command starts it by its path as given. The
    // path as the system reaches it (through the links of the path) is known
    // only where the walk went to its end.
    std::string length() {
        const std::string resolved = w_.stop == Stop::None ? out().resolved() : given_;
        const bool byLinks = resolved.size() > given_.size();
        const std::string& longest = byLinks ? resolved : given_;
        if (longest.size() <= kLongestFolderPath) return {};
        return "La cartella del programma " + given_ + " ha un percorso troppo lungo" +
               (byLinks ? " come il sistema la raggiunge, attraverso i collegamenti del suo percorso (" + resolved + ")"
                        : std::string()) +
               ": " + std::to_string(longest.size()) +
               " byte (uno per ogni lettera semplice, due o più per una "
               "accentata), e il programma ne accetta al massimo " +
               std::to_string(kLongestFolderPath) +
               ". Il programma apre i suoi file indicandone il percorso intero, che il sistema accetta fino a " +
               std::to_string(PATH_MAX - 1) +
               " byte, e nella cartella devono starci anche gli allegati, in Documenti_Allegati, con nomi fino a " +
               std::to_string(NAME_MAX) + " byte. Indicare con KAVELTO_HOME una cartella dal percorso più corto, " +
               exampleFolder() + ".";
    }

    std::string stopped(std::initializer_list<Stop> which) {
        bool mine = false;
        for (Stop s : which) mine = mine || s == w_.stop;
        if (!mine) return {};
        switch (w_.stop) {
        case Stop::ForeignLink: {
            const std::string owner = userName(w_.owner);
            const std::string place =
                w_.last ? "è un collegamento che appartiene all'utente " + owner + " e porta a " + w_.target
                        : "la cartella " + w_.at + " del suo percorso è un collegamento che appartiene all'utente " +
                              owner + " e porta a " + w_.target;
            const std::string text =
                "Impossibile usare la cartella del programma " + given_ + ": " + place + ". Sono accettati solo " +
                trustedOwners(false) +
                ": chi possiede un collegamento sceglie dove vanno il programma e gli archivi dell'officina. "
                "Indicare un'altra cartella con KAVELTO_HOME, oppure chiedere a un amministratore di "
                "controllare il collegamento ed eliminarlo, se non serve,";
            return advisedLast(text, {adminCommand({Word::plain("rm"), Word::entry(w_.at)})}) +
                   asideWay(w_.at, "il collegamento " + w_.at, w_.owner, true);
        }
        case Stop::Loop:
            return "Impossibile usare la cartella del programma " + given_ + ": " + causeOf(ELOOP) + " (da " + w_.at +
                   "). Indicare un'altra cartella con KAVELTO_HOME.";
        case Stop::Unreadable:
            return "Impossibile leggere il percorso della cartella del programma " + given_ + " (" + w_.at +
                   ").\nCausa: " + withStop(causeOf(w_.error));
        case Stop::CannotEnter: {
            if (bitsGrant(w_.st, X_OK))
                return "Impossibile raggiungere la cartella del programma " + given_ + ": " +
                       refusedBySystem(w_.at, w_.st, "entrare nella cartella");
            std::string text = "Impossibile raggiungere la cartella del programma " + given_ + ": l'utente " + user_ +
                               " non ha il permesso di entrare nella cartella " + w_.at + " del suo percorso (" +
                               (w_.st.st_uid == me_ ? "sua" : "dell'utente " + userName(w_.st.st_uid)) + ", permessi " +
                               modeText(w_.st.st_mode) + "). ";
            // The folder that holds the program folder is read too: the
            // install takes its lock there.
            if (w_.st.st_uid == me_)
                text += advised(
                    "Ridarsi il permesso",
                    {ownCommand({Word::plain("chmod"), Word::plain(w_.holder ? "u+rx" : "u+x"), Word::path(w_.at)})});
            else if (w_.holder)
                text += advised(
                    "Un amministratore permette agli utenti di attraversarla e di leggerne l'elenco dei file "
                    "(l'installazione vi prende il blocco che impedisce a due installazioni di lavorare insieme)",
                    {adminCommand({Word::plain("chmod"), Word::plain("a+rx"), Word::path(w_.at)})});
            else
                text += advised(
                    "Un amministratore permette agli utenti di attraversarla (senza poterne leggere il contenuto)",
                    {adminCommand({Word::plain("chmod"), Word::plain("o+x"), Word::path(w_.at)})});
            return text + "oppure indicare un'altra cartella con KAVELTO_HOME, " + exampleFolder() + "." +
                   asideWay(w_.at, "la cartella " + w_.at, w_.st.st_uid);
        }
        case Stop::Dangling: {
            const std::string place =
                w_.last ? "è un collegamento a " + w_.target + ", che non esiste"
                        : "la cartella " + w_.at + " è un collegamento a " + w_.target + ", che non esiste";
            return "Impossibile usare la cartella del programma " + given_ + ": " + place +
                   " (un disco non collegato?). Collegare il disco, oppure indicare un'altra cartella con "
                   "KAVELTO_HOME.";
        }
        case Stop::NotFolder: {
            std::string what = "un file";
            std::string away = "quel file";
            if (S_ISFIFO(w_.st.st_mode))
                what = "un canale di comunicazione (FIFO)";
            else if (S_ISSOCK(w_.st.st_mode))
                what = "un canale di comunicazione (socket)";
            else if (S_ISBLK(w_.st.st_mode) || S_ISCHR(w_.st.st_mode))
                what = "un dispositivo";
            if (what != "un file") away = w_.at;
            const std::string place =
                w_.last ? "al suo posto c'è " + what : "al posto della cartella " + w_.at + " c'è " + what;
            return "Impossibile creare la cartella del programma " + given_ + ": " + place + ". Spostare altrove " +
                   away + " oppure indicare un'altra cartella con KAVELTO_HOME.";
        }
        default:
            return {};
        }
    }

    // Every folder the walk went through: this user's or root's, and written by
    // no one else (the program folder) or by no one else without the sticky bit.
    std::string trust() {
        const auto& chain = out().chain;
        const bool whole = exists();
        const struct stat* folder = whole && chain.size() > 1 ? &chain.back().st : nullptr;
        const struct stat* holder =
            whole ? (chain.size() > 1 ? &chain[chain.size() - 2].st : nullptr) : &chain.back().st;
        const std::string head =
            (whole ? "Impossibile usare la cartella del programma " : "Impossibile creare la cartella del programma ") +
            given_ + ":";
        const std::string replaced =
            whole ? "la cartella del programma" : "la cartella del programma, una volta creata,";

        if (folder) {
            const Writers writers = writersOf(*folder);
            const std::string path = chain.back().path;
            if (writers.error) return unknownWriters(*folder, head, "nella cartella del programma", writers.error);
            if (!writers.owner.empty()) {
                if (me_ == 0)
                    return head + " appartiene all'utente " + writers.owner +
                           ". L'amministratore (root) installa il programma solo nelle cartelle sue, perché gli "
                           "archivi restino dell'utente che li usa: se è la cartella dell'officina dell'utente " +
                           writers.owner +
                           ", dare il comando come quell'utente, da un terminale aperto nella sua sessione grafica (il "
                           "programma si apre sul suo schermo); altrimenti indicare un'altra cartella con "
                           "KAVELTO_HOME.";
                // The workshop of the user who owns it, whose own run takes
                // it; handed to this user only where the workshop passes to it.
                const std::string text =
                    head + " appartiene all'utente " + writers.owner + ". Sono accettate solo " + trustedOwners(true) +
                    ": chi possiede la cartella può cambiare il programma e gli archivi dell'officina. Se è la "
                    "cartella dell'officina dell'utente " +
                    writers.owner + ", " + runAs(writers.owner, "la cartella") +
                    ". Oppure, solo se l'officina passa all'utente " + user_ +
                    ", che da ora in poi la userà al posto dell'utente " + writers.owner +
                    ", un amministratore gli assegna la cartella, con tutto quello che contiene,";
                return advised(text,
                               {adminCommand(
                                   {Word::plain("chown"), Word::plain("-R"), Word::value(user_), Word::tree(path)})},
                               "Altrimenti indicare un'altra cartella con KAVELTO_HOME.") +
                       asideWay(path, "la cartella del programma " + path, folder->st_uid);
            }
            if (!writers.whom.empty()) {
                const std::string advice =
                    writers.mine
                        ? advised("Toglierne il permesso agli altri utenti",
                                  {ownCommand({Word::plain("chmod"), Word::plain("go-w"), Word::path(path)})})
                        : advised("Un amministratore la assegna all'utente e ne toglie il permesso agli altri",
                                  {adminCommand({Word::plain("chown"), Word::value(user_), Word::path(path)}),
                                   adminCommand({Word::plain("chmod"), Word::plain("go-w"), Word::path(path)})});
                return head + " possono scrivervi anche " + writers.whom +
                       ", che potrebbero cambiare il programma e gli archivi dell'officina. " + advice +
                       "oppure indicare un'altra cartella con KAVELTO_HOME." +
                       (writers.mine ? std::string()
                                     : asideWay(path, "la cartella del programma " + path, folder->st_uid));
            }
        }
        if (holder) {
            const std::string path = whole ? chain[chain.size() - 2].path : chain.back().path;
            const std::string of = whole ? "la cartella che la contiene, " + path + ","
                                         : "la cartella " + path + ", dove andrebbe creata,";
            const std::string in = whole ? "nella cartella che la contiene, " + path + ","
                                         : "nella cartella " + path + ", dove andrebbe creata,";
            const std::string why = folderOnPath(*holder, path, head, of, in, replaced);
            if (!why.empty()) return why;
        }
        for (const auto& [path, st] : w_.visited) {
            if ((folder && sameFile(st, *folder)) || (holder && sameFile(st, *holder))) continue;
            const std::string why = folderOnPath(st, path, head, "la cartella " + path + " del suo percorso",
                                                 "nella cartella " + path + " del suo percorso", replaced);
            if (!why.empty()) return why;
        }
        return {};
    }

    // A folder above the program folder: `of` and `in` name it in the message.
    std::string folderOnPath(const struct stat& st, const std::string& path, const std::string& head,
                             const std::string& of, const std::string& in, const std::string& replaced) {
        const Writers writers = writersOf(st);
        if (writers.error) return unknownWriters(st, head, in, writers.error);
        if (!writers.owner.empty()) {
            std::string text = head + " " + of + " appartiene all'utente " + writers.owner +
                               ", che potrebbe sostituire " + replaced + " con una sua.";
            if (me_ == 0)
                text += " Se è la cartella dell'officina dell'utente " + writers.owner +
                        ", dare il comando come quell'utente, da un terminale aperto nella sua sessione grafica (il "
                        "programma si apre sul suo schermo); altrimenti indicare un'altra cartella con KAVELTO_HOME.";
            else
                text += " Indicare un'altra cartella con KAVELTO_HOME, " + exampleFolder() + ".";
            return text;
        }
        if (!writers.whom.empty() && !writers.sticky) {
            const std::vector<Word> sticky = {Word::plain("chmod"), Word::plain("+t"), Word::path(path)};
            const std::string advice = writers.mine
                                           ? advised("Renderla sicura", {ownCommand(sticky)})
                                           : advised("Un amministratore la rende sicura", {adminCommand(sticky)});
            return head + " " + in + " possono scrivere anche " + writers.whom + ", che potrebbero sostituire " +
                   replaced + " con una loro. " + advice +
                   "(ciascuno vi potrà allora spostare o eliminare solo le cartelle sue), oppure indicare un'altra "
                   "cartella con KAVELTO_HOME." +
                   (writers.mine ? std::string() : asideWay(path, "la cartella " + path, st.st_uid));
        }
        return {};
    }

    // A failure to tell what the user may do with the folder `path`.
    std::string unknownRights(const std::string& path, int error) {
        return "Impossibile controllare i permessi della cartella " + path + ", per la cartella del programma " +
               given_ + ".\nCausa: " + withStop(causeOf(error));
    }

    static bool refusedAccess(int error) { return error == EACCES || error == EPERM || error == EROFS; }

    // The system's refusal of what the permission bits of the folder `path`
    // (`st`) allow, and what to do, which is no chmod.
    std::string refusedBySystem(const std::string& path, const struct stat& st, const std::string& what) {
        return "il sistema nega all'utente " + user_ + " il permesso di " + what + " " + path +
               ", anche se i permessi della cartella lo consentirebbero (" +
               (st.st_uid == me_ ? "è sua" : "è dell'utente " + userName(st.st_uid)) + ", permessi " +
               modeText(st.st_mode) +
               "): lo impedisce il disco che la contiene (un disco di rete?) o una regola di sicurezza del "
               "sistema (come AppArmor o SELinux), e cambiare i permessi con chmod non serve. Chiedere "
               "all'amministratore del computer, oppure indicare un'altra cartella con KAVELTO_HOME.";
    }

    // The folder that holds the program folder, which the install reads to take
    // its lock there: empty when this user may, else why not and what to do.
    std::string readable(const Reached& holder, bool made) {
        int error = 0;
        if (mayUse(holder, R_OK | X_OK, &error)) return {};
        // Reading a folder is refused for want of permission alone: any other
        // answer (a read-only disk here would be a fault) is named as it is.
        if (error != EACCES && error != EPERM) return unknownRights(holder.path, error);
        if (bitsGrant(holder.st, R_OK | X_OK))
            return std::string(made ? "Impossibile creare la cartella del programma "
                                    : "Impossibile usare la cartella del programma ") +
                   given_ + ": " + refusedBySystem(holder.path, holder.st, "leggere la cartella");
        std::string text = std::string(made ? "Impossibile creare la cartella del programma "
                                            : "Impossibile usare la cartella del programma ") +
                           given_ + ": l'utente " + user_ + " non ha il permesso di leggere la cartella " +
                           holder.path + ", che " + (made ? "la conterrebbe" : "la contiene") + " (" +
                           (holder.st.st_uid == me_ ? "sua" : "dell'utente " + userName(holder.st.st_uid)) +
                           ", permessi " + modeText(holder.st.st_mode) +
                           "), e senza leggerla non può bloccarla perché due installazioni non lavorino insieme. ";
        if (holder.st.st_uid == me_)
            return text + advised("Ridarsi il permesso",
                                  {ownCommand({Word::plain("chmod"), Word::plain("u+rx"), Word::path(holder.path)})},
                                  "oppure indicare un'altra cartella con KAVELTO_HOME.");
        // Where the program folder is still to be made, the folder can go
        // aside with nothing of this user's in it.
        return text +
               advised("Un amministratore lo concede",
                       {adminCommand({Word::plain("chmod"), Word::plain("a+rx"), Word::path(holder.path)})},
                       "oppure indicare un'altra cartella con KAVELTO_HOME.") +
               (made ? asideWay(holder.path, "la cartella " + holder.path, holder.st.st_uid) : std::string());
    }

    // The folder the install writes in: the program folder (read, write and
    // enter), or the folder of its path that exists, where it is made (write
    // and enter); and the folder that holds it, whose lock the install takes
    // (read and enter), when it exists.
    std::string usable() {
        const Reached& top = out().chain.back();
        int error = 0;
        if (out().exists()) {
            if (mayUse(top, R_OK | W_OK | X_OK, &error)) {
                const Reached* holder = out().holder();
                return holder ? readable(*holder, false) : std::string();
            }
            if (!refusedAccess(error)) return unknownRights(top.path, error);
            if (error != EROFS && bitsGrant(top.st, R_OK | W_OK | X_OK))
                return "Impossibile scrivere nella cartella del programma " + given_ + ": " +
                       refusedBySystem(top.path, top.st, "leggere, scrivere o entrare nella cartella");
            if (error == EROFS)
                return "Impossibile scrivere nella cartella del programma " + given_ +
                       ": il disco che la contiene è in sola lettura. Collegare il disco in modo che si possa "
                       "scrivere, oppure indicare un'altra cartella con KAVELTO_HOME.";
            std::string text = "Impossibile scrivere nella cartella del programma " + given_ + ": l'utente " + user_ +
                               " non ha il permesso di leggerla, scrivervi o entrarvi (" +
                               (top.st.st_uid == me_ ? "è sua" : "è dell'utente " + userName(top.st.st_uid)) +
                               ", permessi " + modeText(top.st.st_mode) + "). ";
            if (top.st.st_uid == me_)
                return text + advised("Ridarsi i permessi",
                                      {ownCommand({Word::plain("chmod"), Word::plain("u+rwx"), Word::path(top.path)})},
                                      "oppure indicare un'altra cartella con KAVELTO_HOME.");
            // Its files must become the user's too when it holds any (or
            // cannot even be listed): the program writes its archives there.
            const Answer held = holdsAnything(top.fd.get());
            const bool recursive = held.error || held.yes;
            std::vector<Command> commands = {
                recursive
                    ? adminCommand({Word::plain("chown"), Word::plain("-R"), Word::value(user_), Word::tree(top.path)})
                    : adminCommand({Word::plain("chown"), Word::value(user_), Word::path(top.path)})};
            if ((top.st.st_mode & 0700) != 0700)
                commands.push_back(adminCommand({Word::plain("chmod"), Word::plain("u+rwx"), Word::path(top.path)}));
            // The folder that holds it must be readable too, once it is the user's.
            const Reached* holder = out().holder();
            int unread = 0;
            if (holder && holder->st.st_uid != me_ && !mayUse(*holder, R_OK | X_OK, &unread) && refusedAccess(unread))
                commands.push_back(adminCommand({Word::plain("chmod"), Word::plain("a+rx"), Word::path(holder->path)}));
            return text +
                   advised(std::string("Un amministratore la assegna all'utente") +
                               (recursive ? ", con tutto quello che contiene," : ""),
                           commands, "oppure indicare un'altra cartella con KAVELTO_HOME.") +
                   asideWay(top.path, "la cartella del programma " + top.path, top.st.st_uid);
        }
        // The folder where it is made holds it when it is the only name missing.
        const bool holds = out().missing.size() == 1;
        if (mayUse(top, W_OK | X_OK, &error)) return holds ? readable(top, true) : std::string();
        if (!refusedAccess(error)) return unknownRights(top.path, error);
        if (error != EROFS && bitsGrant(top.st, W_OK | X_OK))
            return "Impossibile creare la cartella del programma " + given_ + ": " +
                   refusedBySystem(top.path, top.st, "scrivere nella cartella");
        if (error == EROFS)
            return "Impossibile creare la cartella del programma " + given_ + ": la cartella " + top.path +
                   ", dove andrebbe creata, sta su un disco in sola lettura. Collegare il disco in modo che si possa "
                   "scrivere, oppure indicare un'altra cartella con KAVELTO_HOME.";
        if (top.st.st_uid == me_)
            return "Impossibile creare la cartella del programma " + given_ + ": l'utente " + user_ +
                   " non ha il permesso di scrivere nella cartella " + top.path + " (è sua, permessi " +
                   modeText(top.st.st_mode) + "). " +
                   advised("Ridarsi il permesso",
                           {ownCommand(
                               {Word::plain("chmod"), Word::plain(holds ? "u+rwx" : "u+wx"), Word::path(top.path)})},
                           "oppure indicare un'altra cartella con KAVELTO_HOME.");
        // The administrator's folder, made for the user: the folder that
        // holds it must be readable as well, for the install's lock.
        std::vector<Command> commands = {adminCommand({Word::plain("mkdir"), Word::plain("-p"), Word::path(given_)}),
                                         adminCommand({Word::plain("chown"), Word::value(user_), Word::path(given_)})};
        int unread = 0;
        if (holds && !mayUse(top, R_OK | X_OK, &unread) && refusedAccess(unread))
            commands.push_back(adminCommand({Word::plain("chmod"), Word::plain("a+rx"), Word::path(top.path)}));
        return advised("Impossibile creare la cartella del programma " + given_ + ": l'utente " + user_ +
                           " non ha il permesso di scrivere nella cartella " + top.path +
                           ". Un amministratore crea la cartella del programma e la assegna all'utente",
                       commands, "oppure indicare un'altra cartella con KAVELTO_HOME.") +
               asideWay(top.path, "la cartella " + top.path, top.st.st_uid);
    }

    // A program folder of the user that holds files the user cannot write (a
    // run as root left them): the program could not save its archives there.
    std::string contents() {
        if (me_ == 0 || !out().exists()) return {};
        const Reached& top = out().chain.back();
        std::string found;
        uid_t owner = 0;
        const Answer foreign = foreignEntry(top.fd.get(), top.path, 0, &found, &owner, othersAtNamesLater_);
        if (foreign.error)
            return "Impossibile leggere la cartella " + found + ", nella cartella del programma " + given_ +
                   ": senza leggerla non si può sapere se tutto quello che contiene è dell'utente " + user_ +
                   ".\nCausa: " + withStop(causeOf(foreign.error));
        if (!foreign.yes) return {};
        const std::string text = "Impossibile usare la cartella del programma " + given_ +
                                 ": contiene file che l'utente " + user_ + " non può modificare, come " + found +
                                 ", che appartiene all'utente " + userName(owner);
        const auto giveAll = [&](const std::string& to) {
            return std::vector<Command>{
                adminCommand({Word::plain("chown"), Word::plain("-R"), Word::value(to), Word::tree(top.path)})};
        };
        if (owner == 0)
            return advised(text +
                               " (un comando dato come amministratore?). Un amministratore restituisce all'utente la "
                               "cartella e tutto quello che contiene",
                           giveAll(user_), "poi avviare di nuovo.") +
                   copyWay(top, owner);
        // Another user's files: its workshop, maybe, which is that user's to
        // run once the folder is wholly its; this user's only where the
        // workshop passes to it.
        const std::string other = userName(owner);
        return advised(text +
                           ". La cartella del programma e tutto quello che contiene devono appartenere a un solo "
                           "utente, quello che la usa. Se è la cartella dell'officina dell'utente " +
                           other + ", un amministratore gliela assegna, con tutto quello che contiene,",
                       giveAll(other), "poi " + runAs(other, "ora la cartella") + ". ") +
               advised("Oppure, solo se l'officina passa all'utente " + user_ +
                           ", che da ora in poi la userà al posto dell'utente " + other +
                           ", un amministratore gli assegna tutto quello che la cartella contiene",
                       giveAll(user_), "poi avviare di nuovo.") +
               copyWay(top, owner);
    }

    // The way this user takes alone, with its own rights, out of a program
    // folder of its own that holds another user's files (`owner`'s, the first
    // found): a copy of the whole folder, which is wholly this user's, takes
    // the folder's place, and the folder goes aside beside it with what it
    // holds, the other user's files as they were. Only where this user can
    // read all it holds and write in the folder that holds it; empty else.
    // Another way after the message, which ends with a sentence.
    std::string copyWay(const Reached& top, uid_t owner) {
        const Reached* holder = out().holder();
        int error = 0;
        if (!holder || !mayUse(*holder, W_OK | X_OK, &error)) return {};
        Fd listed(sys::openat(top.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::string found;
        if (!listed || uncopiable(listed.get(), top.path, 0, &found).yes || !found.empty()) return {};
        const std::string name = baseName(top.path);
        std::string copy;
        for (int n = 1; n < 1000 && copy.empty(); ++n) {
            const std::string candidate = name + "-copia" + (n == 1 ? std::string() : "-" + std::to_string(n));
            const Answer taken = present(holder->fd.get(), candidate);
            if (taken.error) return {};
            if (!taken.yes) copy = joinPath(holder->path, candidate);
        }
        std::string aside;
        if (copy.empty() || freeSetAsideName(holder->fd.get(), name, &aside) != 0) return {};
        aside = joinPath(holder->path, aside);
        return "\n" +
               advised(
                   "Oppure, senza bisogno di un amministratore e con il programma chiuso, copiare la cartella del "
                   "programma in una cartella nuova dell'utente " +
                       user_ +
                       ", che prende il suo posto, e mettere da parte quella di ora con un altro nome accanto (i "
                       "file " +
                       ofOwner(owner) + " vi restano com'erano),",
                   {ownCommand({Word::plain("cp"), Word::plain("-R"), Word::plain("-P"), Word::plain("-n"),
                                Word::plain("-T"), Word::plain("--preserve=mode,timestamps"), Word::plain("--"),
                                Word::entry(top.path), Word::entry(copy)}),
                    renameAside(top.path, aside), renameAside(copy, top.path)},
                   "poi avviare di nuovo.");
    }

    const std::string& given_;
    Walk& w_;
    const std::vector<Forbidden>& forbidden_;
    const bool othersAtNamesLater_;
    const uid_t me_;
    const std::string user_;
};

}  // namespace

FolderCheck checkProgramFolder(const std::string& path, const std::vector<Forbidden>& forbidden,
                               bool othersAtNamesLater) {
    Walk w = walkPath(path);
    Judge judge(path, w, forbidden, othersAtNamesLater);
    w.out.refusal = judge.verdict();
    return std::move(w.out);
}

}  // namespace kv::install
