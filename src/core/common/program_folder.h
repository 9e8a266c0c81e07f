#pragma once
#include <QString>

namespace kv {

// The program's folder: where the executable lies, and with it every archive,
// setting and export. Tests point it at a temporary folder.
class ProgramFolder {
public:
    // The folder with its trailing '/'.
    static QString path();
    // path() + name.
    static QString file(const QString& name) { return path() + name; }
    static void set(const QString& folder);
};

}  // namespace kv
