#pragma once
#include <string>
#include <utility>
#include <vector>

// What a run of the install did to the program folder, as its messages tell
// it after a refusal. A value only: nothing here looks at a disk or changes
// one.
namespace kv::install {

// What this run did, that the folder's state in a message says: an install
// cut off finished or completed, what it prepared and could not remove, and
// whether it brings in the build folder's archives. The install's steps write
// it as they go.
struct RunStory {
    // Something this run prepared and could not remove, left in the program
    // folder under the name `name`.
    struct Left {
        enum What {
            ProgramPart,  // a program file's temporary copy: the next run removes it
            WholeCopy,    // the copy, whole with its list: the next run moves its files in
            Folder,       // the copy, or the disk trial's folder: the next run removes it
            KeptCopy,     // the copy, which the removal keeps for `why`
            KeptTrial,    // the disk trial's folder, which the removal keeps for `why`
        };
        What what = ProgramPart;
        std::string name;
        std::string why;  // (KeptCopy, KeptTrial) why the removal keeps it, in words
    };

    bool finishedStage = false;  // this run put in place a new folder an install cut off prepared
    bool completed = false;      // this run moved in what an install cut off had copied
    bool bringsEarlier = false;  // this update brings in the build folder's archives
    std::vector<Left> left;      // what this run prepared and could not remove, in order
    int leftError = 0;           // the error that kept the first of them that failed from going (0: none failed)

    // Notes `what`, which could not be removed for `error`.
    void leave(Left what, int error) {
        left.push_back(std::move(what));
        if (!leftError) leftError = error;
    }
    // Forgets what was noted as left, before what was prepared is removed again.
    void clearLeft() {
        left.clear();
        leftError = 0;
    }
    // Whether this run changed the folder on its own account: what an
    // install cut off had prepared or copied is in it now.
    bool changedFolder() const { return completed || finishedStage; }
};

}  // namespace kv::install
