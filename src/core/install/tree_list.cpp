// The list of what a whole copy holds (tree_list.h): its text, written last
// and synced, and read back with its check. Nothing here judges a copy by
// its list, nor removes anything but through Removal.
#include "install/tree_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "install/disk_writes.h"
#include "install/fd.h"
#include "install/file_digest.h"
#include "install/file_times.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/moves.h"
#include "install/sys.h"
#include "install/words.h"
#include "install/write_all.h"

namespace kv::install {

namespace {

const char kWholeFirstLine[] = "Kavelto: copia completa e controllata, con i numeri e le impronte dei file\n";
const char kWholeFirstLineWithoutDigests[] = "Kavelto: copia completa e controllata, con i numeri dei file\n";
const char kWholeFirstLineWithoutNumbers[] = "Kavelto: copia completa e controllata\n";
constexpr size_t kDigestLength = 64;  // hexadecimal digits

unsigned long long checksum(const std::string& text) {
    unsigned long long h = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string wholeListEnd(size_t count, const std::string& before) {
    char end[64];
    std::snprintf(end, sizeof end, "fine %zu %016llx\n", count, checksum(before));
    return end;
}

void listLines(const std::vector<Entry>& tree, const std::string& at, std::string* out, size_t* count) {
    for (const Entry& e : tree) {
        const std::string path = below(at, e.name);
        const bool folder = S_ISDIR(e.st.st_mode);
        *out += std::string(folder ? "d 0 " : "f ") + (folder ? "" : std::to_string(e.st.st_size) + " ") +
                std::to_string(e.st.st_ino) + " " + (folder ? "" : e.digest + " ") + std::to_string(path.size()) + " " +
                path + "\n";
        ++*count;
        if (folder) listLines(e.inside, path, out, count);
    }
}

// A number of `text` at `at` followed by a blank; false when there is none.
bool numberAt(const std::string& text, size_t* at, unsigned long long* value) {
    size_t i = *at;
    unsigned long long n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const unsigned digit = unsigned(text[i++] - '0');
        if (n > (~0ull - digit) / 10) return false;
        n = n * 10 + digit;
    }
    if (i == *at || i >= text.size() || text[i] != ' ') return false;
    *value = n;
    *at = i + 1;
    return true;
}

// A digest of `text` at `at` followed by a blank; false when there is none.
bool digestAt(const std::string& text, size_t* at, std::string* digest) {
    if (*at + kDigestLength >= text.size() || text[*at + kDigestLength] != ' ') return false;
    for (size_t i = *at; i < *at + kDigestLength; ++i)
        if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))) return false;
    *digest = text.substr(*at, kDigestLength);
    *at += kDigestLength + 1;
    return true;
}

