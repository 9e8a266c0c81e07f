#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace kv {

// Replaces a whole file atomically (QSaveFile): every byte is written and checked,
// and the new file is put on the disk, before it takes the old one's place. A
// failure (a full disk, a sync the system refuses) leaves the previous file
// intact, removes the new one, and `error` says why (the system's text, for the
// program's own use: the user is told with saveFailedText). Once the new file has
// taken the old one's place, the folder's list of names goes on the disk too, so
// that the change lasts across a power cut. A refusal there cannot undo the
// save: the file holds the new content, which is what the caller goes on with,
// so the save is done (true); the unconfirmed-save listener is told, so that the
// user learns that a power cut could still take the change back. A file system
// that cannot sync at all is taken as it is (see syncThrough in disk_sync.h).
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes every byte of `bytes` to `fd` through `write` (the system's own, or a
// seam's), by the one whole-write loop (install::writeAll): a write the system
// cuts short goes on with the rest, so that the write that finds no room says
// why; one a signal interrupts is asked again; a write that takes nothing, with
// no reason, fails at once, as asked again it could take nothing for ever. On
// failure `why` holds the reason (the system's text, or "nothing written") and
// `error` its number (0 when the system gave none).
bool writeEvery(const std::function<ssize_t(int, const void*, size_t)>& write, int fd, const QByteArray& bytes,
                QString* why, int* error);

// Makes a write that would take a file past the system's limit on file sizes
// (ulimit -f) fail with the system's reason (EFBIG), as a full disk does, where
// the system would otherwise end the program (SIGXFSZ) with the write half done
// and nothing said. The program calls it once, at its start.
void failWritesPastTheFileSizeLimit();

// Told of every save whose new file took the old one's place but whose folder the
// system did not put on the disk, with the file's path. The user interface sets
// it once, to say so (unconfirmedSaveText).
void setUnconfirmedSaveListener(std::function<void(const QString& path)> listener);
// Tells the listener of a save of `path` that is done but that the system did not
// confirm will outlast a power cut: the record files tell it of a record written
// whose journal's removal the system did not put on the disk.
void tellUnconfirmedSave(const QString& path);
// The notice of such a save: the new content is in the file by its full path,
// but the system did not confirm that it will outlast a power cut, so the save
// is best made again.
QString unconfirmedSaveText(const QString& path);

// The system's reason (errno) of the last save of `path` that failed: of a
// whole-file save of it, or of an open or a record written in a record file of
// that path (its own write or its journal's); 0 when that save succeeded, when
// its failure came with no reason, or when no save of it was made. The message
// of a failed save tells a cause by it, never by the system's words.
int lastSaveError(const QString& path);
// Kept by the saves themselves.
void setLastSaveError(const QString& path, int error);

// The cause of a save that the system refused because a file would have grown
// past the size this user may write (EFBIG): the limit in force (ulimit -f), in
// the run command's words ("un file ha superato la dimensione massima che questo
// utente può scrivere (...)"), and what to do: start the program again from a new
// terminal, since the shell that set the limit often cannot lift it, or ask the
// administrator where the limit is set for every terminal. Starts in lower case.
QString fileSizeLimitText();
// The same as a sentence of its own ("Un file ha superato ...").
QString fileSizeLimitSentence();

// The message of a whole-file save that failed: `lead` says, in the command's
// own words, what was not saved; the message goes on with the file, by its full
// path, and the likely causes (the file open in another program, a folder that
// does not allow writing, a full disk). When the save failed because a file
// would have grown past the size limit (lastSaveError is EFBIG), that is the
// cause it names, with how to lift it (fileSizeLimitText). No system text
// reaches the user.
QString saveFailedText(const QString& lead, const QString& path);
// The same with the usual lead, "Attenzione: non è stato possibile salvare
// <what> nel file "<name>".".
QString notSavedText(const QString& what, const QString& path);

// How a test makes a save fail: as in a folder that does not allow writing (the
// file cannot be created), on a full disk (its bytes cannot be written) or under
// a limit on file sizes (every write of the new file is refused with EFBIG); or
// how the sync of the new file, once written, or of its folder, once the new
// file is in place, answers: refused (EIO), refused by a file system turned
// read-only since (EROFS), or not supported by the file system (EINVAL), which
// is no failure.
enum class SaveFault {
    None,
    ReadOnlyFolder,
    DiskFull,
    SyncFails,
    SyncReadOnly,
    SyncUnsupported,
    FolderSyncFails,
    FolderSyncReadOnly,
    FolderSyncUnsupported,
    FileSizeLimit
};
// Tests make chosen writes fail: the hook sees each path and says how its write
// fails.
void setSaveFileFault(std::function<SaveFault(const QString& path)> fault);
// The same where the hook returns false for a write that fails as on a full disk.
void setSaveFileFault(std::function<bool(const QString& path)> allow);
// Removes the hook.
void setSaveFileFault(std::nullptr_t);
// Tests put their own write() in place of the system's for the bytes of the new
// file of a whole-file save (one that takes nothing, say); nullptr gives the
// system's back.
void setSaveFileWrite(std::function<ssize_t(int fd, const void* data, size_t size)> write);

}  // namespace kv
