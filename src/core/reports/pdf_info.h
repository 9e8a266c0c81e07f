#pragma once
// The document information of a PDF file (title, subject, author, ...), set by an
// incremental update appended to the file: the bytes already written stay as
// they are, and a new information dictionary and cross-reference section follow
// them, as every PDF reader expects.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <utility>

namespace kv {

// `entries` are (key, value) pairs such as ("Title", "Scheda informativa").
// Returns the updated file, or an empty array when `pdf` has no classic
// cross-reference table and trailer to build on.
QByteArray pdfWithDocumentInfo(const QByteArray& pdf, const QVector<std::pair<QByteArray, QString>>& entries);

// A PDF text string: UTF-16BE with its byte-order mark, written in hexadecimal.
QByteArray pdfTextString(const QString& text);

}  // namespace kv
