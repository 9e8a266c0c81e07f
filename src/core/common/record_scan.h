#pragma once
// Reading a whole archive for a list, a search or an export. A record that
// cannot be read (a failing read, or the partial record a damaged file ends
// with) stops the scan and is named by its position, so that no caller presents
// a partial result as complete. A file that ends with a partial record is
// refused from its size, before any record is read.
#include <QString>
#include <functional>

#include "common/record_layout.h"

namespace kv {

struct ScanOutcome {
    enum class Status {
        Complete,    // every record was read
        OpenFailed,  // the archive could not be opened or created, or its size read
        Incomplete,  // record `failedAt` could not be read; the records before it were
    };
    Status status = Status::Complete;
    qint64 failedAt = 0;  // 1-based position of the first record not read
    // Incomplete because the file ends with a partial record (record `failedAt`),
    // not because a read failed.
    bool partialRecord = false;
    qint64 read = 0;  // records read and visited
    QString error;    // technical detail, for tests
    QString path;     // the archive read

    bool complete() const { return status == Status::Complete; }
};

// Opens the archive (creating it empty when it does not exist), calls
// visit(position, record) for every record in file order and closes it. `visit`
// returns false to stop early (the outcome is still Complete). A file whose size
// is not a whole number of records visits nothing: its partial last record is the
// first not read.
ScanOutcome scanArchive(const QString& path, const RecordLayout& layout,
                        const std::function<bool(qint64 position, const Record& record)>& visit);

// Reads one record by its position (a pick from a list). False when the archive
// cannot be opened or the record read.
bool readArchiveRecord(const QString& path, const RecordLayout& layout, qint64 position, Record& out);

// "dell'archivio" followed by the archive's file name in quotes when `path` is
// given: how the warnings name the archive a record belongs to.
QString ofArchive(const QString& path);

// The warning for an archive that ends with a partial record: its file name, the
// position of that record, which cannot be read, and of the whole records before
// it (`wholeRecords`, which may be none).
QString damagedArchiveText(const QString& path, qint64 wholeRecords);

// What to do about an archive that ends with a partial record: the next record
// stored takes its place, so `newRecord` ("una nuova fattura") is to be inserted
// before trying again.
QString partialRecordAdvice(const QString& newRecord);

// The warning for a list, total or export that was refused because `outcome`
// stopped before the end of its archive: when the file ends with a partial
// record, that its last record is incomplete, in the words of the card forms
// (see damagedArchiveText), then `consequence` and what to do
// (partialRecordAdvice with `newRecord`); otherwise the record that could not
// be read (see unreadableRecordText), then `consequence`. `consequence` starts a
// paragraph of its own.
QString scanStoppedText(const ScanOutcome& outcome, const QString& consequence,
                        const QString& newRecord = QStringLiteral("una nuova scheda"));

// The paragraph naming the journal that kept the archive at `path` from being
// used, when it was its journal (see RecordFile::blockingJournal); empty otherwise.
QString blockingJournalText(const QString& path);

// The warning for an unreadable record of the archive at `path` (named by its
// file name when given), followed by a paragraph saying what the result leaves
// out (e.g. "L'elenco non comprende questa scheda...").
QString unreadableRecordText(qint64 position, const QString& consequence, const QString& path = QString());

}  // namespace kv