// Gives each file of `tree` (as listed below the folder open on `dir`) the
// digest of the bytes it holds there: 0, or the error that kept one from
// being read.
int digestsOf(int dir, std::vector<Entry>* tree) {
    for (Entry& e : *tree) {
        const bool folder = S_ISDIR(e.st.st_mode);
        Fd fd(sys::openat(dir, e.name.c_str(),
                          (folder ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY) | O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return errno;
        if (folder) {
            if (const int error = digestsOf(fd.get(), &e.inside)) return error;
            continue;
        }
        struct stat st {};
        if (sys::fstat(fd.get(), &st) != 0) return errno;
        if (!S_ISREG(st.st_mode)) return EINVAL;
        if (const int error = fileDigest(fd.get(), &e.digest)) return error;
    }
    return 0;
}

}  // namespace

std::string wholeListText(const std::vector<Entry>& tree, ino_t folder) {
    std::string text = std::string(kWholeFirstLine) + "c " + std::to_string(folder) + "\n";
    size_t count = 0;
    listLines(tree, "", &text, &count);
    return text + wholeListEnd(count, text);
}

bool parseWholeList(const std::string& text, std::vector<Entry>* tree, ino_t* folder) {
    *folder = 0;
    std::string first = kWholeFirstLine;
    const bool digested = text.compare(0, first.size(), first) == 0;
    if (!digested) first = kWholeFirstLineWithoutDigests;
    const bool numbered = digested || text.compare(0, first.size(), first) == 0;
    if (!numbered) {
        first = kWholeFirstLineWithoutNumbers;
        if (text.compare(0, first.size(), first) != 0) return false;
    }
    size_t at = first.size();
    if (numbered) {
        unsigned long long number = 0;
        if (text.compare(at, 2, "c ") != 0) return false;
        at += 2;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || end == at) return false;
        const std::string digits = text.substr(at, end - at) + " ";
        size_t from = 0;
        if (!numberAt(digits, &from, &number) || from != digits.size() || number == 0) return false;
        *folder = ino_t(number);
        at = end + 1;
    }
    size_t count = 0;
    std::vector<Entry> out;
    for (;;) {
        if (text.compare(at, 5, "fine ") == 0) {
            if (text.compare(at, std::string::npos, wholeListEnd(count, text.substr(0, at))) != 0) return false;
            *tree = std::move(out);
            return true;
        }
        if (at + 2 > text.size() || (text[at] != 'f' && text[at] != 'd') || text[at + 1] != ' ') return false;
        const bool folder = text[at] == 'd';
        at += 2;
        unsigned long long size = 0, number = 0, length = 0;
        std::string digest;
        if (!numberAt(text, &at, &size) || (numbered && (!numberAt(text, &at, &number) || number == 0)) ||
            (digested && !folder && !digestAt(text, &at, &digest)) || !numberAt(text, &at, &length) || length == 0 ||
            length > text.size() - at || at + length >= text.size() || text[at + length] != '\n')
            return false;
        const std::vector<std::string> names = splitPath(text.substr(at, length));
        at += length + 1;
        if (names.empty()) return false;
        std::vector<Entry>* in = &out;
        for (size_t k = 0; k + 1 < names.size(); ++k) {
            auto it = std::find_if(in->begin(), in->end(), [&](const Entry& e) { return e.name == names[k]; });
            if (it == in->end() || !S_ISDIR(it->st.st_mode)) return false;
            in = &it->inside;
        }
        if (std::any_of(in->begin(), in->end(), [&](const Entry& e) { return e.name == names.back(); })) return false;
        Entry e;
        e.name = names.back();
        e.st.st_mode = folder ? S_IFDIR : S_IFREG;
        e.st.st_size = off_t(size);
        e.st.st_ino = ino_t(number);   // 0: not known
        e.digest = std::move(digest);  // empty: not known
        in->push_back(std::move(e));
        ++count;
    }
}

