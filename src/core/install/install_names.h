#pragma once
#include <sys/stat.h>

#include <string>

// The names an install uses in and beside a program folder, and what it
// takes for a program file and for an earlier version's file. Names only:
// nothing here looks at a disk.
namespace kv::install {

// The program files, as the build writes them: the only files an update
// replaces.
inline constexpr const char* kProgramFiles[] = {"kavelto", "kavelto_sound.so", "Guida.pdf"};

// Where an install cut off left its work: the copy of what goes into an
// existing folder (moved in by the next run when it holds its list of what it
// holds, kWhole, else removed), a program file's new copy (or, once swapped,
// the old one: removed by the next run either way).
inline constexpr const char* kCopying = ".archivi.copia";
// The list of what the copy holds, names, kinds and sizes, written and synced
// last, once the copy was compared with the original: a copy is whole because
// it holds this list and agrees with it, never because of a folder's name.
// Once the moves began, the list is the only record of what the copy held:
// a list at its name that cannot be read as whole is damage, and the copy is
// kept. So the list is written under a name of its own (kWholeWriting) and
// takes its name only once it is on the disk: a list cut short while it was
// written is never at that name, and its copy is a part copy.
inline constexpr const char* kWhole = ".copia-completa";
inline constexpr const char* kWholeWriting = ".copia-completa.nuova";
inline bool isListName(const std::string& name) { return name == kWhole || name == kWholeWriting; }
// A whole copy as earlier versions left it when cut off while moving it in
// (they gave the copy this name once whole): what it still holds is moved in.
inline constexpr const char* kReady = ".archivi.pronti";
// Where the check before a build tries whether the disk can take a file into
// the program folder (removed after it; the next check or install removes one
// a check cut off left).
inline constexpr const char* kTrial = ".prova-disco";
// The empty file by which an install tries, in the copy it has just made,
// whether the disk can take a file into the program folder; its name once
// moved.
inline constexpr const char* kTried = ".prova";
inline constexpr const char* kTriedMoved = ".prova-spostata";
inline std::string programPart(const std::string& name) { return "." + name + ".nuovo"; }
// A second name of an older program file while the new one goes over it, on a
// disk that cannot swap two names: it is put back from there when the install
// is taken back.
inline std::string programOld(const std::string& name) { return "." + name + ".vecchio"; }

// Beside the program folder `name`, in the folder that holds it: the folder
// a new program folder is filled in before it takes its name; the folder the
// advice has the user set things aside in (the first of them that is not
// there: `n` 1, 2, ...).
inline std::string stageName(const std::string& name) { return "." + name + ".nuova"; }
inline std::string asideName(const std::string& name, int n) {
    return name + "-da-controllare" + (n == 1 ? std::string() : "-" + std::to_string(n));
}

// The password file, at the top of a program folder (and of an earlier
// version's build folder); a new installation ships one with the password of
// the first access.
inline constexpr const char* kPasswordFile = "unins000.dll";

// An earlier version's file in its build folder: its archives and settings,
// the password file, the logo, and what the program wrote there by default
// (spreadsheet exports, PDF files, invoice files), with the attachments.
bool isEarlierFile(const std::string& name, const struct stat& st);

// Where the original of the entry `name` (as `st` shows it) of a tree lies
// in the build folder open on `build`: that folder itself, or nowhere (-1)
// for what is no earlier version's file at the top (`top`) of the tree. Every
// walk that compares a tree with the earlier version's files asks this.
inline int earlierOrigin(int build, bool top, const std::string& name, const struct stat& st) {
    return top && !isEarlierFile(name, st) ? -1 : build;
}

// Whether `name` is a name the install uses at the top of a program folder
// for its own work (a copy, a list, a trial, a program file's temporary
// copy): what stands there is judged by the install alone.
bool isInstallName(const std::string& name);

// Whether `name` is one of kProgramFiles.
bool isProgramFile(const std::string& name);

}  // namespace kv::install
