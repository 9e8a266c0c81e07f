// Reads every record of a 10,000-record customer archive through the record file
// and decodes every field, next to a plain sequential read of the same file.
// Target: decoding costs no more than 3x the plain read.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_archive.h"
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
        kvbench::writeClientiArchive(p, kRecords);
        return p;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state) { kvbench::plainRead(state, archive(), kRecords); }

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
