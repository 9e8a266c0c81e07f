// The lock of the folder that holds the program folder (folder_lock.h):
// taken with flock() on the descriptor the check opened, and, where another
// holds it, who does, read from /proc, and what to do, in Italian. Nothing
// here writes into the folder or ends a process: the user is told how.
#include "install/folder_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sstream>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/sys.h"
#include "install/words.h"

namespace kv::install {

std::function<void()> lockWaitStep;

namespace {

// The whole text of the file `path` (a file of /proc), opened so that
// nothing can make the read wait; 0, or the error that kept it from being
// read to its end.
int readWhole(const std::string& path, std::string* text) {
    text->clear();
    Fd fd(sys::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return errno;
    char buffer[4096];
    for (;;) {
        const ssize_t n = sys::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) return errno;
        if (n == 0) return 0;
        text->append(buffer, size_t(n));
        if (text->size() > (size_t(16) << 20)) return EFBIG;
    }
}

// A file of another process that cannot be read because the process has
// ended, or is not this user's to look into: no error of the look.
bool unseen(int error) { return error == ENOENT || error == ESRCH || error == EACCES || error == EPERM; }

std::vector<std::string> commandLine(pid_t pid) {
    std::string raw;
    readWhole("/proc/" + std::to_string(pid) + "/cmdline", &raw);
    std::vector<std::string> args;
    std::string arg;
    for (char c : raw) {
        if (c == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(arg);
    return args;
}

std::string readLink(const std::string& path) {
    std::string target(4096, '\0');
    const ssize_t n = sys::readlinkat(AT_FDCWD, path.c_str(), target.data(), target.size());
    if (n < 0) return {};
    target.resize(size_t(n));
    return target;
}

// The names of the folder `path` (a folder of /proc); 0, or the error that
// kept it from being listed to its end.
int namesIn(const std::string& path, std::vector<std::string>* names) {
    names->clear();
    Fd dir(sys::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return errno;
    return forEachEntry(dir.get(), [&](const std::string& name, const struct stat&) {
        names->push_back(name);
        return true;
    });
}

// The processes whose descriptor `/proc/PID/fd/N` holds a lock of flock on
// the file `st` names (its "lock:" line in fdinfo, and the descriptor's file
// the same as `st`'s). Only the processes this user may look into are seen
// (root sees them all).
int processesHolding(const struct stat& st, std::set<pid_t>* found) {
    const std::string ino = ":" + std::to_string(st.st_ino) + " ";
    std::vector<std::string> pids;
    if (const int error = namesIn("/proc", &pids)) return error;
    for (const std::string& name : pids) {
        char* end = nullptr;
        const long pid = std::strtol(name.c_str(), &end, 10);
        if (pid <= 0 || *end) continue;
        const std::string base = "/proc/" + name;
        std::vector<std::string> fds;
        if (const int error = namesIn(base + "/fdinfo", &fds)) {
            if (unseen(error)) continue;
            return error;
        }
        for (const std::string& f : fds) {
            std::string info;
            if (const int error = readWhole(base + "/fdinfo/" + f, &info)) {
                if (unseen(error)) continue;
                return error;
            }
            bool locks = false;
            std::istringstream lines(info);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("lock:", 0) == 0 && line.find(" FLOCK ") != std::string::npos &&
                    (line + " ").find(ino) != std::string::npos)
                    locks = true;
            if (!locks) continue;
            struct stat held {};
            if (sys::stat((base + "/fd/" + f).c_str(), &held) == 0 && held.st_dev == st.st_dev &&
                held.st_ino == st.st_ino)
                found->insert(pid_t(pid));
        }
    }
    return 0;
}

// The value of the field `name` ("Tgid:") of the status file of /proc at
// `path`; empty when it cannot be read or has none.
std::string statusField(const std::string& path, const std::string& name) {
    std::string status;
    if (readWhole(path, &status) != 0) return {};
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name, 0) != 0) continue;
        const size_t from = line.find_first_not_of(" \t", name.size());
        return from == std::string::npos ? std::string() : line.substr(from);
    }
    return {};
}

// The process that traces a holder, from the thread the system names as its
// tracer (TracerPid: a debugger's thread, which is often its process): its
// number and its name, where they can still be read.
void nameTracer(pid_t thread, LockHolder* out) {
    const std::string group = statusField("/proc/" + std::to_string(thread) + "/status", "Tgid:");
    char* end = nullptr;
    const long pid = std::strtol(group.c_str(), &end, 10);
    if (group.empty() || *end || pid <= 0) return;
    out->tracer = pid_t(pid);
    std::string name = statusField("/proc/" + std::to_string(pid) + "/status", "Name:");
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    out->tracerName = name;
}

// The process `pid` as a holder; false when it has ended (or is ending).
bool describe(pid_t pid, const struct stat& folder, LockHolder* out) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::string status;
    if (readWhole(base + "/status", &status) != 0 || status.empty()) return false;
    std::istringstream lines(status);
    bool uids = false;
    long tracer = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("State:", 0) == 0) {
            const size_t state = line.find_first_not_of(" \t", 6);
            const char c = state == std::string::npos ? ' ' : line[state];
            if (c == 'Z' || c == 'X') return false;
            // It will not end by itself: stopped (Ctrl+Z, a signal), it goes
            // on once resumed; in a tracing stop ("t (tracing stop)"; "T
            // (tracing stop)" on older systems), a program that traces it (a
            // debugger, strace) holds it, and only that program lets it go
            // on: a resume (fg, kill -CONT) does not reach it.
            out->traced = c == 't' || (c == 'T' && line.find("tracing stop") != std::string::npos);
            out->stopped = c == 'T' && !out->traced;
        }
        if (line.rfind("TracerPid:", 0) == 0) tracer = std::strtol(line.c_str() + 10, nullptr, 10);
        if (line.rfind("Uid:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            unsigned long real = 0, effective = 0;
            fields >> real >> effective;
            out->uid = uid_t(real);
            out->euid = uid_t(effective);
            uids = true;
        }
    }
    if (!uids) return false;
    if (out->traced && tracer > 0) nameTracer(pid_t(tracer), out);
    out->pid = pid;
    const std::vector<std::string> args = commandLine(pid);
    // A process that is ending has let its command line go before its
    // descriptors: it holds the lock no longer than it takes to end.
    if (args.empty()) return false;
    std::string shown;
    for (const std::string& arg : args) shown += (shown.empty() ? "" : " ") + arg;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (shown.size() > 300) shown = shown.substr(0, 300) + "…";
    out->command = shown;

    // An install of Kavelto: the installer, known by its program file where the
    // system shows it, by its command line otherwise.
    const std::string exe = readLink(base + "/exe");
    std::string program = exe.empty() ? std::string() : baseName(exe);
    if (endsWith(program, " (deleted)")) program.resize(program.size() - 10);
    if (program.empty() && !args.empty() && !args[0].empty()) program = baseName(args[0]);
    // A folder its command line gives relative is relative to the process's own
    // working folder, not to this one's.
    const bool relative = args.back().empty() || args.back()[0] != '/';
    if (program == "kavelto-installa" && args.size() >= 2) {
        out->install = true;
        out->folder = args.back();
        if (relative) {
            const std::string cwd = readLink(base + "/cwd");
            out->folder = cwd.empty() ? std::string() : joinPath(cwd, out->folder);
        }
    }
    // The keeper of a lock of the run and test commands (scripts/lock.sh):
    // flock with the mark "kavelto-lock" and the folder last, which is the
    // locked folder itself. One whose working folder cannot be opened cannot
    // show a relative folder to be that one.
    if (args.size() >= 3 && baseName(args[0]) == "flock" && args[args.size() - 2] == "kavelto-lock") {
        Fd cwd;
        if (relative) cwd = Fd(sys::open((base + "/cwd").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if ((cwd || !relative) &&
            sys::fstatat(relative ? cwd.get() : AT_FDCWD, (args.back() + "/.").c_str(), &st, 0) == 0 &&
            st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) {
            out->install = true;
            out->folder.clear();
        }
    }
    return true;
}

// The children of the process `pid`, and theirs, as the system lists them.
void descendants(pid_t pid, std::set<pid_t>* out, int depth = 0) {
    if (depth > 16) return;
    const std::string base = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    std::string text;
    readWhole(base, &text);
    std::istringstream children(text);
    for (long child = 0; children >> child;)
        if (out->insert(pid_t(child)).second) descendants(pid_t(child), out, depth + 1);
}

bool fdinfoReadable(pid_t pid) {
    Fd infos(sys::open(("/proc/" + std::to_string(pid) + "/fdinfo").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return bool(infos);
}

}  // namespace

LockHolders findLockHolders(int fd) {
    LockHolders out;
    struct stat st {};
    if (sys::fstat(fd, &st) != 0) {
        out.error = errno;
        return out;
    }
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), (unsigned long)st.st_ino);
    out.key = key;
    // The system's list: "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5341630 0 EOF";
    // one waiting for the lock is listed after "->". Some file systems list a
    // device of their own (btrfs): a lock on an inode of the same number counts
    // when its holder proves it, or cannot be looked into.
    std::string locks;
    if ((out.error = readWhole("/proc/locks", &locks)) != 0) return out;
    std::istringstream lines(locks);
    const std::string ino = ":" + std::to_string(st.st_ino);
    std::set<pid_t> listed;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string n, type, mode, rw, dev;
        long pid = 0;
        fields >> n >> type;
        if (type != "FLOCK") continue;
        fields >> mode >> rw >> pid >> dev;
        if (pid > 0 && endsWith(dev, ino)) listed.insert(pid_t(pid));
    }
    out.listed = !listed.empty();
    // The processes that hold it: those whose descriptors show it (all of
    // them for root), and, of those the system lists, any this user cannot
    // look into, with the processes it started, which may have been handed
    // the lock (flock(1) runs its command with the descriptor open).
    std::set<pid_t> holders;
    if ((out.error = processesHolding(st, &holders)) != 0) return out;
    for (pid_t pid : listed) {
        if (fdinfoReadable(pid)) continue;
        std::set<pid_t> family{pid};
        // An install hands its lock to none of the processes it starts (the
        // run command's keeper closes it first): they are none of its holders.
        LockHolder listedOne;
        if (!describe(pid, st, &listedOne) || !listedOne.install) descendants(pid, &family);
        for (pid_t p : family)
            if (!fdinfoReadable(p)) {
                holders.insert(p);
                out.unknown.insert(p);
            }
    }
    for (pid_t pid : holders) {
        LockHolder holder;
        if (describe(pid, st, &holder)) {
            out.seen.push_back(holder);
            out.unknown.erase(pid);
        }
    }
    return out;
}

