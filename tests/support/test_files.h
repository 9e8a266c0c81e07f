#pragma once
// Files the tests write as fixtures and read back: whole files, archives of
// records, exported spreadsheets (HTML tables) and PDF files through the
// poppler command-line tools.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/record_file.h"
#include "common/record_layout.h"

namespace kvtest {

// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Writes `bytes` as the whole file, or appends them to it (a damaged tail, a
// record the program did not write). A failure is fatal to the test: call them
// inside ASSERT_NO_FATAL_FAILURE where the test must stop.
void writeFile(const QString& path, const QByteArray& bytes);
void appendToFile(const QString& path, const QByteArray& bytes);

// Writes an archive of these records, in this order.
void writeArchive(const QString& path, const std::vector<QByteArray>& records);
void writeArchive(const QString& path, const std::vector<kv::Record>& records);

// Other system calls for the record files' archives (kv::RecordFileCalls) while
// it lives; the system's own come back after.
class ArchiveCalls {
public:
    ArchiveCalls() = default;
    ~ArchiveCalls();
    ArchiveCalls(const ArchiveCalls&) = delete;
    ArchiveCalls& operator=(const ArchiveCalls&) = delete;

    kv::RecordFileCalls& calls() { return kv::RecordFileCalls::current(); }
    // The archive's size cannot be read (EIO), as on a failing network share.
    void failSize();
};

// An exported ".xls" file read as the HTML it is: the text (Windows-1252) and
// the cells of its tables, row by row.
struct ExportedTable {
    QString raw;
    std::vector<QStringList> rows;
};
ExportedTable readExportedTable(const QString& path);

// The standard output of a command-line tool; a tool that does not finish in
// 30 seconds fails the test and gives an empty text.
QString toolOutput(const QString& program, const QStringList& args);

// The text of a PDF file as pdftotext reads it (`options` such as "-layout" or
// "-f 4" go before the file), with the f-ligatures the fonts may use written as
// their letters.
QString pdfText(const QString& path, const QStringList& options = {});

// What pdfinfo says of a PDF file (title, subject, pages, page size).
QString pdfInfo(const QString& path);

}  // namespace kvtest
