#pragma once
#include <QByteArray>
#include <QString>

namespace kv {

// A fixed-width text field: one length byte followed by `capacity` bytes of
// Windows-1252 text. Values are trimmed of characters <= U+0020 at both ends and
// cut to the capacity; the bytes after the text are zeros.
QString trimBlanks(const QString& text);

// Writes the field at `dest` (1 + capacity bytes).
void encodeField(char* dest, int capacity, const QString& text);
// Reads the field at `src` (1 + capacity bytes). A length byte larger than the
// capacity is clamped to the capacity.
QString decodeField(const char* src, int capacity);

// The yes/no flag texts stored in records and shown in lists.
inline const QString& flagYes() {
    static const QString s = QString::fromUtf8("S\u00ec");
    return s;
}
inline const QString& flagNo() {
    static const QString s = QStringLiteral("No");
    return s;
}
inline QString flagText(bool on) { return on ? flagYes() : flagNo(); }
inline bool flagValue(const QString& text) { return text == flagYes(); }

}  // namespace kv