namespace {

// One of ours: an install of this user, or of root.
bool ours(const LockHolder& h) {
    const uid_t me = ::geteuid();
    return h.install && (h.uid == me || h.uid == 0) && (h.euid == me || h.euid == 0);
}

}  // namespace

std::string stoppedText(const std::vector<pid_t>& pids) {
    std::string stopped;
    for (pid_t pid : pids) stopped += " " + std::to_string(pid);
    if (pids.size() == 1)
        return "il processo" + stopped +
               " è fermo: è stato sospeso (Ctrl+Z nel suo terminale, o un segnale) e non finirà da solo; il segnale "
               "che lo termina gli arriva solo quando riprende, per questo il comando lo fa anche riprendere";
    return "i processi" + stopped +
           " sono fermi: sono stati sospesi (Ctrl+Z nel loro terminale, o un segnale) e non finiranno da soli; il "
           "segnale che li termina arriva loro solo quando riprendono, per questo il comando li fa anche riprendere";
}

namespace {

// The program that holds a traced process in its stop, as a message names it,
// `it` being the pronoun of what it holds ("lo", "la"): "un programma che lo
// traccia (un debugger come gdb, o strace), il processo 77 (gdb),".
std::string tracerText(const LockHolder& h, const std::string& it) {
    std::string text = "un programma che " + it + " traccia (un debugger come gdb, o strace)";
    if (h.tracer > 0)
        text += ", il processo " + std::to_string(h.tracer) +
                (h.tracerName.empty() ? std::string() : " (" + h.tracerName + ")") + ",";
    return text;
}

// How a traced process is let go, whatever traces it.
const char* const kLetGo = "(quando lo si chiude, o con il comando continue del debugger)";

// What the traced processes `traced` are said to be, and why a kill does not
// end them at once: a resume (kill -CONT, fg) does not reach them either.
std::string tracedText(const std::vector<const LockHolder*>& traced) {
    if (traced.size() == 1)
        return "il processo " + std::to_string(traced[0]->pid) + " è fermo: lo tiene fermo " +
               tracerText(*traced[0], "lo") + " e va avanti solo quando quel programma lo lascia andare " + kLetGo +
               "; il segnale del comando che lo termina gli arriva solo allora";
    std::string pids;
    for (const LockHolder* h : traced) pids += " " + std::to_string(h->pid);
    return "i processi" + pids +
           " sono fermi: ognuno è tenuto fermo da un programma che lo traccia (un debugger come gdb, o strace: "
           "quale, è detto sopra per ciascuno) e va avanti solo quando quel programma lo lascia andare " +
           kLetGo + "; il segnale del comando che li termina arriva loro solo allora";
}

// The command that sends `signal` ("-TERM", "-CONT"; none: kill's own) to
// the processes `pids`, an administrator's with `admin`; `then`, when given,
// sends its own signal after it, on the same line.
Command killCommand(bool admin, const std::string& signal, const std::vector<pid_t>& pids,
                    const std::string& thenSignal = "", const std::vector<pid_t>& thenPids = {}) {
    std::vector<Word> words = {Word::plain("kill")};
    if (!signal.empty()) words.push_back(Word::plain(signal));
    for (pid_t pid : pids) words.push_back(Word::plain(std::to_string(pid)));
    if (!thenPids.empty()) {
        words.push_back(Word::next());
        words.push_back(Word::plain("kill"));
        words.push_back(Word::plain(thenSignal));
        for (pid_t pid : thenPids) words.push_back(Word::plain(std::to_string(pid)));
    }
    return Command(admin, std::move(words));
}

}  // namespace

