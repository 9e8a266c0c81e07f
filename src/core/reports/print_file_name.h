#pragma once
// The name under which a print to a file is offered: what the print holds, made
// a plain file name. It only makes a text; it never looks at a disk.
#include <QString>

namespace kv {

// `name` ("Cliente 12 Rossi Mario", "Riepilogo clienti") as a file name of the
// program folder, with ".pdf" after it: a path separator and the other
// characters a disk may refuse in a name (\ : * ? " < > |) become '-', control
// characters and runs of blanks one blank, blanks and dots at either end go (no
// hidden file, never "." or ".."), and a name longer than a disk takes is cut.
// "Stampa.pdf" where nothing is left.
QString printFileName(const QString& name);

// What a print of one document holds, in words, for printFileName: its kind,
// then "n. NUMBER" and "del DATE" where the form has them, then `side` where
// the document prints on two ("fronte", "retro"): "DDT n. 12 del 17/12/2026
// retro". Each part trimmed; an empty part is left out with its words.
QString documentPrintName(const QString& kind, const QString& number, const QString& date,
                          const QString& side = QString());

}  // namespace kv
