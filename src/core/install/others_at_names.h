#pragma once
// Another user's things at the names the workshop keeps in the program
// folder: an archive or its journal, the settings, the password file, the
// logo, the attachments' folder and what is in it. The program would take
// them for the workshop's own and could not save over them. The install
// stops before anything is copied, and gives this user's own commands only:
// each thing gets another name beside where it stands, by one rename that
// never replaces; none is copied, moved in or opened. What was given another
// name stays its owner's, and the next run goes on without it.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "install/words.h"

namespace kv::install {

struct OthersAtNames {
    struct Thing {
        std::string at;       // below the program folder
        std::string asideAt;  // the free name it gets beside where it stands, below the program folder
        struct stat st {};
    };
    std::vector<Thing> things;
    // Another user's things at set-aside names there, left by an earlier
    // run's advice: said at every run while they stay.
    std::vector<std::pair<std::string, uid_t>> leftAside;  // below the program folder, and its owner
    int error = 0;  // a look that failed, at `errorAt` (below the program folder)
    std::string errorAt;
};

// Looks at the program folder open on `folder` for another user's things at
// the workshop's names (what was given a set-aside name is only noted).
OthersAtNames othersAtNames(int folder);

// The refusal's cause and advice for what `o` found in the program folder at
// `path`, as this user (never an administrator) can follow it.
Advice othersAtNamesAdvice(const OthersAtNames& o, const std::string& path);

}  // namespace kv::install
