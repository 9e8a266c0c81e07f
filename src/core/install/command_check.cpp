// The check of an administrator's command against this user's folders
// (command_check.h): each path it names walked from "/" on descriptors, each
// folder judged by what fstat says of it. It only looks: nothing here changes
// a disk or makes a text.
#include "install/command_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "install/fd.h"
#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// Whether this user can write in the folder open on `fd` (`st`, as fstat gave
// it): its own, whatever its permissions say, as it can change them; one its
// permission bits let it write; or one the system says it may write (an access
// list can give a user more than the bits show). Asked through /proc, where
// there is none the bits alone answer.
Answer writable(int fd, const struct stat& st) {
    Answer out;
    if (st.st_uid == ::geteuid() || bitsGrant(st, W_OK)) {
        out.yes = true;
        return out;
    }
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (sys::faccessat(AT_FDCWD, proc.c_str(), W_OK, AT_EACCESS) == 0) {
        out.yes = true;
        return out;
    }
    // Refused, on a read-only disk too; no /proc: the bits have said no.
    if (errno != EACCES && errno != EPERM && errno != EROFS && errno != ENOENT) out.error = errno;
    return out;
}

// Whether this user can change what stands at a name of the folder open on
// `fd` (`folder`): `entry` what stands there, null when nothing does. In a
// folder of another owner whose sticky bit keeps each user to their own
// names, only a name of this user's, or one not made yet, is its to change.
Answer changeable(int fd, const struct stat& folder, const struct stat* entry) {
    Answer out = writable(fd, folder);
    if (out.error || !out.yes) return out;
    if (folder.st_uid != ::geteuid() && (folder.st_mode & S_ISVTX) && entry && entry->st_uid != ::geteuid())
        out.yes = false;
    return out;
}

// One folder of the walk, held open.
struct Place {
    Fd fd;
    std::string path;
    struct stat st {};
};

// The walk of the path `named`, which the command takes as `kind` says.
PathRisk walk(const std::string& named, Word::Kind kind) {
    PathRisk risk;
    risk.path = named;
    const auto at = [&](const std::string& folder, int error) {
        risk.folder = folder;
        risk.error = error;
        return risk;
    };
    // A path not from "/" depends on the folder the command is typed in,
    // which no walk can know.
    if (named.empty() || named[0] != '/') return at(named, 0);
    std::vector<Place> chain;
    Place root;
    root.fd = Fd(sys::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    root.path = "/";
    if (!root.fd || sys::fstat(root.fd.get(), &root.st) != 0) return at("/", errno);
    chain.push_back(std::move(root));

    const std::vector<std::string> names = splitPath(named);
    std::deque<std::string> rest(names.begin(), names.end());
    int hops = 0;
    while (!rest.empty()) {
        const std::string name = rest.front();
        rest.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            if (chain.size() > 1) chain.pop_back();
            continue;
        }
        const Place& top = chain.back();
        const std::string here = joinPath(top.path, name);
        Fd opened(sys::openat(top.fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!opened && errno != ENOENT) return at(here, errno);
        struct stat st {};
        if (opened && sys::fstat(opened.get(), &st) != 0) return at(here, errno);
        const Answer can = changeable(top.fd.get(), top.st, opened ? &st : nullptr);
        if (can.error) return at(top.path, can.error);
        if (can.yes) return at(top.path, 0);
        // Nothing at the name, which only others can make: what they make
        // below it is theirs.
        if (!opened) return {};
        if (S_ISLNK(st.st_mode)) {
            // The last name of a path the command takes as it stands.
            if (rest.empty() && kind != Word::Kind::Path) return {};
            std::string target;
            if (++hops > 40) return at(here, ELOOP);
            if (!readLinkAt(opened.get(), &target)) return at(here, errno);
            const std::vector<std::string> inner = splitPath(target);
            for (auto it = inner.rbegin(); it != inner.rend(); ++it) rest.push_front(*it);
            if (!target.empty() && target[0] == '/') chain.resize(1);
            continue;
        }
        // A file: the command takes it, or fails on what would lie below it.
        if (!S_ISDIR(st.st_mode)) return {};
        chain.push_back({std::move(opened), here, st});
    }
    if (kind == Word::Kind::Tree) {
        const Place& folder = chain.back();
        const Answer can = writable(folder.fd.get(), folder.st);
        if (can.error) return at(folder.path, can.error);
        if (can.yes) {
            risk.folder = folder.path;
            risk.itself = true;
            return risk;
        }
    }
    return {};
}

}  // namespace

PathRisk adminRisk(const Command& command) {
    if (!command.admin || ::geteuid() == 0) return {};
    for (const Word& word : command.words) {
        if (word.kind != Word::Kind::Path && word.kind != Word::Kind::Entry && word.kind != Word::Kind::Tree) continue;
        const PathRisk risk = walk(word.text, word.kind);
        if (!risk.none()) return risk;
    }
    return {};
}

}  // namespace kv::install
