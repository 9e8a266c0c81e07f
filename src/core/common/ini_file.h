#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

// A Windows INI file in Windows-1252 with private-profile semantics: section and
// key names compared without regard to case, keys may hold blanks, values taken
// as they stand (blanks around them removed, one pair of enclosing quotes
// dropped). A file that starts with a byte-order mark (an editor saved it as
// UTF-8 or UTF-16) is read in that encoding; one without a mark whose bytes beyond
// ASCII are all valid UTF-8 is read as UTF-8; any other is Windows-1252. Every call
// reads the file afresh; a write rewrites the whole file atomically, in the
// encoding it was read in (with a mark only if it had one), and keeps every other
// line as it was. A file that does not exist yet is written in Windows-1252.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }

    // The value, or `def` when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Writes one value; control characters are removed from it. Returns false
    // (and leaves the file as it was) when the file cannot be written, or when the
    // value holds a character that the file's encoding cannot (a Windows-1252
    // file and a character outside it), which is never stored as another one.
    bool writeString(const QString& section, const QString& key, const QString& value);

    QString errorString() const { return error_; }

private:
    QString path_;
    mutable QString error_;
};

}  // namespace kv
