#pragma once
// A console reporter that also prints the ratio of one or more benchmarks' times
// to a baseline's, with the target they are held to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kvbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string baseline, std::vector<std::string> measured, double target)
        : baseline_(std::move(baseline)), measured_(std::move(measured)), target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto b = times_.find(baseline_);
        if (b == times_.end() || b->second <= 0) return;
        std::printf("\n");
        for (const std::string& measured : measured_) {
            const auto m = times_.find(measured);
            if (m == times_.end()) continue;
            const double ratio = m->second / b->second;
            std::printf("%s / %s = %.2fx (target: at most %.1fx) %s\n", measured.c_str(), baseline_.c_str(), ratio,
                        target_, ratio <= target_ ? "OK" : "OVER TARGET");
        }
    }

private:
    std::string baseline_;
    std::vector<std::string> measured_;
    double target_;
    std::map<std::string, double> times_;
};

inline int runWithRatio(int argc, char** argv, const char* baseline, std::vector<std::string> measured, double target) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(baseline, std::move(measured), target);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

inline int runWithRatio(int argc, char** argv, const char* baseline, const char* measured, double target) {
    return runWithRatio(argc, argv, baseline, std::vector<std::string>{measured}, target);
}

}  // namespace kvbench
