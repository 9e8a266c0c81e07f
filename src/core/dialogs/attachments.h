#pragma once
#include <QString>

namespace kv {

// The folder of attached files, "Documenti_Allegati" under the program folder.
// A card keeps only the bare names of its attachments; every file is opened and
// copied inside this folder alone.
namespace Allegati {

// A card keeps each attachment's name in a field of 250 Windows-1252 characters.
constexpr int kNameCapacity = 250;

// The folder with its trailing '/'.
QString folder();
// The name under which a file named `fileName` is copied, so that the name the
// card stores is the name on the disk: blanks at either end removed, characters
// that Windows-1252 cannot hold each written as '_', and a name longer than the
// field cut to it (the extension, when short, is kept).
QString storableName(const QString& fileName);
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
