#pragma once
// A save of a record that did not end (a kill, a power cut) and that the record
// files took back from its journal when the archive was next opened: who is
// told, and what the user reads of it. Nothing here reads or writes a file.
#include <QString>
#include <functional>

namespace kv {

// The save taken back: the archive, by its path, and the record it wrote.
struct UndoneSave {
    QString path;
    qint64 record = 0;  // its position (from 1)
    // A new record added at the end: taken back, it is no longer in the archive.
    // Else a stored record written over: it holds again what it held before.
    bool appended = false;
};

// Told of every save the record files take back from a journal found at an
// archive's open. The user interface sets it once, to say so (undoneSaveText).
void setUndoneSaveListener(std::function<void(const UndoneSave&)> listener);
// Tells the listener, when one is set.
void tellUndoneSave(const UndoneSave& save);

// The notice of such a save: which record of which archive was being saved,
// that its save did not end and was taken back, and what the user finds and
// does now (the change typed is not in the archive: it is to be typed again).
QString undoneSaveText(const UndoneSave& save);

}  // namespace kv
