// Opening the invoice form (made, shown, settings read, cleared) next to opening
// the customer card the same way: the forms are made the first time they are shown.
// Target: the invoice form opens in no more than 2x the customer card's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench_ratio.h"
#include "common/program_folder.h"
#include "einvoice/fatturexml.h"
#include "registries/clienti.h"

using namespace kv;

namespace {

template <class Form>
void openAndClose(benchmark::State& state) {
    for (auto _ : state) {
        auto* form = new Form;
        form->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form);
        state.PauseTiming();
        delete form;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenCustomerCard(benchmark::State& state) { openAndClose<TfrmClienti>(state); }
void BM_OpenInvoiceForm(benchmark::State& state) { openAndClose<TfrmFattureXML>(state); }

}  // namespace

BENCHMARK(BM_OpenCustomerCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInvoiceForm)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::set(dir.path() + QLatin1Char('/'));
    return kvbench::runWithRatio(argc, argv, "BM_OpenCustomerCard", "BM_OpenInvoiceForm", 2.0);
}