Command endCommand(bool admin, const std::vector<pid_t>& pids, const std::vector<pid_t>& stopped) {
    if (stopped.empty()) return killCommand(admin, "", pids);
    return killCommand(admin, "-TERM", pids, "-CONT", stopped);
}

namespace {

// `words`, then `commands` on lines of their own, then `then`: an advice of one
// way, as adviceText prints it.
std::string advised(std::string words, std::vector<Command> commands, std::string then) {
    return adviceText(oneWay(std::move(words), std::move(commands), std::move(then)));
}

std::string refusedFor(const LockHolders& holders, const std::string& path, const LockTalk& talk) {
    const uid_t me = ::geteuid();
    const std::string user = userName(me);
    // Root meeting a user's install: it is that user's, to be waited for; one
    // that is stopped will not end, and root is told how to resume or end it;
    // one that a program traces goes on only when that program lets it go.
    for (const LockHolder& h : holders.seen) {
        if (h.install && me == 0 && h.uid != 0) {
            const std::string pid = std::to_string(h.pid);
            if (h.traced)
                return advised("Kavelto: impossibile " + talk.doing + ": nella cartella " + path +
                                   " il blocco è tenuto dall'installazione dell'utente " + userName(h.uid) +
                                   " (processo " + pid + ", nella cartella " + h.folder +
                                   "), che è ferma: la tiene ferma " + tracerText(h, "la") +
                                   " e non andrà avanti finché quel programma non la lascerà andare " + kLetGo +
                                   ". Attendere che la lasci andare e che l'installazione finisca, poi avviare di "
                                   "nuovo; oppure terminarla (il segnale le arriva solo quando il programma che la "
                                   "traccia la lascia andare)",
                               {killCommand(false, "-TERM", {h.pid})}, "poi avviare di nuovo.");
            if (h.stopped)
                return advised("Kavelto: impossibile " + talk.doing + ": nella cartella " + path +
                                   " il blocco è tenuto dall'installazione dell'utente " + userName(h.uid) +
                                   " (processo " + pid + ", nella cartella " + h.folder +
                                   "), che è ferma: è stata sospesa (Ctrl+Z nel suo terminale, o un segnale) e non "
                                   "finirà da sola. Chiedere all'utente " +
                                   userName(h.uid) +
                                   " di riprenderla con il comando fg nel suo terminale, oppure riprenderla",
                               {killCommand(false, "-CONT", {h.pid})}, "e attendere che finisca; ") +
                       advised("oppure terminarla", {endCommand(false, {h.pid}, {h.pid})}, "poi avviare di nuovo.");
            return "Kavelto: impossibile " + talk.doing + ": nella cartella " + path +
                   " è in corso l'installazione dell'utente " + userName(h.uid) + " (processo " + pid +
                   ", nella cartella " + h.folder + "). Attendere che finisca, poi avviare di nuovo.";
        }
    }
    std::string text = "Kavelto: impossibile " + talk.doing + ": il blocco della cartella " + path;
    std::vector<const LockHolder*> others;
    for (const LockHolder& h : holders.seen)
        if (!ours(h)) others.push_back(&h);
    const bool several = others.size() > 1;
    text += several ? " è tenuto dai processi seguenti, che non sono comandi di Kavelto di questo utente né "
                      "dell'amministratore (root):\n"
                    : " è tenuto dal processo " + std::to_string(others[0]->pid) + " dell'utente " +
                          userName(others[0]->uid) +
                          ", che non è un comando di Kavelto di questo utente né dell'amministratore (root):\n";
    bool foreign = false;
    std::vector<pid_t> pids;
    std::vector<pid_t> stopped;
    std::vector<const LockHolder*> traced;
    for (const LockHolder* h : others) {
        std::string state;
        if (h->stopped) state = " (fermo)";
        if (h->traced)
            state = " (fermo: lo traccia " +
                    (h->tracer > 0 ? "il processo " + std::to_string(h->tracer) +
                                         (h->tracerName.empty() ? std::string() : ", " + h->tracerName)
                                   : std::string("un altro programma")) +
                    ")";
        if (several)
            text += "  processo " + std::to_string(h->pid) + " dell'utente " + userName(h->uid) + state + ": " +
                    h->command + "\n";
        else
            text += "  " + h->command + "\n";
        foreign = foreign || h->uid != me;
        pids.push_back(h->pid);
        if (h->stopped) stopped.push_back(h->pid);
        if (h->traced) traced.push_back(h);
    }
    if (!stopped.empty()) text += "Kavelto: " + stoppedText(stopped) + ".\n";
    if (!traced.empty()) text += "Kavelto: " + tracedText(traced) + ".\n";
    const bool admin = foreign && me != 0;
    std::string words;
    if (admin) {
        std::string whom;
        for (const LockHolder* h : others)
            if (h->uid != me && whom.find(userName(h->uid)) == std::string::npos)
                whom += (whom.empty() ? "" : ", ") + userName(h->uid);
        words = "Kavelto: chiedere all'utente " + whom + " di " + (stopped.empty() ? "" : "riprendere e ") +
                "chiudere " + (several ? "quei programmi" : "quel programma") + ", oppure terminarl" +
                (several ? "i" : "o") + " come amministratore";
    } else {
        words = std::string("Kavelto: chiudere ") + (several ? "quei programmi" : "quel programma") +
                ", oppure terminarl" + (several ? "i" : "o");
    }
    return text + advised(words, {endCommand(admin, pids, stopped)}, "Kavelto: poi avviare di nuovo.");
}

std::string unseenFor(const LockHolders& holders, const std::string& path, const LockTalk& talk) {
    const uid_t me = ::geteuid();
    // It reads the system's lists of processes alone (/proc), which no user
    // changes.
    const std::string script =
        "grep -lrs \" " + holders.key +
        " \" /proc/[0-9]*/fdinfo | cut -d/ -f3 | sort -u | xargs -r -n1 ps -o user=,pid=,args= -p";
    return advised("Kavelto: impossibile " + talk.doing + ": il blocco della cartella " + path +
                       " è tenuto da un processo che l'utente " + userName(me) +
                       " non può vedere (di un altro utente). Un amministratore trova il processo, con il suo utente e "
                       "il suo comando,",
                   {Command(me != 0, {Word::plain("sh"), Word::plain("-c"), Word::value(script)})},
                   "Kavelto: chiudere quel processo (o chiedere a un amministratore di terminarlo), poi avviare di "
                   "nuovo.");
}

// An install of this user or of root that holds the lock, stopped: it would
// never end by itself.
std::string stoppedFor(const LockHolder& h, const std::string& path, const LockTalk& talk) {
    const bool admin = h.uid != ::geteuid() && ::geteuid() != 0;
    const std::string pid = std::to_string(h.pid);
    return advised("Kavelto: impossibile " + talk.doing + ": nella cartella " + path +
                       " il blocco è tenuto dall'installazione del processo " + pid + " dell'utente " +
                       userName(h.uid) + " (nella cartella " + h.folder +
                       "), che è ferma: è stata sospesa (Ctrl+Z nel suo terminale, o un segnale) e non finirà da "
                       "sola. Riprenderla con il comando fg nel suo terminale, oppure",
                   {killCommand(admin, "-CONT", {h.pid})}, "") +
           advised("oppure terminarla", {endCommand(admin, {h.pid}, {h.pid})}, "poi avviare di nuovo.");
}

void pause(long milliseconds) {
    struct timespec t {};
    t.tv_sec = milliseconds / 1000;
    t.tv_nsec = (milliseconds % 1000) * 1000000L;
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

bool tryLock(int fd, int* error) {
    if (sys::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    *error = errno;
    return false;
}

}  // namespace

LockOutcome holdFolderLock(int fd, const std::string& path, const LockTalk& talk, std::string* refusal) {
    bool told = false;
    bool toldTraced = false;        // the wait was said to be for an install a program traces
    std::set<pid_t> unknownBefore;  // the holders listed, and not seen, at the look before
    int unlisted = 0;               // the looks in a row that found the lock taken, and no holder
    for (;;) {
        int error = 0;
        if (tryLock(fd, &error)) return LockOutcome::Held;
        if (error != EWOULDBLOCK) {
            // A disk that takes no locks (some network disks), or a failure.
            const bool unsupported =
                error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == ENOSYS;
            *refusal = "Kavelto: impossibile bloccare la cartella " + path +
                       ", che impedisce a due installazioni di lavorare insieme nella stessa cartella" +
                       (unsupported ? ": il disco che la contiene non lo consente (un disco di rete?). Indicare con "
                                      "KAVELTO_HOME una cartella su un disco di questo computer."
                                    : ".\nCausa: " + causeOf(error) + ".");
            return LockOutcome::Refused;
        }
        LockHolders holders = findLockHolders(fd);
        // An install named by no folder of its own is named by this one: the
        // run command's keeper, which works in it, or an installer whose working
        // folder could not be read to place the relative folder it was given.
        for (LockHolder& h : holders.seen)
            if (h.install && h.folder.empty()) h.folder = path;
        if (holders.error) {
            *refusal = "Kavelto: impossibile " + talk.doing + ": il blocco della cartella " + path +
                       " è tenuto da un altro processo, e non è stato possibile sapere quale.\nCausa: " +
                       causeOf(holders.error) + ".";
            return LockOutcome::Refused;
        }
        bool others = false;
        const LockHolder* install = nullptr;
        for (const LockHolder& h : holders.seen) {
            if (ours(h)) {
                if (!install) install = &h;
            } else {
                others = true;
            }
        }
        if (others) {
            *refusal = refusedFor(holders, path, talk);
            return LockOutcome::Refused;
        }
        if (install && install->stopped) {
            *refusal = stoppedFor(*install, path, talk);
            return LockOutcome::Refused;
        }
        // A holder this user cannot see is refused once the system lists the
        // same process at the next look, still unseen. One listed at a single
        // look had ended, or let the lock go, by the next, where the lock has
        // another holder: many installs of this user, started together, pass
        // it from one to the next between two looks. (A process that started
        // a holder and ended keeps its place in the list: its number at two
        // looks is refused as well.)
        std::set<pid_t> unknownNow;
        if (!install) unknownNow = holders.unknown;
        bool same = false;
        for (pid_t pid : unknownNow) same = same || unknownBefore.count(pid) > 0;
        unknownBefore = unknownNow;
        if (install || !unknownNow.empty()) unlisted = 0;
        if (install) {
            // One that a program traces (a debugger, strace) goes on when that
            // program lets it go, which strace does at once: it is waited for,
            // and said to be held meanwhile.
            if (!told || (install->traced && !toldTraced)) {
                std::string text = "Kavelto: un'altra installazione è in corso nella cartella " + install->folder;
                if (install->traced) {
                    text += " (processo " + std::to_string(install->pid) + "); in questo momento la tiene ferma " +
                            tracerText(*install, "la") + " e va avanti quando quel programma la lascia andare " +
                            kLetGo;
                    toldTraced = true;
                }
                talk.say(text + "; attendo che finisca… (Ctrl+C per annullare)");
                told = true;
            }
        } else if (same) {
            *refusal = unseenFor(holders, path, talk);
            return LockOutcome::Refused;
        } else if (unknownNow.empty() && ++unlisted >= 5) {
            // Taken at every try, five looks in a row, while the system lists
            // no process that could hold it: a holder on another computer,
            // through a network disk.
            *refusal = unseenFor(holders, path, talk);
            return LockOutcome::Refused;
        }
        // The next look after a second at most; the lock is tried meanwhile.
        for (int i = 0; i < 10; ++i) {
            if (tryLock(fd, &error)) return LockOutcome::Held;
            pause(100);
        }
        if (lockWaitStep) lockWaitStep();
    }
}

}  // namespace kv::install
