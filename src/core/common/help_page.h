#pragma once
// The help pages. Each page is one UTF-8 text file in the program's resources,
// kept in the folder of the code that shows it: src/<folder>/help/<page>.txt,
// listed in that folder's .qrc under the prefix "/help/<folder>" (for a core
// folder, src/core/<folder>/help/<page>.txt). A page is named by folder and
// file: "registries/clienti" is ":/help/registries/clienti.txt".
//
// A file holds one paragraph per line. Blank lines between paragraphs, blanks
// around a line and the line ends (LF or CR LF) are only there for whoever edits
// the file: they are not part of the text.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

// The paragraphs of a help page. A page the resources lack has none (and a
// warning names it).
QStringList helpParagraphs(const QString& page);

// The text of a help page as the help viewer takes it: the paragraphs joined by
// an empty line (CR LF CR LF), nothing before the first or after the last.
QString helpPageText(const QString& page);
QString helpText(const QStringList& paragraphs);

// The paragraphs of a page file's contents (UTF-8; a byte-order mark is skipped).
QStringList helpParagraphsOf(const QByteArray& utf8);

}  // namespace kv
