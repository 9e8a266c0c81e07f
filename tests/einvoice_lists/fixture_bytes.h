#pragma once
// Records written byte by byte as the archives hold them: a length byte, then
// the Windows-1252 text, then zeros up to the field's capacity.
#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include "common/record_layout.h"

namespace kvtest {

inline void putField(QByteArray& bytes, int offset, const QString& text) {
    QStringEncoder enc("windows-1252");
    const QByteArray raw = enc.encode(text);
    bytes[offset] = static_cast<char>(raw.size());
    for (int i = 0; i < raw.size(); ++i) bytes[offset + 1 + i] = raw[i];
}

// Puts `text` into the named field at the offset the layout gives it.
inline void putNamed(QByteArray& bytes, const kv::RecordLayout& layout, const QString& name, const QString& text) {
    putField(bytes, layout.at(layout.require(name)).offset, text);
}

}  // namespace kvtest
