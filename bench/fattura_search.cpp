// Searches an archive of 50,000 invoices (23390 bytes each, about 1.2 GB) for a
// customer that few invoices hold, through the invoice search dialog (scan,
// match, list fill), next to a warm plain sequential read of the same file.
// Target: the search with its list costs no more than 2x the plain read; the
// search decodes only the fields its criteria and the list line need.
// The archive is written once into a temporary program folder; with less than
// 3 GB free there the benchmark is skipped with a message.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_archive.h"
#include "bench_ratio.h"
#include "common/program_folder.h"
#include "einvoice/fattura_record.h"
#include "einvoice/trovafatturexml.h"

using namespace kv;

namespace {
constexpr int kRecords = 50000;
QString gPath;

void BM_PlainRead(benchmark::State& state) { kvbench::plainRead(state, gPath, kRecords, kFatturaRecordSize); }

// "Cerca" in the invoice search with the customer criterion "zanardelli".
void BM_SearchAndList(benchmark::State& state) {
    TfrmTrovaFattureXML dialog(nullptr);
    dialog.criterion(QStringLiteral("txtDenominazioneCliente"))->setText(QStringLiteral("zanardelli"));
    int found = 0;
    for (auto _ : state) {
        dialog.btnCercaClick();
        found = dialog.lstRecords->count();
        if (found == 0) state.SkipWithError("nothing was listed");
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAndList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 need = qint64(3) * 1024 * 1024 * 1024;
    const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
    if (!dir.isValid() || free < need) {
        std::printf("bench_fattura_search: skipped, %lld MB free in %s and 3 GB are needed.\n",
                    static_cast<long long>(free / (1024 * 1024)), qPrintable(dir.path()));
        return 0;
    }
    ProgramFolder::set(dir.path());
    gPath = fatturaArchivePath();
    std::printf("Writing %d invoices (%.2f GB) to %s...\n", kRecords, double(kRecords) * kFatturaRecordSize / 1e9,
                qPrintable(gPath));
    std::fflush(stdout);
    kvbench::writeArchive(gPath, fatturaLayout(), kRecords, [](int i, Record& r) {
        // One invoice in five thousand is made out to the customer searched for.
        r.set(QStringLiteral("DenominazioneCliente"),
              i % 5000 == 7 ? QStringLiteral("Officina Zanardelli %1").arg(i) : QStringLiteral("Cliente %1").arg(i));
    });
    return kvbench::runWithRatio(argc, argv, "BM_PlainRead", "BM_SearchAndList", 2.0);
}
