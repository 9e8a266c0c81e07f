#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

// The sections and keys of one INI file as they stood when it was read.
class IniValues {
public:
    // The value (blanks around it removed, one pair of enclosing quotes dropped),
    // or `def` when the section or the key is missing.
    QString value(const QString& section, const QString& key, const QString& def = QString()) const;

private:
    friend class IniFile;
    QStringList lines_;
};

// A Windows INI file in Windows-1252 with private-profile semantics: section and
// key names compared without regard to case, keys may hold blanks, values taken
// as they stand (blanks around them removed, one pair of enclosing quotes
// dropped). A file that starts with a byte-order mark (an editor saved it as
// UTF-8 or UTF-16) is read in that encoding; one without a mark whose bytes beyond
// ASCII are all valid UTF-8 is read as UTF-8; any other is Windows-1252. Every call
// reads the file afresh; a write rewrites the whole file atomically, in the
// encoding it was read in (with a mark only if it had one), and keeps every other
// line as it was. A file that does not exist yet is written in Windows-1252.
//
// Only "no such file" is a missing file, which reads as one without keys. A file
// the system cannot read or tell about (an I/O error, no permission, a folder,
// a link to nothing, a loop of links) is no empty file: reading it gives no values
// at all, so that no caller takes its defaults for what the file holds, and
// nothing is written over it.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }

    // The whole file at once, or nothing (errorString() says why) when it cannot
    // be read. A missing file gives no keys.
    std::optional<IniValues> read() const;
    // One value: as read(), then IniValues::value.
    std::optional<QString> readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // Writes one value; control characters are removed from it. Returns false
    // (and leaves the file as it was) when the file cannot be read or written, or
    // when the value holds a character that the file's encoding cannot (a
    // Windows-1252 file and a character outside it), which is never stored as
    // another one.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Writes several keys of one section in one replacement of the file: every key
    // is written, or the file is left exactly as it was.
    bool writeStrings(const QString& section, const QList<QPair<QString, QString>>& values);

    QString errorString() const { return error_; }

private:
    QString path_;
    mutable QString error_;
};

// The message of a settings file that could not be read: `lead` says, in the
// caller's own words, what could not be read; the message goes on with the file,
// by its full path, the likely causes and that the file was not changed. No
// system text reaches the user.
QString readFailedText(const QString& lead, const QString& path);
// The same with the usual lead, "Attenzione: non è stato possibile leggere <what>
// dal file "<name>".".
QString notReadText(const QString& what, const QString& path);

// The message of settings that could not be saved in the file at `path`, in the
// caller's words (`what`, as for notSavedText): when the last write of the file
// stopped because the file could not be read first, the causes of a file that
// cannot be read and that it was not changed; otherwise those of a file that
// cannot be written (notSavedText).
QString settingsNotSavedText(const QString& what, const QString& path);

// Tests make the existence check of chosen INI files fail: the hook sees each path
// and gives the system error its check then meets (EIO, EACCES, ELOOP, ...), or 0
// for none.
void setIniReadFault(std::function<int(const QString& path)> fault);
void setIniReadFault(std::nullptr_t);

}  // namespace kv
