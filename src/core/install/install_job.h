#pragma once
// The install at work: one class, Installer, whose steps are written in the
// files named in its sections below, each file one step. Internal to the
// install: install/installer.h is its only way in.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "install/by_hand.h"
#include "install/earlier_plan.h"
#include "install/fd.h"
#include "install/folder_check.h"
#include "install/installer.h"
#include "install/left_judging.h"
#include "install/moves.h"
#include "install/removal.h"
#include "install/run_story.h"
#include "install/step.h"
#include "install/tree.h"

namespace kv::install {

// What to do on a disk where nothing can be moved into the program folder
// `target`: the whole folder copied to a disk of this computer, and the
// program started from there, by the run command of the source folder
// `source` when given (a sentence's start, with `capital`). A text of those
// values alone (install_texts.cpp).
Advice elsewhereText(const std::string& target, const std::string& source, bool capital);

// The end of a run that put everything in the program folder `target` but
// could neither mark as ended nor remove the lists `lists` (paths) of what
// it brought: its series of runs goes on, so the run does not say that the
// program is installed, and the user removes them with its own commands.
// `cause`: why they could not be removed. A text of those values alone
// (install_texts.cpp).
Advice notEndedText(const std::string& target, const std::vector<std::string>& lists, const Advice& cause);

// One install, from the check of its folder to its last sync, and its state:
// what it opened, what it did, what it left. Its steps are told apart by
// the file each is written in, named after what it does.
class Installer {
public:
    Installer(const InstallRequest& request, const InstallTalk& talk) : r_(request), talk_(talk) {}

    // The install, or the check before the build, from the program folder's
    // check to its end (installer.cpp): 0, 1 or kNotConfirmed, as install()
    // answers.
    int run();

private:
    // Why a step failed, in two parts, for a message whose middle says how
    // the folder is once what the step prepared was removed.
    struct Failure {
        std::string head;  // what could not be done
        Advice cause;      // why ("\nCausa: ..."), with what to do where it says
        explicit operator bool() const { return !head.empty(); }
    };

    // What an install cut off left inside the folder, as it was found before
    // anything was changed.
    struct LeftCopies {
        bool ready = false;  // an earlier version's whole copy (kReady): what it still holds goes in
        bool whole = false;  // a copy that holds its list and agrees with it: what it still holds goes in
        bool part = false;   // a copy that never got its list, and no move of which began: it goes
        bool begun = false;  // of the whole copy: some of what its list names was moved in already
    };

    // ---- The install from its start: the folder checked, the lock taken, the build
    // folder and the shipped files opened (installer.cpp).

    // What the copies an install cut off left are judged against.
    Originals originals() const;

    // The build folder and what it holds for the install: the program files,
    // regular files every one; the folder of the files a new installation ships.
    int openSources();

    // Makes the folders of the program folder's path that are missing, but the
    // program folder itself, each in the one checked or made before it; opens
    // the folder that holds the program folder into `holder`.
    int makeHolder(const FolderCheck& check, Fd* holder, std::string* path);

    // Whether the folder the program was put in is still the one its path
    // names: renamed or moved meanwhile (by the user, by another program), the
    // program is not where the command that follows starts it from. 0; 1, a
    // message having said where it is not; kNotConfirmed when the system did
    // not answer.
    int stillInPlace();

    // ---- What the install says: its messages and the pieces they are made of
    // (install_texts.cpp).
    // A refusal: its text told (adviceText), and the advice reported as a
    // value. 1.
    int fail(const Advice& refusal);
    int fail(const std::string& text) { return fail(Advice{{}, text}); }
    // A refusal whose words come whole from elsewhere (the folder check's,
    // the lock's), told as they are, with no advice reported. 1.
    int passOn(const std::string& text);
    void warn(const Advice& text);
    void warn(const std::string& text) { warn(Advice{{}, text}); }
    void done(const std::string& text);

    // The head of a refusal for an existing program folder, for which an
    // install is an update where it already holds the program.
    std::string cannotInstall() const;

    // The program folder could not be read: the install stops, saying why.
    int unreadableFolder(int error);

    // The cause of a failure, as the last line of a message; on a disk where
    // nothing can be moved into the folder, with what to do.
    Advice causeText(int error) const;

