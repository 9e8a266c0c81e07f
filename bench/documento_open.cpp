// Opens the 50-line transport document and estimate forms and the 30-line ones
// as the documents menu does the first time (the form is created, then shown:
// settings read, the form cleared; the lines are made when first used), next to
// opening the customer card the same way. Later openings only show the form
// again: measured as well.
// Target: opening any document form costs no more than 2x opening the customer card.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench_ratio.h"
#include "common/program_folder.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "registries/clienti.h"
#include "shortdocs/breve_form.h"

using namespace kv;

namespace {

// A form lives until the program ends: its destruction is not part of opening it.
template <class Form>
void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.get());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

template <class Form>
void BM_Create(benchmark::State& state) {
    for (auto _ : state) {
        auto form = std::make_unique<Form>();
        benchmark::DoNotOptimize(form.get());
    }
}

template <class Form>
void BM_ShowAgain(benchmark::State& state) {
    Form form;
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.hide();
        form.show();
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_Open<TfrmClienti>)->Name("BM_OpenClienti")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<TfrmDDT>)->Name("BM_OpenDDT")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<TfrmPreventivi>)->Name("BM_OpenPreventivi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<TfrmDDTBrevi>)->Name("BM_OpenDDTBrevi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open<TfrmPreventiviBrevi>)->Name("BM_OpenPreventiviBrevi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create<TfrmClienti>)->Name("BM_CreateClienti")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create<TfrmDDT>)->Name("BM_CreateDDT")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAgain<TfrmClienti>)->Name("BM_ShowAgainClienti")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAgain<TfrmDDT>)->Name("BM_ShowAgainDDT")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAgain<TfrmDDTBrevi>)->Name("BM_ShowAgainDDTBrevi")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    return kvbench::runWithRatio(argc, argv, "BM_OpenClienti",
                                 {"BM_OpenDDT", "BM_OpenPreventivi", "BM_OpenDDTBrevi", "BM_OpenPreventiviBrevi"}, 2.0);
}
