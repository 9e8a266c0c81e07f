// The one spelling of a set-aside name, and the first such name free in a
// folder (set_aside_name.h). Only looks: nothing here changes a disk.
#include "install/set_aside_name.h"

#include <algorithm>

#include "install/folder_entries.h"

namespace kv::install {

namespace {

const std::string kMark = ".da-controllare";

}  // namespace

std::string setAsideName(const std::string& name, int n) {
    return name + kMark + (n == 1 ? std::string() : "-" + std::to_string(n));
}

bool isSetAsideName(const std::string& name) {
    const size_t at = name.rfind(kMark);
    if (at == std::string::npos || at == 0) return false;
    const size_t end = at + kMark.size();
    if (end == name.size()) return true;
    if (name[end] != '-' || end + 1 == name.size()) return false;
    return std::all_of(name.begin() + long(end) + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSetAsideNameOf(const std::string& name, const std::string& original) {
    return name.size() > original.size() && name.compare(0, original.size(), original) == 0 &&
           name.rfind(kMark) == original.size() && isSetAsideName(name);
}

int freeSetAsideName(int dir, const std::string& name, std::string* free) {
    std::string base = name;
    if (base.size() > 1 && base[0] == '.') base.erase(0, 1);
    for (int n = 1;; ++n) {
        *free = setAsideName(base, n);
        const Answer there = present(dir, *free);
        if (there.error || !there.yes) return there.error;
    }
}

}  // namespace kv::install
