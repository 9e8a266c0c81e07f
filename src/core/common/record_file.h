#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace kv {

// The system calls a record file makes. On the archive's open handle: the size
// (fstat), reading records and the bytes a write covers (pread), the position of
// a write (lseek), the write itself, putting it on the disk (fsync) and cutting
// the file back (ftruncate). The journal made for a write is written, synced and
// let go through the same write, fsync and close on its own handle, as the
// folder's list of names is synced through fsync; a journal found is read through
// the same fstat and pread. By name, on the archive and its journal: whether and
// what it is (stat, lstat), opening or creating the archive, opening a journal
// found to read it, making a new journal and opening the folder to sync it
// (open), and removing the journal (unlink). Every handle opened is let go
// through close, once.
// They are the system's own; tests put one in place that fails (sets errno and
// returns -1), as a failing disk or network share would. A close that fails lets
// its descriptor go all the same, as Linux does.
struct RecordFileCalls {
    std::function<int(int fd, struct ::stat* st)> fstat;
    std::function<int(const char* path, struct ::stat* st)> stat;
    // Asks about the name itself, a link not followed (the journal's name).
    std::function<int(const char* path, struct ::stat* st)> lstat;
    // `mode` is that of a file it makes (O_CREAT), as the system's open() takes it.
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<int(const char* path)> unlink;
    std::function<off_t(int fd, off_t offset, int whence)> lseek;
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<ssize_t(int fd, void* buffer, size_t size, off_t offset)> pread;
    std::function<int(int fd)> close;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, off_t size)> ftruncate;

    static RecordFileCalls system();
    // The calls in use.
    static RecordFileCalls& current();
};

// A file of fixed-size records with no header. Record k (1-based) starts at byte
// (k - 1) x size. The file is created empty only when it does not exist ("no such
// file"); a file that exists but cannot be opened, or that the system cannot say
// exists (an I/O error), is never recreated or truncated, and its journal is
// neither removed nor rolled back on such an error.
//
// A file whose size is not a multiple of the record size is damaged: its count is
// size div record size, an append writes at count x size, and scans report the
// partial tail. A file whose size cannot be read has no count: counting, reading,
// writing and scanning fail, and nothing is written.
//
// Before a write touches the file, the bytes it is about to cover and the file's
// size go to a journal beside it ("<file>.jrn"), put on the disk first, with the
// folder that names it; the journal is removed once the write is on the disk, and
// the write is done once that removal is on the disk too. A sync the system
// refuses (other than "not supported") fails the write. A write that fails is
// taken back at once from the journal. A journal found when the file is opened stands
// for a write that was cut off (a kill, a power cut) or could not be taken back:
// the file gets its old bytes and size back from it, so it is always as it was
// before a write that did not end in success, and a record is never left half old
// and half new; the undone-save listener is told which record (undone_save.h). No byte of the file is ever written while its journal is not on
// the disk: a write whose journal was removed but whose removal the system did
// not confirm is done (the file holds the new record, on the disk), and the
// unconfirmed-save listener is told, since a power cut could still bring the
// journal back and with it the old record. A journal cut short itself is dropped: the file was not touched
// yet. A journal in the earlier format, which held the new bytes of its write, is
// written over the file as it always was. The file's own format does not change.
// A whole journal is rolled back only onto the file it was made for: its header
// is one a write on this file makes, and the file's size one its write could
// have left (from the old size up to the write's end); any other whole journal
// is kept, with the file, and keeps the file from being used (NotThisArchive).
//
// Only a journal of this program is rolled back or removed: a file of the
// program's user that is a whole journal, or one cut short (empty, holding
// nothing but zeros, as a power cut may leave a journal not yet on the disk, or
// the start of a journal of this archive, its header's fields as a write makes
// them), no longer than a journal of this archive ever is: its header and one
// record. Nothing longer is read. Any other file there is left as it is and
// keeps the archive from being used; so does a folder, and so does a whole
// journal of another user, which holds the old bytes of a write cut off. A
// link, a pipe or another special file standing for the journal of an archive
// that does not exist yet is removed: nothing was ever written through it.
// What stands in the place of an archive's journal and keeps the archive from
// being used.
enum class JournalBlock {
    None,
    CannotAsk,     // the system cannot say whether it is there
    Unreadable,    // a file of the program's user that cannot be opened or read
    NotRemovable,  // a file that cannot be removed
    Link,          // a link, which is never followed
    Folder,
    NotAFile,  // a pipe, a device, a socket
    Appeared,  // a file that appeared while the journal was being made
    Foreign,   // a file that is no journal of this program (nor a part of one)
    // A whole journal of this program written by another user (the program run
    // under sudo, say): it holds the old bytes of a write cut off, and only a
    // run as that user, or the file given back to this one, can put them back.
    OtherUsersJournal,
    // A file of another user that cannot be read: it may be such a journal.
    OtherUsersUnreadable,
    // A whole journal of this program that the archive beside it was not left
    // by: its header is not one a write on this archive makes (another record
    // size, a position inside a record), or the archive's size is not one its
    // write could have left (a copy put back in the archive's place). Rolled
    // back, it would cut the archive or mix its records; both files stay as they
    // are. It holds what puts back the archive it was made for.
    NotThisArchive,
};

