// Searches a 10,000-card customer archive for a surname that only a few cards
// hold, through the customer search dialog (scan, match, list fill), next to a
// plain sequential read of the same file.
// Target: the search with its list fill costs no more than 5x the plain read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "bench_archive.h"
#include "bench_ratio.h"
#include "common/program_folder.h"
#include "common/record_layout.h"
#include "registries/clienti_record.h"
#include "registries/trovaclienti.h"

using namespace kv;

namespace {
constexpr int kRecords = 10000;

QString folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        kvbench::writeClientiArchive(dir.filePath(QStringLiteral("Clienti.pro")), kRecords, [](int i, Record& r) {
            // One card in two thousand carries the surname searched for.
            r.set(QStringLiteral("Cognome"),
                  i % 2000 == 7 ? QStringLiteral("Zanardelli %1").arg(i) : QStringLiteral("Cognome %1").arg(i));
        });
        return true;
    }();
    (void)made;
    return dir.path();
}

void BM_PlainRead(benchmark::State& state) {
    kvbench::plainRead(state, ProgramFolder::file(QStringLiteral("Clienti.pro")), kRecords);
}

// "Cerca" in the customer search with the surname criterion "zanardelli".
void BM_SearchAndFill(benchmark::State& state) {
    TfrmTrovaClienti dialog(nullptr);
    dialog.criterion(QStringLiteral("txtCognome"))->setText(QStringLiteral("zanardelli"));
    int found = 0;
    for (auto _ : state) {
        dialog.btnCercaClick();
        found = dialog.lstRecords->count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAndFill)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder::set(folder());
    return kvbench::runWithRatio(argc, argv, "BM_PlainRead", "BM_SearchAndFill", 5.0);
}