    // Why the file `path` (as `st` shows it; st_mode 0: not seen) could not
    // be read (`error`), as the end of a message: its path (followed by
    // `role`, what it is to the install, when given) and the cause; where the
    // permission to read it is missing, what gives it back, as exact commands
    // (never a chmod that would change nothing).
    Advice unreadableFile(const std::string& path, const struct stat& st, int error,
                          const std::string& role = "") const;

    // Why a file that could not be read (`u`) could not be, as the end of a
    // message (unreadableFile), an original named as such.
    Advice unreadText(const Unread& u, int error) const;

    // What the removal could not read when it looked at the tree at `top`
    // (k.why == Error), as the end of a message: the tree's entry, or the
    // original it was to be compared with, named as such, with what to do.
    Advice keptError(const std::string& top, const Removal::Kept& k) const;

    // What a problem met while doing `what` ("copiare", "leggere") to a tree
    // of the folder `shown` is, in words: where, and why.
    Advice problemText(const Problem& p, const std::string& shown, const std::string& what) const;

    // The texts of run_story.h, told of this run and this install's paths:
    // how the program folder is after a refusal (asItWas), when this run
    // moved nothing of a left copy at `copyPath` (untouched).
    std::string asItWas(bool capital) const;
    std::string untouched(const std::string& copyPath, bool begun) const;

    // The head of a message that refuses to move in the left copy at `copyPath`.
    std::string cannotMoveIn(const std::string& copyPath) const;

    // What the removal keeps, and why, in words (to follow "Causa: ").
    std::string keptText(const std::string& top, const Removal::Kept& k) const;

    // Why `name` of the folder `dir` (a path) was not removed, as the last line
    // of a message.
    Advice keptCause(const std::string& dir, const std::string& name, const Removal::Kept& k) const;

    // ---- What the user is told to type where the install cannot go on by
    // itself: commands computed from what it saw, in a message's words
    // (hand_advice.cpp).

    // The folder what the user sets aside goes into (computed once, the same
    // for the check and the install); false, with the error, when it cannot
    // be told.
    bool aside(std::string* out, int* error);

    // What to do by hand with the folder `name` of the folder open on `dir`
    // (at `leftPath`), an interrupted install's copy or prepared folder that
    // is kept, as the end of a message: the commands that put its files into
    // the program folder (made first, with `intoNew`), set aside what differs,
    // remove the emptied folder, and bring in the earlier version's files the
    // program folder still lacks; then run again.
    Advice byHand(int dir, const std::string& name, const std::string& leftPath, bool intoNew = false);

    // What the commands are computed from: the program folder (none yet,
    // `intoNew`), the build folder and the shipped files, open and by path.
    void handAsk(bool intoNew, HandMoveIn* ask) const;

    // Refuses the install for what stands at `path`, a name the install uses
    // (`where`, what is done there), and that no install of this user's put
    // there (of the kind `mode`, the user `owner`'s): it is named, and left,
    // with how to set it aside (another user's: beside where it stands, or in
    // `besideDir` when given).
    int notMadeHere(const std::string& path, const std::string& where, mode_t mode, uid_t owner,
                    const std::string& besideDir = "");

    // What to do with `path`, which no install of this user's made (of the
    // user `owner`'s), at a name the install uses: set aside, out of the
    // program folder, as `as` below the aside folder; by its owner or an
    // administrator where it is another user's, this user giving it another
    // name beside where it stands (in `besideDir` when given). A sentence,
    // then "poi avviare di nuovo."
    Advice setAsideText(const std::string& path, const std::string& as, uid_t owner, bool folder,
                        const std::string& besideDir = "");

    // The command by which this user, by its own rights, gives `path`,
    // another user's thing, another name (setAsideName) beside where it
    // stands, or in `besideDir` when given: one rename that makes no folder
    // and never replaces, the thing staying its owner's (this user's own
    // things get the same, where the install will not take them). None
    // where either folder is not this user's (`error`: a look that failed);
    // the new path in `as`, when given.
    std::vector<std::string> othersAsideCommands(const std::string& path, const std::string& besideDir, int* error,
                                                 std::string* as = nullptr);
    // What to do with another user's thing (a folder: `folder`) in `where`:
    // what its owner or an administrator can do, and this user's `commands`
    // (none: this user can do nothing of its own there). A sentence, then
    // "poi avviare di nuovo."
    Advice othersAsideAdvice(uid_t owner, bool folder, const std::vector<std::string>& commands,
                             const std::string& where) const;