// What became of an archive that its journal's place kept from being used.
enum class BlockedArchive {
    AsItWas,     // it was there, and was not touched
    NotCreated,  // it did not exist and was not created
    LeftEmpty,   // it did not exist: it was made, empty, and could not be removed again
};

// The name of the user numbered `uid`, or the number itself when the system
// knows no name for it.
QString accountName(uid_t uid);

class RecordFile {
public:
    RecordFile(const QString& path, int recordSize);
    ~RecordFile();
    // One object holds its handle and lets it go once.
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing, creating the file when it does not exist; a
    // journal left behind is rolled back first (a failure to do so fails the open).
    // A file is created only when no file of that name is there (an exclusive
    // create), and only then is a journal left without its file removed. A file
    // so created that a write or append then fails to write, and that is still
    // empty, is removed again (the object is closed): no save leaves an empty
    // archive that it said it did not write. A file that was there before is never
    // removed, nor one that took the created file's name in the meantime.
    bool open();
    // Lets the archive's handle go, through the calls in use, once. A file
    // system may report there what it could not put on the disk of the writes
    // made through the handle (a network share does). Every record written was
    // synced, and its journal removed, before its write was reported done: it
    // cannot be taken back any more, and the archive holds it. So a close
    // refused after a write tells the unconfirmed-save listener, as a journal
    // whose removal was not confirmed does: the new records are in the file,
    // and the user is told to save again. A close that a signal cuts short
    // (EINTR) is no refusal: Linux has let the descriptor go all the same, so it
    // is never asked again (the number may already be another file's), and all
    // it could not finish is writing back what the sync already put on the
    // disk. A handle only read through has nothing to confirm.
    void close();
    bool isOpen() const { return fd_ >= 0; }

    int recordSize() const { return recordSize_; }
    const QString& path() const { return path_; }
    // The number of whole records, or -1 when the size cannot be read.
    qint64 count() const;
    // True when the size is not a multiple of the record size.
    bool damaged() const;

    bool read(qint64 k, QByteArray& out);
    bool write(qint64 k, const QByteArray& record);
    // Appends a record; returns its position, or 0 on failure.
    qint64 append(const QByteArray& record);

    // Reads records first..count in order, in large blocks, and calls visit(k, data)
    // for each; visit returns false to stop. Returns false on a read failure.
    bool scan(const std::function<bool(qint64 k, const char* data)>& visit, qint64 first = 1);

    // The system's reason (errno) of the last failure of an open, a write or an
    // append is the save's reason of the file's path (lastSaveError), which a
    // successful one clears.
    QString errorString() const { return error_; }

    // The journal beside an archive: "<archive>.jrn".
    static QString journalPathOf(const QString& path);
    // The journal that kept the archive at `path` from being used the last time
    // this program tried (it could not be asked for, was no file, could not be
    // read or removed); empty when the archive was not stopped by its journal.
    static QString blockingJournal(const QString& path);
    // What that journal is, or None.
    static JournalBlock blockingJournalKind(const QString& path);
    // The user that owns that journal (accountName).
    static QString blockingJournalOwner(const QString& path);
    // What became of the archive itself.
    static BlockedArchive blockedArchiveState(const QString& path);

private:
    // The size of the open file, or -1 (with the reason in error_).
    qint64 size() const;
    bool writeJournal(qint64 oldSize, qint64 position, const QByteArray& oldBytes);
    // Removes the journal and makes its removal last across a power cut; a journal
    // already gone is removed. On failure error_ names the journal and the reason;
    // `gone`, when given, says whether the journal's name was removed all the same
    // (only the folder's sync failed).
    bool removeJournal(bool* gone = nullptr);
    // A failure of the journal itself: error_ names it and the reason, and the
    // journal is kept as what stops the archive.
    bool journalFails(const QString& why, JournalBlock kind, uid_t owner);
    bool rollBackPending();
    bool writeRecord(qint64 k, const QByteArray& record);
    bool openFile();
    // Opens the archive by its name with `flags` (O_RDWR and more) as its
    // handle, asked again when a signal cuts the open short; false, with the
    // reason in errno, when the system refuses.
    bool openHandle(int flags);
    // After a write or append that failed: the archive this object created at
    // its open goes again while it is still empty, so that the save that wanted
    // it leaves no file behind.
    void dropArchiveNotWritten();
    // Removes what stands at the journal's place of an archive just created, when
    // it is this program's journal or a link or special file; anything else stops
    // the archive.
    bool dropJournalOfMissingArchive();
    // Rolls the archive open on `fd` back from a journal left behind, if any.
    bool recoverJournal(int fd);

    QString path_;
    int recordSize_;
    // The archive's handle, -1 when it is not open.
    int fd_ = -1;
    mutable QString error_;
    // The system's reason (errno) of the last failure of a write of the file or
    // of its journal, or 0 when the failure had none (see errorString).
    int errorNumber_ = 0;
    // A record was written through the handle since it was opened, and the
    // listener was told of one whose save the system did not confirm.
    bool written_ = false;
    bool toldUnconfirmed_ = false;
    // The open created the file (an exclusive create): it was not there before.
    bool created_ = false;
};

}  // namespace kv
