// The check of an administrator's command against folders that are not root's
// alone (command_check.h): each path it names walked from "/" on descriptors,
// each folder judged by what fstat says of it. It only looks: nothing here changes
// a disk or makes a text.
#include "install/command_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/sys.h"

namespace kv::install {

namespace {

// Whether the folder open on `fd` (`st`, as fstat gave it) is root's alone:
// root's, its permissions letting neither its group nor all users write there
// (where an access list names other users or groups, its mask is the group's
// permission), and the system, asked through /proc, not letting this user
// write there either (a disk may keep permissions of its own). Where there is
// no /proc, the bits have said it.
Answer rootsAlone(int fd, const struct stat& st) {
    Answer out;
    if (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))) return out;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (sys::faccessat(AT_FDCWD, proc.c_str(), W_OK, AT_EACCESS) == 0) return out;
    // Refused, on a read-only disk too; no /proc: the bits have said yes.
    if (errno != EACCES && errno != EPERM && errno != EROFS && errno != ENOENT) {
        out.error = errno;
        return out;
    }
    out.yes = true;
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
    // The folder `place`, not root's alone.
    const auto through = [&](const Place& place, bool itself) {
        risk.folder = place.path;
        risk.itself = itself;
        risk.owner = place.st.st_uid;
        risk.group = place.st.st_gid;
        risk.mode = place.st.st_mode;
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
        const Answer alone = rootsAlone(top.fd.get(), top.st);
        if (alone.error) return at(top.path, alone.error);
        if (!alone.yes) return through(top, false);
        const std::string here = joinPath(top.path, name);
        Fd opened(sys::openat(top.fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!opened && errno != ENOENT) return at(here, errno);
        struct stat st {};
        if (opened && sys::fstat(opened.get(), &st) != 0) return at(here, errno);
        // Nothing at the name, which only root can make.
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
        const Answer alone = rootsAlone(folder.fd.get(), folder.st);
        if (alone.error) return at(folder.path, alone.error);
        if (!alone.yes) return through(folder, true);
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