    // What to do where the program folder's `folderFile` and the left
    // folder's `leftFile` (`leftAs`/`at` below the aside folder) stand at one
    // name: keep one, set the other aside; the first way as commands to
    // follow, the other after "oppure". The end of a message.
    Advice eitherAside(const std::string& folderFile, const std::string& leftFile, const std::string& leftAs,
                       const std::string& at, const std::string& whose = "della copia");

    // The earlier version's entries that are no file nor folder, which the
    // commands of `work` set aside, named with what to do: lines.
    std::string notFilesText(const HandWork& work) const;

    // ---- What an install brings into a program folder: the earlier version's files
    // and the shipped files it lacks, copied and checked, and what stands in
    // their way (brought_files.cpp).

    // The plan for the earlier version's files (earlier_plan.h) over what the
    // program folder holds as `h` says: 0 where nothing stops it, else 1, a
    // refusal having said why with what to do (refusePlan).
    int planned(const Holdings& h, EarlierPlan* plan);
    // Says which of another user's things set aside among the earlier
    // version's files the install goes on without, and where they stay.
    void tellLeftAside(const EarlierPlan& plan);

    // The holdings of the existing program folder as this run found it, with
    // what an interrupted install left in it (`left`), the folders opened
    // into `open`.
    int holdingsHere(const LeftCopies& left, Holdings* h, std::vector<Fd>* open);

    // The head of a refusal to bring the earlier version's files, and how the
    // folder and the build folder are left.
    std::string cannotBring() const;
    std::string notBrought() const;
    // The head of a refusal where the earlier version's files could not all
    // be read.
    std::string cannotReadAll() const;

    // Refuses the install where the plan `p` (for `h`) stops, in words, with
    // what to do as commands.
    int refusePlan(const EarlierPlan& p, const Holdings& h);
    // Links and FIFOs among the earlier version's files: the commands give
    // each another name beside where it stands (a link of this user's to a
    // file of its own leaving a copy of that file at its name); the next run
    // brings the rest.
    int refuseNotFiles(const EarlierPlan& p);
    // Something of another kind at an earlier file's name in the folder.
    int refuseInTheWay(const EarlierPlan& p);
    // Whether what stands at `at` below the program folder is a link of this
    // user's to a regular file of its own that it can read; the free name
    // beside it that the link gets in `besideName`. An error where a look
    // fails.
    Answer linkToOwnFile(const std::string& at, std::string* besideName);
    // Earlier files that the folder holds with other bytes, all of them: keep
    // the build folder's or the folder's; the shipped password file gives way.
    int refuseDiffering(const EarlierPlan& p, const Holdings& h);
    // Another user's files among those to bring, never taken in by the
    // install by itself (the advice copies them, for a user who says they are
    // the workshop's).
    int refuseOthersEarlier(const EarlierPlan& p, const Holdings& h);

    // The shipped files that neither the tree `have` nor the folder `into` (when
    // open) has: a shipped folder the folder has is looked into.
    int missingShipped(const std::vector<Entry>& shipped, const std::vector<Entry>* have, int into,
                       const std::string& at, std::vector<Entry>* out);

    // Copies the tree `entries` of the folder `from` into the folder `into`,
    // merging into the folders of the same name that are there.
    Problem copyTree(int from, const std::vector<Entry>& entries, int into, const std::string& at);

    // Checks the copy in the folder `copy` against what was to be copied:
    // the same names, kinds and sizes, nothing more and nothing less. Empty
    // when it agrees; else why not, in words (the end of a message). The copy
    // as it was listed in `got`, when given.
    Advice verify(int copy, const std::vector<Entry>& wanted, const std::string& shown,
                  std::vector<Entry>* listed = nullptr);

    // What stands in the way of a program file, or of a file or folder of the
    // copy, stops the install before anything is replaced: named, with what
    // to do (the earlier version's files being those `plan` brings). Nothing
    // is ever put over a file of the folder's.
    int obstacles(const EarlierPlan& plan);

    // ---- The copies an install cut off left inside the program folder, and what
    // the install does with them (left_copies.cpp); how they are judged is
    // left_judging.h.

