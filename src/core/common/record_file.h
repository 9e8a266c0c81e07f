#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

namespace kv {

// A file of fixed-size records with no header. Record k (1-based) starts at byte
// (k - 1) x size. The file is created empty only when it does not exist; a file
// that exists but cannot be opened is never recreated or truncated.
//
// A file whose size is not a multiple of the record size is damaged: its count is
// size div record size, an append writes at count x size, and scans report the
// partial tail.
//
// Every write goes first to a journal beside the file ("<file>.jrn": the position,
// the length, a checksum and the bytes), put on the disk before the file itself is
// touched and removed after. A journal left behind by a kill or a power cut is
// written over the file when it is next opened, or dropped when it was cut short
// itself, so a record is never left half old and half new and an append is never
// left half done. The file's own format does not change.
class RecordFile {
public:
    RecordFile(const QString& path, int recordSize);
    ~RecordFile();

    // Opens for reading and writing, creating the file when it does not exist; a
    // journal left behind is applied first (a failure to apply it fails the open).
    bool open();
    // Opens for reading only; a missing file is an error. A journal left behind is
    // applied first when the file can be written.
    bool openReadOnly();
    void close();
    bool isOpen() const { return file_.isOpen(); }

    int recordSize() const { return recordSize_; }
    const QString& path() const { return path_; }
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

    QString errorString() const { return error_; }

    // The journal beside an archive: "<archive>.jrn".
    static QString journalPathOf(const QString& path);

private:
    bool fail(const QString& what);
    bool writeJournal(qint64 position, const QByteArray& record);
    bool recoverJournal(QFile& archive);
    // Writes bytes into the archive and puts them on the disk.
    enum class Put { Done, TakenBack, Failed };
    Put putBytes(QFile& archive, qint64 position, const QByteArray& bytes);

    QString path_;
    int recordSize_;
    QFile file_;
    QString error_;
};

}  // namespace kv
