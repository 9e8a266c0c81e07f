// Paths, folder listings read from a descriptor, and whether a name is
// there (folder_entries.h): small helpers the folder check and the install
// share. Nothing here opens a folder by its path or changes a disk.
#include "install/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "install/sys.h"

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

namespace {

const char* const kArchiveEndings[] = {".pro", ".sdi", ".lav", ".sca", ".jrn", ".ini"};

char lowerAZ(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool isArchiveName(const std::string& name) {
    for (const char* end : kArchiveEndings)
        if (endsWith(name, end)) return true;
    return false;
}

Answer opensAsArchive(int dirFd, const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return {};
    if (isArchiveName(name)) return Answer{true, 0};
    for (const std::string end : kArchiveEndings) {
        if (name.size() <= end.size()) continue;
        const size_t from = name.size() - end.size();
        bool alike = true;
        for (size_t i = 0; i < end.size() && alike; ++i) alike = lowerAZ(name[from + i]) == end[i];
        if (!alike) continue;
        // The same name with the program's ending: where the disk finds the
        // very file under it, it ignores case, and the program opens it.
        struct stat as {};
        const std::string asProgram = name.substr(0, from) + end;
        if (sys::fstatat(dirFd, asProgram.c_str(), &as, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Answer{} : Answer{false, errno};
        return Answer{as.st_dev == st.st_dev && as.st_ino == st.st_ino, 0};
    }
    return {};
}

Answer present(int dir, const std::string& name, struct stat* st) {
    struct stat own {};
    Answer out;
    if (sys::fstatat(dir, name.c_str(), st ? st : &own, AT_SYMLINK_NOFOLLOW) == 0)
        out.yes = true;
    else if (errno != ENOENT)
        out.error = errno;
    return out;
}

int forEachEntry(int dirFd, const std::function<bool(const std::string&, const struct stat&)>& visit) {
    // A descriptor of its own for the listing: "." of the folder held, opened
    // for reading (it may be held by O_PATH), which names that very folder.
    const int fd = sys::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = sys::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        sys::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = sys::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (sys::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue;  // gone meanwhile
            error = errno;
            break;
        }
        if (!visit(name, st)) break;
    }
    sys::closedir(dir);
    return error;
}

Answer holdsArchives(int dirFd) {
    Answer out;
    int error = 0;
    out.error = forEachEntry(dirFd, [&](const std::string& name, const struct stat& st) {
        const Answer archive = opensAsArchive(dirFd, name, st);
        error = archive.error;
        out.yes = archive.yes;
        return !out.yes && !error;
    });
    if (!out.error) out.error = error;
    if (out.error) out.yes = false;
    return out;
}

Answer holdsAnything(int dirFd) {
    Answer out;
    out.error = forEachEntry(dirFd, [&](const std::string&, const struct stat&) {
        out.yes = true;
        return false;
    });
    if (out.error) out.yes = false;
    return out;
}

bool readLinkAt(int fd, std::string* target) {
    for (size_t size = 256;; size *= 2) {
        target->resize(size);
        const ssize_t n = sys::readlinkat(fd, "", target->data(), size);
        if (n < 0) return false;
        if (size_t(n) < size) {
            target->resize(size_t(n));
            return true;
        }
    }
}

std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "un file";
    if (S_ISDIR(mode)) return "una cartella";
    if (S_ISLNK(mode)) return "un collegamento";
    if (S_ISFIFO(mode)) return "un canale di comunicazione (FIFO)";
    if (S_ISSOCK(mode)) return "un canale di comunicazione (socket)";
    if (S_ISBLK(mode) || S_ISCHR(mode)) return "un dispositivo";
    return "un oggetto di tipo sconosciuto";
}

}  // namespace kv::install