    // What is in a left copy (at `copyPath`, open on `copy`) and is no file
    // an install of this user's put there (another user's, a link, a FIFO):
    // neither moved in nor removed, it stops the install, named. The copy
    // as listed, but its list and (`unlisted`) the trial's empty files, in
    // `got`.
    int lookInsideLeft(int copy, const std::string& copyPath, bool unlisted, std::vector<Entry>* got);

    // What to do where the file `file` (`fileAs` below the aside folder),
    // copied by an install cut off from the earlier version's file `at`, and
    // that file now differ: keep the build folder's (the other set aside, its
    // bytes put in its place), or the one copied (the build folder's set
    // aside); after `keep`, a sentence that says what not to touch. Where the
    // file stands under a second name at `alsoAt` in the program folder, that
    // name goes too, once the file set aside is seen to be it. The end of a
    // message.
    Advice differsAdvice(const std::string& file, const std::string& fileAs, const std::string& at,
                         const std::string& keep, const std::string& alsoAt = "");

    // Whether the left copy `copyName`'s file `at` stands at its name in the
    // program folder too, one file under two names (a move by a link cut
    // before its unlink).
    Answer underBothNames(const std::string& copyName, const std::string& at) const;

    // Refuses to move in the left copy at `copyPath` (of which an install cut
    // off had `begun` to move some in), which differs from its list as `m`
    // says; with what to do, which, followed as it is worded, lets the next
    // run move it in.
    int refuseMismatch(const std::string& copyPath, const Mismatch& m, bool begun, bool holdsFiles = true);

    // refuseMismatch of a copy's file that the earlier version's file in the
    // build folder no longer agrees with (Differs): keep one, set the other
    // aside. Where the copy holds nothing but its list (`holdsFiles` false),
    // only the list is named as what not to touch.
    int refuseDiffersInCopy(const std::string& copyPath, const Mismatch& m, bool begun, bool holdsFiles);

    // refuseMismatch of a copy's entry changed, added or gone (`cause`, in
    // words), its original at `original` (empty where none is there).
    int refuseChangedCopy(const std::string& copyPath, const Mismatch& m, bool begun, const std::string& cause,
                          const std::string& original);

    // Refuses to move in the left copy at `copyPath` (open on `copy`, the
    // copy's tree `got`), where the program folder already has one of its
    // names: before anything of it is moved, with what to do. 0 where there
    // is none.
    int refuseConflict(const std::string& copyPath, int copy, const std::vector<Entry>& got, bool begun);

    // Looks at what an install cut off left inside the folder, changing
    // nothing: the install moves in what is whole, and removes a part copy,
    // once it knows it goes on; the check before the build refuses what the
    // install would refuse. A copy is whole when it holds its list and agrees
    // with it; one that stands at its name but cannot be read as whole is
    // damage. A copy without its list is a part copy only where nothing shows
    // that its moves began (a list may have been deleted by hand after they
    // did), and only where the removal would remove it whole: every file of it
    // seen elsewhere. Only this user's folder, holding only this user's files
    // and folders, is ever taken for a copy.
    int lookAtLeftCopies(LeftCopies* out);

    // An earlier version's whole copy (kReady), left when it was cut off while
    // moving it in: taken only when it is this user's folder, holding only
    // this user's files and folders.
    int lookAtReady(LeftCopies* out);

    // Removes the part copy an install cut off left while it was being made.
    // What the look found removable may have changed since: the removal
    // looks again, and keeps what is not.
    int removePartCopy();

    // ---- What an install or a check cut off left at the other names the install
    // uses (left_places.cpp).

    // The program files' temporary copies an install cut off left (removed
    // when the copies are made again): only this user's regular files, which
    // is all an install puts there. Anything else is named and left.
    int lookAtLeftProgramParts();

    // The folder a new folder's install fills (".NAME.nuova", beside the
    // program folder's place), left by an install cut off: this user's folder
    // goes (with `remove`; else it is only looked at) where the removal
    // removes it whole. One that holds a file seen nowhere else is named and
    // kept, and stops the install. Anything else there is not a folder this
    // user's install made: it is named and left where the install `needs` the
    // name (a new folder's), and not looked at where it does not.
    int lookAtStage(bool needs, bool remove);

