#pragma once
// Stored 50-line documents for the tests, written byte by byte.
#include <QFile>
#include <QList>
#include <QString>
#include <map>

#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "documents/documento_record.h"

namespace kvtest {

using Fields = std::map<QString, QString>;

// A stored record: each field given is written at its offset as a length byte
// and its Windows-1252 text; every other byte is zero.
inline QByteArray recordBytes(const kv::RecordLayout& l, const Fields& fields) {
    QByteArray r(l.size(), '\0');
    for (const auto& [name, value] : fields) {
        const kv::RecordLayout::Field& f = l.at(l.require(name));
        const QByteArray t = kv::toCp1252(value);
        r[f.offset] = static_cast<char>(t.size());
        r.replace(f.offset + 1, t.size(), t);
    }
    return r;
}

inline QByteArray documentBytes(const Fields& fields) { return recordBytes(kv::documentoLayout(), fields); }

inline kv::Record documentRecord(const Fields& fields) {
    kv::Record r(kv::documentoLayout());
    for (const auto& [name, value] : fields) r.set(name, value);
    return r;
}

// An archive of these records in this order.
inline void writeRecords(const QString& path, const kv::RecordLayout& l, const QList<Fields>& records) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Fields& d : records) f.write(recordBytes(l, d));
}
inline void writeDocuments(const QString& path, const QList<Fields>& documents) {
    writeRecords(path, kv::documentoLayout(), documents);
}

}  // namespace kvtest
