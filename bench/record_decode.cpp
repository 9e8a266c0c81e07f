// Reads every record of a 10,000-record customer archive through the record file
// and decodes every field, next to a plain sequential read of the same file.
// Target: decoding costs no more than 3x the plain read.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_ratio.h"
#include "common/fixed_field.h"
#include "common/record_file.h"
#include "common/record_layout.h"
#include "registries/clienti_record.h"

using namespace kv;

namespace {
constexpr int kRecords = 10000;

const QString& archive() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Clienti.pro"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        Record r(clientiLayout());
        for (int i = 0; i < kRecords; ++i) {
            for (int k = 0; k < clientiLayout().fieldCount(); ++k)
                r.set(k, QStringLiteral("Valore %1 del campo %2 \u00e8").arg(i).arg(k).left(clientiLayout().at(k).capacity));
            f.write(r.bytes());
        }
        return p;
    }();
    return path;
}

// The file read record by record in file order, nothing decoded.
void BM_PlainRead(benchmark::State& state) {
    const QByteArray path = archive().toLocal8Bit();
    std::vector<char> buf(kClientiRecordSize);
    for (auto _ : state) {
        FILE* f = std::fopen(path.constData(), "rb");
        long sum = 0;
        while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) sum += buf[0];
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Every record through the record file, every field decoded to text.
void BM_ScanAndDecode(benchmark::State& state) {
    const RecordLayout& layout = clientiLayout();
    for (auto _ : state) {
        RecordFile file(archive(), kClientiRecordSize);
        file.open();
        qsizetype chars = 0;
        file.scan([&](qint64, const char* data) {
            for (const auto& f : layout.fields()) chars += decodeField(data + f.offset, f.capacity).size();
            return true;
        });
        file.close();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndDecode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return kvbench::runWithRatio(argc, argv, "BM_PlainRead", "BM_ScanAndDecode", 3.0); }