    // Whether the folder a new folder's install fills, left beside the
    // program folder's place, is whole (judgeStage): such a folder is
    // finished by the next run, not taken apart. One whole but for a file
    // whose earlier version changed since is refused, with what to do. 0, or
    // 1 when it could not be read or is refused, a message having said why.
    int wholeStage(bool* whole);

    // A new folder's list at the program folder's top, come in with the
    // folder when an install was cut off just after giving it its name (or an
    // update's, once a left copy's files were in, or the record of the series
    // an update began, recordSeries): this user's file that reads as a whole
    // list is kept, in topList_, for the plan (a series of runs under way)
    // until dropTopList; anything else there is named and left.
    int lookAtTopList();

    // Marks as ended and removes the list at the folder's top, once the
    // update brought what the plan brings (the update's last sync of the
    // folder takes the removal to the disk). Where it
    // was marked but cannot go, says so and goes on: what the folder saves
    // from then on is the workshop's own. 0; or, where it could neither be
    // marked nor removed (its series goes on), the removal's error, for the
    // run to end with notEndedText.
    int dropTopList();

    // Removes the trial folder a check cut off left in the program folder:
    // this user's folder, holding nothing but what a trial makes. Anything
    // else at its name is named and left, by the install and by the check
    // alike.
    int dropLeftTrial();

    // ---- The update of an existing program folder (update.cpp).

    // The new program files, copied beside the older ones under temporary
    // names in the folder `into`.
    Failure copyPrograms(int into);

    // Removes what an update prepared and did not use: the copy, the
    // program files' temporary copies, and the record of the series of runs
    // it began (recordSeries), which it ends unbegun. What cannot be removed
    // is noted in the run's story, for the message that says how the folder
    // is.
    void dropPrepared();

    // Records, before the update tries its disk or copies anything into the
    // copy open on `copy`, that it begins a series of runs bringing the
    // earlier version's files `earlier`: their list at the folder's top
    // (writeSeriesList), kept in topList_ until dropTopList ends the series,
    // or dropPrepared takes it back. A run cut off from then on leaves the
    // next one looking at the earlier version's files whatever the folder
    // holds by then: what the first would have brought, though the earlier
    // program saved an archive in the folder meanwhile. On a disk that takes
    // no move that never replaces, the list stays in the copy, where the next
    // run reads it (lookAtLeftCopies), and the trial that follows refuses the
    // update. Nothing, or what kept the list from being made (nothing of it
    // left then), as writeSeriesList tells it.
    Problem recordSeries(int copy, const std::vector<Entry>& earlier);

    // Removes the copy (dropCopy), noting in the run's story what is left of it.
    void dropCopyNoting();

    // Removes the copy, as far as the removal lets it: its list first, so
    // that a copy that lost some of its files while it was removed is never
    // taken for whole by the next run. A list that cannot be removed keeps the
    // copy (`listLeft`, when given, says so). What stands at the copy's name
    // that is no folder is not the copy, which is gone: it is someone else's,
    // and stays, unsaid.
    Removal::Kept dropCopy(bool* listLeft = nullptr);

    // An existing program folder: the program files replaced, the shipped ones
    // added, and, when it is new to the workshop, the earlier archives copied in
    // with them, whole or not at all. Everything is prepared first; then it
    // goes in, the older program files swapped out; a move that fails takes
    // back the ones before it.
    int update();

    // A move in that failed: the moves before it are taken back, and what was
    // prepared goes; the folder is as it was. What cannot be taken back is
    // said as it is: the files of the copy already in the folder (the rest of
    // the copy, whole, stays for the next run to move in), the program files
    // already new.
    int giveUp(std::vector<Move>* moves, const std::string& text, const Problem& p);

    // Ends the move into the program folder of a whole copy (`name`) that a
    // run cut off left, never over a file of the folder's: one that holds its
    // list (`listed`), which agreed with it (`begun`: some of what it names
    // was moved in already), or an earlier version's, which its name said
    // whole.
    int completeCopy(const char* name, bool listed, bool begun);

    // What an install or a check cut off left in and beside an existing
    // folder, looked at before anything is changed (the install removes what
    // may go, the check only looks): a new folder's prepared folder and list,
    // a disk trial, the copies (into `copies`), the program files' temporary
    // copies. Then the plan for the earlier version's files, judged against
    // the folder with what the copies left in it hold (`held`, whose copies
    // stay open in `open`): the same for the check before the build and the
    // update, which then tell what stops them in one order
    // (refuseBeforeCopying).
    int planExisting(LeftCopies* copies, Holdings* held, std::vector<Fd>* open, EarlierPlan* plan);

