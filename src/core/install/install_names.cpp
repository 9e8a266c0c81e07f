// The names an install uses and what it takes for a program file or an
// earlier version's file (install_names.h). Names only: nothing here looks
// at a disk.
#include "install/install_names.h"

#include <sys/stat.h>

#include "install/folder_entries.h"

namespace kv::install {

bool isEarlierFile(const std::string& name, const struct stat& st) {
    if (name == "Documenti_Allegati") return true;
    if (S_ISDIR(st.st_mode)) return false;
    if (isArchiveName(name) || name == "Logo.bmp" || name == "unins000.dll" || endsWith(name, ".xls") ||
        endsWith(name, ".xml"))
        return true;
    return endsWith(name, ".pdf") && name != "Guida.pdf";
}

bool isInstallName(const std::string& name) {
    if (name == kCopying || name == kReady || name == kTrial || isListName(name)) return true;
    for (const char* program : kProgramFiles)
        if (name == programPart(program) || name == programOld(program)) return true;
    return false;
}

bool isProgramFile(const std::string& name) {
    for (const char* program : kProgramFiles)
        if (name == program) return true;
    return false;
}

}  // namespace kv::install
