#pragma once
// A console reporter that also prints the ratio of one benchmark's time to a
// baseline's, with the target it is held to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace kvbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string baseline, std::string measured, double target)
        : baseline_(std::move(baseline)), measured_(std::move(measured)), target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto b = times_.find(baseline_), m = times_.find(measured_);
        if (b == times_.end() || m == times_.end() || b->second <= 0) return;
        const double ratio = m->second / b->second;
        std::printf("\n%s / %s = %.2fx (target: at most %.1fx) %s\n", measured_.c_str(), baseline_.c_str(), ratio,
                    target_, ratio <= target_ ? "OK" : "OVER TARGET");
    }

private:
    std::string baseline_, measured_;
    double target_;
    std::map<std::string, double> times_;
};

inline int runWithRatio(int argc, char** argv, const char* baseline, const char* measured, double target) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(baseline, measured, target);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kvbench
