#pragma once
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

// Small helpers on paths and folders that the folder check and the installer
// share. A folder is listed from a descriptor, never by its name.
namespace kv::install {

// The names of `path` between its "/", empty ones left out.
std::vector<std::string> splitPath(const std::string& path);

// `dir` + "/" + `name` ("/name" below "/").
std::string joinPath(const std::string& dir, const std::string& name);

// The last name of `path` ("/" for "/").
std::string baseName(const std::string& path);

bool endsWith(const std::string& text, const std::string& end);

// The name of an archive or a settings file, those a workshop's use leaves in
// its folder: the registries (.pro), the invoices (.sdi), the work cards and the
// schedule of each year (.lav, .sca), their journals (.jrn), settings (.ini).
bool isArchiveName(const std::string& name);

// Whether the folder open on `dirFd` holds an archive or a settings file.
bool holdsArchives(int dirFd);

// Calls `visit` with each name of the folder open on `dirFd` (any descriptor
// of it, O_PATH included) but "." and "..", and what lstat says of it; stops
// when `visit` returns false. False when the folder cannot be read (errno
// set).
bool forEachEntry(int dirFd, const std::function<bool(const std::string&, const struct stat&)>& visit);

}  // namespace kv::install
