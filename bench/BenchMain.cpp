// The benchmark program; started with the child flag, it is one run of the installation benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "InstallationChild.hpp"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == bench::kInstallationChildFlag) return bench::runInstallationChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
