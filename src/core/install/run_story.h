#pragma once
#include <string>
#include <utility>
#include <vector>

// What a run of the install did to the program folder, as its messages tell
// it after a refusal, and the texts that tell it, in Italian. A value and
// words only: nothing here looks at a disk or changes one.
namespace kv::install {

// What this run did, that the folder's state in a message says: an install
// cut off finished or completed, what it prepared and could not remove, and
// whether it brings in the build folder's archives. The install's steps write
// it as they go; its texts read nothing else of the install but the paths
// they name.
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
            Record,       // the record of a series of runs begun: the next run brings what it names, and removes it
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

// What this run prepared and could not remove, in words, with why.
std::string leftText(const RunStory& story);

// How the program folder is after a refusal, at the start of a sentence
// (`capital`) or inside one: as it was, but for what an install cut off
// had copied, when this run moved that in, and for what this run prepared
// and could not remove; or put in place, when this run finished a folder an
// install cut off prepared.
std::string asItWas(const RunStory& story, bool capital);

// How the program folder is after a refusal told before this run prepared
// anything, inside a sentence that named the folder already: only that it is
// as it was, where this run changed nothing of it; else as asItWas says.
std::string asItWasNamed(const RunStory& story);

// That the archives of the build folder `build` are kept for the next run,
// which copies them again: the end of a sentence.
std::string archivesKept(const std::string& build);

// How the folder is after an update refused once it began to prepare, as
// the end of a message: as it was, and the build folder's archives kept for
// the next run when it was to bring them in.
std::string unchanged(const RunStory& story, const std::string& build);

// How the folder is when this run moved nothing of a left copy (at
// `copyPath`): as it was, but for what this run moved in before it; or,
// when an install cut off had `begun` to move it in, with that part in it.
std::string untouched(const RunStory& story, const std::string& copyPath, bool begun);

// How the folder is when the moves of an update failed and some could not
// be taken back: a part of the copy at `copyPath` in the folder already
// (`copyIn`, the rest left at its place), what this run left of what it
// prepared, the program files `programsIn` new already.
std::string takenBackInPart(const RunStory& story, const std::string& copyPath, bool copyIn,
                            const std::vector<std::string>& programsIn);

// The message of an update that ended well, of the program folder `target`:
// one an install cut off prepared and this run put in place, or one that
// `hadProgram` (updated, else installed), with the archives of the build
// folder `build` when it brought them in.
std::string doneText(const RunStory& story, const std::string& target, const std::string& build, bool hadProgram);

}  // namespace kv::install
