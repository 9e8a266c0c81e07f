#pragma once
#include <functional>
#include <string>

#include "install/words.h"

// Puts a built program into the workshop's program folder: the program files
// of the build folder (the program, its sound player, its manual) replace the
// older ones, and what a new installation ships is copied only where the
// folder lacks it. The archives and settings already there are never written,
// moved or removed.
//
// Earlier versions kept the archives in the build folder itself. When the
// program folder is new (it does not exist, or holds no archive and no
// settings file), the archives, settings, password file, logo, attachments and
// the files the program wrote there are copied into it first, whole or not at
// all, and the program files and the shipped ones go with them: a new folder
// is filled under a temporary name beside its place (".Kavelto.nuova") and
// takes its name once everything is in it; an existing one gets everything in
// a hidden folder of its own (".archivi.copia"), which gets the list of what it
// holds, written and synced last, once it was compared with the original (and
// given its name only then); its files are then moved in, each by a rename
// that never replaces. A run cut off leaves what the next one removes (a copy
// without its list, no move of which began) or completes (a copy with it, that
// agrees with it; a file left under both names by a move cut off between its
// link and its unlink is a move to end); a copy whose list is damaged, or that
// no longer agrees with it, is named and kept. Nothing is ever removed that
// may be the only copy of a file: only what the install made itself in the
// same run, or what it has seen, byte for byte, in the build folder or among
// the shipped files; anything else is named and kept.
//
// The folder is checked first (install/folder_check.h) and then used only
// through the descriptors the check opened; one install at a time works in
// it, under the lock of the folder that holds it (install/folder_lock.h).
namespace kv::install {

struct InstallRequest {
    std::string target;  // the program folder, absolute, as the user named it
    std::string build;   // the build folder: the program files, and an earlier version's archives
    std::string data;    // the files a new installation ships
    std::string source;  // the source folder the build folder was made from
    bool checkOnly = false;
};

struct InstallTalk {
    std::function<void(const std::string&)> say;   // what the install is doing
    std::function<void(const std::string&)> fail;  // why it could not, whole messages
    // Each of those messages as a value, its ways and their commands (of
    // which `fail` got the text, adviceText), once for each (none when not
    // set). The folder check's refusal and the lock's are told as text alone.
    std::function<void(const Advice&)> advised;
    // What the install did once it is done, a line (none when not set).
    std::function<void(const std::string&)> done;
    // What went wrong after the program was in place (a temporary file left
    // for the next run to remove; a sync the system did not confirm, which
    // ends it with kNotConfirmed). `fail` when not set.
    std::function<void(const std::string&)> warn;
    // Called once the install holds the program folder's lock, before it
    // changes anything there (none when not set): until then it only looked,
    // or waited for another install.
    std::function<void()> locked;
};

// 0 when the program is in place (or, checking only, when the folder can be
// the program folder: one that exists is locked, and its disk tried when an
// update would bring files into it); 1 when it is not, a message having said
// why;
// kNotConfirmed when it is in place but the system did not confirm that it
// was written to the disk (its last sync failed, as `warn` said): the next run
// repeats it, and the program is not to be started before.
constexpr int kNotConfirmed = 3;
int install(const InstallRequest& request, const InstallTalk& talk);

// Test seam: called at each step of the install with its name ("checked",
// "locked", "copied kavelto", ...).
extern std::function<void(const std::string&)> installStep;

}  // namespace kv::install
