#pragma once

// Prints the usual console table and, at the end, one line that a script can compare between
// runs: "SUMMARY <program> load=<1-minute load average> <name>=<real ms>/<cpu ms> ..." with each
// counter as <name>.<counter>=<value>.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace hh::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    explicit SummaryReporter(std::string program)
        : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular), program_(std::move(program)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            char figure[64];
            const double perIteration = 1e3 / static_cast<double>(run.iterations);
            std::snprintf(figure, sizeof figure, "%.3f/%.3f",
                          run.real_accumulated_time * perIteration,
                          run.cpu_accumulated_time * perIteration);
            std::string name = run.benchmark_name();
            for (char& c : name)
                if (c == '/' || c == ':') c = '_';
            line_ += " " + name + "=" + figure;
            for (const auto& [counter, value] : run.counters) {
                std::snprintf(figure, sizeof figure, "%.3f", static_cast<double>(value));
                line_ += " " + name + "." + counter + "=" + figure;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string load = "?";
        std::ifstream in("/proc/loadavg");
        in >> load;
        std::printf("SUMMARY %s load=%s%s\n", program_.c_str(), load.c_str(), line_.c_str());
        std::fflush(stdout);
    }

  private:
    std::string program_;
    std::string line_;
};

// Runs the registered benchmarks with the summary line at the end.
inline int runWithSummary(const char* program, int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter(program);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace hh::bench
