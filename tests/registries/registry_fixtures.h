#pragma once
// Fixture records of the registries written byte by byte at the offsets the
// archives use, independently of the layouts under test; the cells an export
// grid shows for a record.
#include <QByteArray>
#include <QStringList>

#include "registries/registry_export.h"

namespace kvtest {

// Writes one fixed-width field into `record`: the length byte at `offset`, then
// the bytes of `text` (Windows-1252, as given) and `slack` up to the capacity.
inline void putField(QByteArray& record, int offset, int capacity, const QByteArray& text, char slack = '\0') {
    record[offset] = static_cast<char>(text.size());
    for (int i = 0; i < capacity; ++i) record[offset + 1 + i] = i < text.size() ? text[i] : slack;
}

// The cells of a record as the export dialog asks its columns for them, in
// column order.
inline QStringList exportCells(const kv::RegistryExport& e, const kv::Record& r) {
    QStringList out;
    for (const kv::ExportColumn& c : e.columns) out << c.value(r);
    return out;
}

}  // namespace kvtest
