// Fills the under-stock list over a 10,000-article warehouse archive (every
// article read, its stock and minimum stock converted and compared, the line of
// each article under stock built), next to a plain sequential read of the same
// file: the list as the core builds it, and the list dialog filling its sorted
// list with those lines.
// Target: the dialog's list costs no more than 5x the plain read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include "bench_archive.h"
#include "bench_ratio.h"
#include "common/program_folder.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "registries/sottoscorta.h"

using namespace kv;

namespace {
constexpr int kRecords = 10000;

QString folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        kvbench::writeArchive(dir.filePath(QStringLiteral("Magazzino.pro")), magazzinoLayout(), kRecords,
                              [](int i, Record& r) {
                                  // One article in ten at or below its minimum stock of 4.
                                  r.set(QStringLiteral("Giacenza"), QString::number(i % 50));
                                  r.set(QStringLiteral("Sottoscorta"), QStringLiteral("4"));
                                  r.set(QStringLiteral("Costo"), QStringLiteral("12,50"));
                              });
        return true;
    }();
    (void)made;
    return dir.path();
}

void BM_PlainRead(benchmark::State& state) {
    kvbench::plainRead(state, magazzinoArchivePath(), kRecords, kMagazzinoRecordSize);
}

void BM_SottoscortaList(benchmark::State& state) {
    size_t listed = 0;
    for (auto _ : state) {
        const RecordList list = sottoscortaList(magazzinoArchivePath());
        listed = list.entries.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// "Sottoscorta" on the article card: the list dialog fills its sorted list.
void BM_SottoscortaDialog(benchmark::State& state) {
    TfrmSottoscorta dialog(nullptr);
    int listed = 0;
    for (auto _ : state) {
        dialog.fill();
        listed = dialog.lstRecords->count();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = listed;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SottoscortaList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SottoscortaDialog)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder::set(folder());
    return kvbench::runWithRatio(argc, argv, "BM_PlainRead", "BM_SottoscortaDialog", 5.0);
}
