#pragma once
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

// Small helpers on paths and folders that the folder check and the installer
// share. A folder is listed from a descriptor, never by its name.
namespace kv::install {

// How many times one operation asks again a call that a signal cut short
// (EINTR) before it gives up, with EINTR: signals that never stop would keep
// it asking for ever.
constexpr int kInterruptions = 300;

// The system's answer to a question: yes, no, or the error that kept it from
// answering (then `error` is not 0, and neither yes nor no holds). Only "no
// such file" is a no: any other failure is an error, never taken for one.
struct Answer {
    bool yes = false;
    int error = 0;
};

// The names of `path` between its "/", empty ones left out.
std::vector<std::string> splitPath(const std::string& path);

// `dir` + "/" + `name` ("/name" below "/").
std::string joinPath(const std::string& dir, const std::string& name);

// The last name of `path` ("/" for "/").
std::string baseName(const std::string& path);

bool endsWith(const std::string& text, const std::string& end);

// The name of an archive or a settings file, those a workshop's use leaves in
// its folder: the registries (.pro), the invoices (.sdi), the work cards and the
// schedule of each year (.lav, .sca), their journals (.jrn), settings (.ini),
// with the ending as the program writes and opens it. The one list of them,
// which the program and the installer read alike.
bool isArchiveName(const std::string& name);

// Whether the entry `name` of the folder open on `dirFd` (as `st` shows it)
// is an archive or a settings file as the program opens it: a file (not a
// folder) named as isArchiveName takes; or one whose ending differs from such
// a name only in case (CLIENTI.PRO) where the disk finds the very file under
// the program's ending too (a disk that ignores case: the program, opening
// Clienti.pro, opens it). On a disk that tells case the program never opens
// it, and it counts for neither. Yes, no, or the error.
Answer opensAsArchive(int dirFd, const std::string& name, const struct stat& st);

// Whether something stands at `name` in the folder `dir` (a link that leads
// nowhere included), and its lstat in `st`.
Answer present(int dir, const std::string& name, struct stat* st = nullptr);

// Whether the folder open on `dirFd` holds an archive or a settings file, as
// opensAsArchive tells one.
Answer holdsArchives(int dirFd);

// Whether the folder open on `dirFd` holds anything.
Answer holdsAnything(int dirFd);

// Calls `visit` with each name of the folder open on `dirFd` (any descriptor
// of it, O_PATH included) but "." and "..", and what lstat says of it; stops
// when `visit` returns false. 0 when the folder was read to its end (or to
// where `visit` stopped), else the error that cut the listing short: a listing
// that failed half way is never taken for the whole folder.
int forEachEntry(int dirFd, const std::function<bool(const std::string&, const struct stat&)>& visit);

// What the link open on `fd` (O_PATH, O_NOFOLLOW) holds, into `target`: false,
// with errno set, where the system could not read it.
bool readLinkAt(int fd, std::string* target);

// What a file of the kind `mode` is called in a message ("un file", "una
// cartella", "un collegamento", "un canale di comunicazione (FIFO)", ...).
std::string kindOf(mode_t mode);

}  // namespace kv::install
