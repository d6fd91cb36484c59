/*
 * Prints the usual console report and, after it, a table of ratios between pairs of measured
 * times. ReportRuns stores one time in seconds per benchmark key, and Finalize looks up both keys
 * of each table row and divides. The two meet only through these key strings, so the names in the
 * table have to match the registered benchmarks exactly. A row with a missing side is left out
 * without a message, which lets a filtered run print just the ratios it measured.
 */
#include "RatioReporter.hpp"

#include <cstdio>
#include <ostream>

namespace bench {
namespace {

// Both names are keys in the form keyOf builds. The target is an upper limit, and a ratio equal to
// it counts as met.
struct Ratio {
    const char* what;
    const char* numerator;
    const char* denominator;
    double target;  // 0: reported only
};

// Expands to two table rows, with the last comma left to the caller. The arguments must be string
// literals, as they are joined by concatenation: "IsService" gives "BM_CachedIsService/threads:1"
// over "BM_BaselineIsService/threads:1".
#define ZQ_CACHED_RATIOS(name, text)                                                                               \
    {"cached " text " / baseline", "BM_Cached" name "/threads:1", "BM_Baseline" name "/threads:1", 1.3}, {         \
        "cached " text " / baseline, 8 threads", "BM_Cached" name "/threads:8", "BM_Baseline" name "/threads:8", 0 \
    }

#define ZQ_FIRST_RATIOS(name, text)                                                                        \
    {"first lookup by " text " / framework query, N = 1,000", "BM_FirstLookup" name "/1000",        \
     "BM_FrameworkQuery" name "/1000", 1.2},                                                               \
    {                                                                                                      \
        "first lookup by " text " / framework query, N = 10,000", "BM_FirstLookup" name "/10000",   \
            "BM_FrameworkQuery" name "/10000", 1.2                                                         \
    }

// Rows are printed in this order. Changing a benchmark's name, argument or thread count means
// changing its keys here too, or its row disappears.
const Ratio kRatios[] = {
    ZQ_CACHED_RATIOS("GetService", "getService"),
    ZQ_CACHED_RATIOS("GetServiceByType", "getServiceByType"),
    ZQ_CACHED_RATIOS("GetServiceByLongType", "getServiceByType, long key"),
    ZQ_CACHED_RATIOS("GetServiceByTaskType", "getServiceByTaskType"),
    ZQ_CACHED_RATIOS("GetServicesByExtension", "getServicesByExtension"),
    ZQ_CACHED_RATIOS("IsService", "isService"),
    ZQ_CACHED_RATIOS("IsServiceByType", "isServiceByType"),
    ZQ_CACHED_RATIOS("IsServiceByTaskType", "isServiceByTaskType"),
    ZQ_CACHED_RATIOS("IsServiceByExtension", "isServiceByExtension"),
    {"first lookup by extension / by type, N = 1,000", "BM_FirstLookupByExtension/1000", "BM_FirstLookupByType/1000",
     1.6},
    {"first lookup by extension / by type, N = 10,000", "BM_FirstLookupByExtension/10000", "BM_FirstLookupByType/10000",
     1.6},
    ZQ_FIRST_RATIOS("ById", "ID"),
    ZQ_FIRST_RATIOS("ByType", "type"),
    ZQ_FIRST_RATIOS("ByExtension", "extension"),
    {"LDAPFilter::Match, keys ignoring case / exact keys", "BM_LDAPMatchCaseInsensitiveKeys", "BM_LDAPMatchExactKeys",
     2},
    {"framework Stop, 10,000 / 1,000 services", "BM_FrameworkStop/10000", "BM_FrameworkStop/1000", 0},
    {"registration and removal / filling fresh maps twice", "BM_RegistrationAndRemoval", "BM_BaselineFillMapsTwice", 3},
    {"reading 100,000 fields, 10 structs of 10,000 / 100 of 1,000", "BM_DeserializeStructs/fields:10000",
     "BM_DeserializeStructs/fields:1000", 1.5},
    {"reading 100,000 fields, 1 struct of 100,000 / 100 of 1,000", "BM_DeserializeStructs/fields:100000",
     "BM_DeserializeStructs/fields:1000", 3},
};

// Leaves out the other parts of the full name, such as the minimum time or the real-time mark, so
// changing those settings does not break the table. An argument of 1000 gives
// "BM_FrameworkStop/1000".
std::string keyOf(const benchmark::BenchmarkReporter::Run& run) {
    std::string key = run.run_name.function_name;
    if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
    if (!run.run_name.threads.empty()) key += "/" + run.run_name.threads;
    return key;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        if (run.error_occurred) continue;
        // With repetitions the library also reports aggregates such as mean and deviation; the
        // median is the one used.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string key = keyOf(run);
        // A new key starts as false here, so its first run is stored. Once a median is stored,
        // single runs no longer replace it; without one, the latest run counts.
        if (fFromMedian[key] && !median) continue;
        fFromMedian[key] = median;
        // The adjusted time is in the run's own unit, and the multiplier is that unit's count per
        // second: 500 µs becomes 500 / 1,000,000 = 0.0005 s. Without this, rows that pair a
        // microsecond case with a nanosecond case would be wrong.
        fSeconds[key] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nRatios (case / baseline, same run):\n";
    for (const auto& ratio : kRatios) {
        const auto numerator = fSeconds.find(ratio.numerator);
        const auto denominator = fSeconds.find(ratio.denominator);
        // Also keeps a zero time from being used as the divisor.
        if (numerator == fSeconds.end() || denominator == fSeconds.end() || denominator->second <= 0) continue;
        const double value = numerator->second / denominator->second;
        char line[160];
        // The comparison uses the unrounded value: 1.304 against a target of 1.3 prints as 1.30
        // but is MISSED.
        if (ratio.target > 0)
            std::snprintf(line, sizeof line, "  %-58s %7.2f x  target <= %.1f x  %s\n", ratio.what, value, ratio.target,
                          value <= ratio.target ? "met" : "MISSED");
        else
            std::snprintf(line, sizeof line, "  %-58s %7.2f x\n", ratio.what, value);
        out << line;
    }
}

}  // namespace bench