int writeWholeList(Removal& removal, int copy, const std::vector<Entry>& tree) {
    struct stat st {};
    if (sys::fstat(copy, &st) != 0) return errno;
    std::vector<Entry> digested = tree;
    if (const int error = digestsOf(copy, &digested)) return error;
    const std::string text = wholeListText(digested, st.st_ino);
    Fd file(sys::openat(copy, kWholeWriting, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) return errno;
    int error = removal.noteMade(file.get());
    if (!error) error = writeAll(sys::write, file.get(), text.data(), text.size());
    if (!error) error = syncFd(file.get());
    if (!error && sys::close(file.release()) != 0) error = errno;
    if (!error) error = renameNoReplace(removal, copy, kWholeWriting, copy, kWhole, nullptr, false);
    if (error == EOPNOTSUPP) {
        // A disk with neither a rename that refuses to replace nor links:
        // the folder is the install's own, made in this run and open to no
        // other user, so a plain rename where nothing stands is all the list
        // needs, and it takes its name whole at once (a copy at its name
        // could be cut half written).
        const Answer there = present(copy, kWhole);
        error = there.error ? there.error : there.yes ? EEXIST : 0;
        if (!error && sys::renameat(copy, kWholeWriting, copy, kWhole) != 0) error = errno;
    }
    if (!error) error = syncFd(copy);
    if (error) {
        file.reset();
        for (const char* name : {kWhole, kWholeWriting}) removal.remove(copy, name, Removal::Holds::Made);
    }
    return error;
}

namespace {

// Gives each file of `tree` (as the plan listed it below the build folder's
// folder open on `dir`, at `at`) the digest of its bytes there, each opened
// and read as its copy reads it: what no longer is what was listed (another
// file, something else in its place, a file written to while it was read) is
// a problem, as it would be to its copy.
Problem digestsAsListed(int dir, std::vector<Entry>* tree, const std::string& at) {
    for (Entry& e : *tree) {
        const std::string path = below(at, e.name);
        Problem p;
        p.at = path;
        const bool folder = S_ISDIR(e.st.st_mode);
        if (!folder && !S_ISREG(e.st.st_mode)) {
            p.kind = e.st.st_mode;
            return p;
        }
        Fd fd(sys::openat(dir, e.name.c_str(),
                          (folder ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY) | O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return notAsListed(dir, e, errno, path);
        struct stat st {};
        if (sys::fstat(fd.get(), &st) != 0) {
            p.error = errno;
            return p;
        }
        if (!folder && !S_ISREG(st.st_mode)) {
            p.changed = true;
            p.kind = st.st_mode & S_IFMT;
            return p;
        }
        if (st.st_dev != e.st.st_dev || st.st_ino != e.st.st_ino) {
            p.changed = true;
            return p;
        }
        if (folder) {
            if (Problem inner = digestsAsListed(fd.get(), &e.inside, path)) return inner;
            continue;
        }
        if ((p.error = fileDigest(fd.get(), &e.digest)) != 0) return p;
        struct stat after {};
        if (sys::fstat(fd.get(), &after) != 0) {
            p.error = errno;
            return p;
        }
        if (st.st_size != e.st.st_size || after.st_size != st.st_size || !sameTime(after.st_mtim, st.st_mtim) ||
            !sameTime(after.st_ctim, st.st_ctim)) {
            p.changed = true;
            return p;
        }
    }
    return {};
}

}  // namespace

Problem writeSeriesList(Removal& removal, int copy, int folder, int build, const std::vector<Entry>& tree) {
    Problem p;
    struct stat folderSt {};
    struct stat copySt {};
    struct stat buildSt {};
    if (sys::fstat(folder, &folderSt) != 0 || sys::fstat(copy, &copySt) != 0 || sys::fstat(build, &buildSt) != 0) {
        p.error = errno;
        return p;
    }
    std::vector<Entry> digested = tree;
    if ((p = digestsAsListed(build, &digested, ""))) return p;
    ino_t number = buildSt.st_ino;
    while (number == 0 || number == folderSt.st_ino || number == copySt.st_ino) ++number;
    const std::string text = wholeListText(digested, number);
    Fd file(sys::openat(copy, kWholeWriting, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
        p.error = errno;
        return p;
    }
    int error = removal.noteMade(file.get());
    if (!error) error = writeAll(sys::write, file.get(), text.data(), text.size());
    if (!error) error = syncFd(file.get());
    if (!error && sys::close(file.release()) != 0) error = errno;
    bool moved = false;  // in the folder, though the move failed after it (a sync)
    if (!error) error = renameNoReplace(removal, copy, kWholeWriting, folder, kWhole, &moved);
    p.error = error;
    if (error) {
        file.reset();
        removal.remove(copy, kWholeWriting, Removal::Holds::Made);
        if (moved) removal.remove(folder, kWhole, Removal::Holds::Made);
        return p;
    }
    // In its place: what stands at its name now is this very list, which
    // goes where the folder cannot be synced (the caller is told why).
    if ((p.error = syncFd(folder))) removal.remove(folder, kWhole, Removal::Holds::Made);
    return p;
}

Answer readWholeList(int copy, std::vector<Entry>* tree, bool* damaged, mode_t* kind, struct stat* listSt,
                     const char* name) {
    Answer out;
    *damaged = false;
    *kind = S_IFREG;
    Fd file(sys::openat(copy, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        const int error = errno;
        if (error == ENOENT) return out;
        // What stands there that cannot be opened as a file (a link, a
        // socket) is told as what it is.
        struct stat there {};
        if (error == ELOOP || error == ENXIO || error == EOPNOTSUPP) {
            if (sys::fstatat(copy, name, &there, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) out.error = errno;
                return out;
            }
            if (!S_ISREG(there.st_mode)) {
                *damaged = true;
                *kind = there.st_mode & S_IFMT;
                return out;
            }
        }
        out.error = error;
        return out;
    }
    struct stat st {};
    if (sys::fstat(file.get(), &st) != 0) {
        out.error = errno;
        return out;
    }
    if (listSt) *listSt = st;
    if (!S_ISREG(st.st_mode) || st.st_size > (off_t(64) << 20)) {
        *damaged = true;
        *kind = st.st_mode & S_IFMT;
        return out;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = sys::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            out.error = errno;
            return out;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > (size_t(64) << 20)) {
            *damaged = true;
            return out;
        }
    }
    ino_t folder = 0;
    out.yes = parseWholeList(text, tree, &folder);
    *damaged = !out.yes;
    struct stat copySt {};
    if (out.yes && sys::fstat(copy, &copySt) != 0) {
        out.yes = false;
        out.error = errno;
        return out;
    }
    if (out.yes && folder != copySt.st_ino) forgetNumbers(tree);
    return out;
}

}  // namespace kv::install
