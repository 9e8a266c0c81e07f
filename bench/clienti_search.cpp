// Searches a 10,000-card customer archive for a surname that only a few cards
// hold, through the customer search dialog (scan, match, list fill), next to a
// plain sequential read of the same file.
// Target: the search with its list fill costs no more than 5x the plain read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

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
        QFile f(dir.filePath(QStringLiteral("Clienti.pro")));
        f.open(QIODevice::WriteOnly);
        Record r(clientiLayout());
        for (int i = 0; i < kRecords; ++i) {
            for (int k = 0; k < clientiLayout().fieldCount(); ++k)
                r.set(k, QStringLiteral("Valore %1 del campo %2 \u00e8").arg(i).arg(k).left(clientiLayout().at(k).capacity));
            // One card in two thousand carries the surname searched for.
            r.set(QStringLiteral("Cognome"), i % 2000 == 7 ? QStringLiteral("Zanardelli %1").arg(i)
                                                           : QStringLiteral("Cognome %1").arg(i));
            f.write(r.bytes());
        }
        return true;
    }();
    (void)made;
    return dir.path();
}

// The file read record by record in file order, nothing decoded.
void BM_PlainRead(benchmark::State& state) {
    const QByteArray path = ProgramFolder::file(QStringLiteral("Clienti.pro")).toLocal8Bit();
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
