#include "install/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv::install {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) names.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string baseName(const std::string& path) {
    const std::vector<std::string> names = splitPath(path);
    return names.empty() ? "/" : names.back();
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isArchiveName(const std::string& name) {
    for (const char* end : {".pro", ".sdi", ".lav", ".sca", ".jrn", ".ini"})
        if (endsWith(name, end)) return true;
    return false;
}

bool forEachEntry(int dirFd, const std::function<bool(const std::string&, const struct stat&)>& visit) {
    // A descriptor of its own for the listing: "." of the folder held, opened
    // for reading (it may be held by O_PATH), which names that very folder.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) whole = false;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // gone meanwhile
            whole = false;
            break;
        }
        if (!visit(name, st)) break;
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return whole;
}

}  // namespace kv::install

namespace kv::install {

bool holdsArchives(int dirFd) {
    bool found = false;
    forEachEntry(dirFd, [&](const std::string& name, const struct stat& st) {
        if (!S_ISDIR(st.st_mode) && isArchiveName(name)) found = true;
        return !found;
    });
    return found;
}

}  // namespace kv::install
