// The benchmark program; started with the child flag, it is one run of the installation benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "InstallationChild.hpp"
#include "RatioReporter.hpp"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == bench::kInstallationChildFlag) return bench::runInstallationChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                        : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
