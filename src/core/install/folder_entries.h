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

// Calls `visit` with each name of the folder open on `dirFd` (any descriptor
// of it, O_PATH included) but "." and "..", and what lstat says of it; stops
// when `visit` returns false. False when the folder cannot be read (errno
// set).
bool forEachEntry(int dirFd, const std::function<bool(const std::string&, const struct stat&)>& visit);

}  // namespace kv::install
