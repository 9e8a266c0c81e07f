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

}  // namespace kv