    // ---- The check before the build: what an install would refuse, refused
    // before it, changing nothing (check_only.cpp).

    // Checking only, a folder not made yet (under the lock of the folder that
    // will hold it): what its install would refuse before it copies anything
    // is refused now, the earlier version's files and what stands at the
    // name the new folder is prepared under. Then whether its disk takes the
    // permissions the install gives the files it copies, tried at that name
    // (in a folder made for the trial and removed after it, or in the one an
    // install cut off left there); nothing else is changed.
    int checkFresh();

    // Checking only, an existing folder (under its lock): what the install
    // would refuse there before it copies anything is refused now, before the
    // build, not minutes after it; nothing is changed. Then whether its disk
    // takes the permissions an update gives the program files it copies, and
    // whether an update could move into it what it has to bring (what an
    // install cut off left to move in, the earlier version's archives, the
    // shipped files the folder lacks). The trial is made in a folder of its own, removed after it (one left by
    // a check cut off goes first).
    int checkDisk();

    // ---- The trial of the program folder's disk, and what stops an existing
    // folder's update before it copies anything (disk_trial.cpp).

    // What stops the update of an existing folder before it copies anything,
    // for the check before the build and the update alike, in one order: the
    // plan's causes that the user must first decide or repair (another
    // user's files, a file that cannot be read, what stands in the way, a
    // failed look); then the disk's trial (of the moves too, with `moves`:
    // what the user is asked to do leads to files moved in); then the plan's
    // other causes. 0 where nothing stops it, else 1, a message having said
    // why.
    int refuseBeforeCopying(const EarlierPlan& plan, const Holdings& held, bool moves);

    // Whether a file can be moved into the program folder on its disk (with
    // `moves`), and given its permissions: the trial made in a folder of its
    // own (kTrial), removed after it. 0, with the disk's answer in `error`
    // (0, kPermissionsRefused, or the error), or 1
    // where the trial could not be made, a message having said why.
    int trialOfTheDisk(bool moves, int* error);

    // ---- A new program folder (fresh_install.cpp).

    // A program folder not made yet: filled under a temporary name beside its
    // place, checked, and renamed into place once everything is in it.
    int fresh();

    // Puts in place the whole folder an install cut off prepared (wholeStage),
    // then updates it as an existing folder.
    int finishStage();

    // The filled folder `stage` to the program folder's name, never over
    // anything there.
    int moveStage(const std::string& stage);

    const InstallRequest& r_;
    const InstallTalk& talk_;
    Fd build_;
    Fd data_;
    Fd holder_;
    std::string holderPath_;
    std::string name_;
    Fd folder_;
    std::string aside_;        // the folder what the user sets aside goes into, once computed
    RunStory story_;           // what this run did, that its messages tell
    bool copyListed_ = false;  // the copy in the folder got its list (or came with one)
    bool hasProgram_ = false;  // the existing folder holds a program already
    // The lists of what an interrupted install brought, as this run found
    // them: a new folder's, come in with it at the folder's top, or the
    // record of the series an update began (kept until the end of the
    // update, the proof that a series of runs is under way), and a whole left
    // copy's; each with its file as it was seen.
    std::vector<Entry> topList_;
    struct stat topListSt_ {};
    bool topListed_ = false;
    std::vector<Entry> copyList_;
    struct stat copyListSt_ {};
    bool copyListRead_ = false;
    // The list a part copy holds at the list's writing name, whole and naming
    // earlier version's files: the record of a series of runs begun on a disk
    // that takes no move (recordSeries), or a copy's list cut off before it
    // took its name. The series goes on.
    std::vector<Entry> partList_;
    struct stat partListSt_ {};
    bool partListed_ = false;
    bool seriesRecorded_ = false;  // this run recorded the series at the folder's top (recordSeries)
    Removal removal_;
    std::vector<Entry> programs_;
    std::vector<Entry> shipped_;
    struct stat placed_ {};  // the program folder, as the check found it or the install made it
};

}  // namespace kv::install
