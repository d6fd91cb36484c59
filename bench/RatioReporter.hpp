#pragma once
// The console output of the benchmarks, followed by the ratios that they are judged by: each a
// case over its baseline in the same run (medians when the run has repetitions), with its target.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // Seconds per iteration, by benchmark name with its arguments and thread count.
    std::map<std::string, double> fSeconds;
    std::map<std::string, bool> fFromMedian;
};

}  // namespace bench
