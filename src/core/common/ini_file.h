#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv {

// A Windows INI file in Windows-1252 with private-profile semantics: section and
// key names compared without regard to case, keys may hold blanks, values taken
// as they stand (blanks around them removed, one pair of enclosing quotes
// dropped). A file that starts with a byte-order mark (an editor saved it as
// UTF-8 or UTF-16) is read in that encoding. Every call reads the file afresh; a
// write rewrites the whole file atomically, in the encoding it was read in, and
// keeps every other line as it was.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }

    // The value, or `def` when the file, the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Writes one value; control characters are removed from it. Returns false
    // (and leaves the file as it was) when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);

    QString errorString() const { return error_; }

private:
    QString path_;
    mutable QString error_;
};

}  // namespace kv
