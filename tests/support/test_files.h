#pragma once
// Files the tests write as fixtures and read back: whole files, archives of
// records, exported spreadsheets (HTML tables) and PDF files through the
// poppler command-line tools.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <functional>
#include <QStringList>
#include <sys/types.h>
#include <vector>

#include "common/record_file.h"
#include "common/record_layout.h"
#include "ui/reports/page_model.h"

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

// What a child process (`pid`) writes on the pipe end `fd` until it closes it,
// which the pipe then is. A child that writes nothing for kvtest::kHangSeconds, long
// after any step of a test has ended, is killed and its reading stops there:
// the test then fails on what it lacks, and never hangs.
QByteArray readChildPipe(int fd, pid_t pid);

// What `make` returns, made by the user `user` (with that user's group alone)
// in a child process of its own: how another user's run of the program sees
// and says a thing. Needs root; a child that cannot become that user answers
// nothing.
QByteArray madeAs(uid_t user, const std::function<QByteArray()>& make);

// Runs `line` with /bin/sh, from "/", as the user `user` types it: true when
// it ended with status 0; its group is `group`, or the number `user` has
// where none is given. Needs root.
bool typedAs(uid_t user, const QString& line, gid_t group = gid_t(-1));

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
    // Whether `fd` is open on an archive's journal ("<archive>.jrn"), which a
    // write makes and writes through the same calls as the archive.
    static bool onJournal(int fd);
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

// A word of a PDF file where pdftotext -bbox finds it: its page (0 the first)
// and the box of its glyphs, in millimetres from the paper's top-left corner.
// The box's ends are where the first glyph starts and the last one's advance
// ends, as the file places them.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& path);

// Paints `pages` as a printer of `dpi` dots per inch receives them (the
// printing path, QPrinter), into the PDF file `path`.
::testing::AssertionResult printAsPdf(const kv::PageModel& pages, const QString& path, int dpi);

// Whether each word of the PDF file written from `pages` prints inside the line
// of the page model that holds it (the text on its page whose box holds the
// word's start and its height's middle): from the line's left end to its right
// end, or to the right end of the parts that continue the line, within
// `tolerance` millimetres. A word that no line holds fails too.
::testing::AssertionResult wordsInTheirLines(const kv::PageModel& pages, const QString& path, double tolerance = 0.01);

}  // namespace kvtest
