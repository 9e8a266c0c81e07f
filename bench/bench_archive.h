#pragma once
// The archives the benchmarks read, and the plain sequential read of a file
// that their ratios are measured against.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/record_layout.h"
#include "registries/clienti_record.h"

namespace kvbench {

// Writes an archive of `records` records of `layout`, every field filled with a
// text of its own cut to its capacity; `adjust` may change each record before
// it is written.
inline void writeArchive(const QString& path, const kv::RecordLayout& layout, int records,
                         const std::function<void(int, kv::Record&)>& adjust = {}) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    kv::Record r(layout);
    for (int i = 0; i < records; ++i) {
        for (int k = 0; k < layout.fieldCount(); ++k)
            r.set(k, QStringLiteral("Valore %1 del campo %2 \u00e8").arg(i).arg(k).left(layout.at(k).capacity));
        if (adjust) adjust(i, r);
        f.write(r.bytes());
    }
}

// A customer archive of `records` cards, as writeArchive writes it.
inline void writeClientiArchive(const QString& path, int records,
                                const std::function<void(int, kv::Record&)>& adjust = {}) {
    writeArchive(path, kv::clientiLayout(), records, adjust);
}

// The file read record by record in file order, nothing decoded (customer
// records unless another record size is given).
inline void plainRead(benchmark::State& state, const QString& path, int records,
                      int recordSize = kv::kClientiRecordSize) {
    const QByteArray name = path.toLocal8Bit();
    std::vector<char> buf(static_cast<size_t>(recordSize));
    for (auto _ : state) {
        FILE* f = std::fopen(name.constData(), "rb");
        long sum = 0;
        while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) sum += buf[0];
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

}  // namespace kvbench
