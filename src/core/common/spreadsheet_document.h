#pragma once
// The spreadsheet file of the export dialogs: an HTML document with the Office
// spreadsheet namespaces that spreadsheet programs open as a worksheet, written
// as one line in Windows-1252 under a fixed ".xls" name.
//
// Every text that goes into the document (worksheet name, headers, cells) is
// escaped here, so a value holding "<" or "&" reaches the worksheet as typed and
// cannot break the document.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

struct SpreadsheetColumn {
    QString header;  // header text in the file
    int width = 0;   // column width in the file
    // Data cells aligned right (amounts) rather than left; headers are always left.
    bool alignRight = false;
};

// Escapes & < > " for HTML text and attribute values; control characters (line
// breaks included) become blanks, so the document stays one line.
QString htmlEscape(const QString& text);

// True for a cell that a spreadsheet may read as a number without changing what
// it shows: an optional minus, digits with no leading zero (a lone 0 apart), an
// optional decimal comma with digits, 11 characters at most.
bool spreadsheetNumber(const QString& cell);

// The whole document. Each row holds one cell per column (missing cells are
// empty); cells are trimmed before they are written. Every cell but the empty
// ones and the plain numbers (spreadsheetNumber) is marked as text in a way both
// Excel and LibreOffice honour, so "01234" stays "01234" and "12/03/2026" stays
// as written.
QString spreadsheetHtml(const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                        const std::vector<QStringList>& rows);
// The document in Windows-1252 (a character the code page lacks becomes '?').
QByteArray spreadsheetDocument(const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                               const std::vector<QStringList>& rows);

// Writes the document to `path` as a whole (QSaveFile): on failure the previous
// file is left intact and false is returned.
bool writeSpreadsheet(const QString& path, const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                      const std::vector<QStringList>& rows, QString* error = nullptr);

}  // namespace kv
