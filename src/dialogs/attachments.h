#pragma once
#include <QString>

namespace kv {

// The folder of attached files, "Documenti_Allegati" under the program folder.
// A card keeps only the bare names of its attachments; every file is opened and
// copied inside this folder alone.
namespace Allegati {

// The folder with its trailing '/'.
QString folder();
// True for a bare file name: not empty, no path separator ('/' or '\'), no "..".
bool isBareName(const QString& name);
// folder() + name for a bare name, else an empty text.
QString path(const QString& name);
// True when a file of that bare name lies in the folder.
bool exists(const QString& name);
// True when `source` is the very file that the bare name refers to in the folder.
bool isSameFile(const QString& source, const QString& name);
// Copies `source` into the folder under the bare `name`, replacing a file of that
// name; the folder is created, with its missing parents, when it does not exist.
// A file already lying there as `source` itself is left untouched. On failure the
// file of that name in the folder (if any) is left as it was.
bool copyInto(const QString& source, const QString& name, QString* error = nullptr);

}  // namespace Allegati
}  // namespace kv
