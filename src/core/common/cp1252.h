#pragma once
#include <QByteArray>
#include <QString>

namespace kv {

// Windows-1252 <-> Unicode, with our own table. A character that Windows-1252
// cannot hold is stored as '?'.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const char* data, int size);
inline QString fromCp1252(const QByteArray& data) { return fromCp1252(data.constData(), data.size()); }

// Windows-1252 byte of one Unicode character, or -1 when it has none.
int unicodeToCp1252(char16_t ch);

}  // namespace kv
