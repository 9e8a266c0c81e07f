#pragma once
// Fixture records of the registries written byte by byte at the offsets the
// archives use, independently of the layouts under test.
#include <QByteArray>

namespace kvtest {

// Writes one fixed-width field into `record`: the length byte at `offset`, then
// the bytes of `text` (Windows-1252, as given) and `slack` up to the capacity.
inline void putField(QByteArray& record, int offset, int capacity, const QByteArray& text, char slack = '\0') {
    record[offset] = static_cast<char>(text.size());
    for (int i = 0; i < capacity; ++i) record[offset + 1 + i] = i < text.size() ? text[i] : slack;
}

}  // namespace kvtest
