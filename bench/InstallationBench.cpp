// The installation of N components. The registry installs once per process, so every run is a
// child process that lays nothing out itself: it points the framework at a root holding one bundle
// with N components, starts the framework, and times its first HandlerServiceManager::get() alone.
// That is the whole installation (loading the bundle library, starting its N components, reading
// the manifest's components into metadata and building the lookup tables), without the process's
// start, the loading of the libraries and the framework's own start.
#include <benchmark/benchmark.h>

#include <exception>

#include "BenchRoot.hpp"
#include "InstallationChild.hpp"

namespace {

void BM_Installation(benchmark::State& state) {
    const auto components = static_cast<int>(state.range(0));
    bench::BenchRoot root;
    root.addBundle("bench_installation", 0, components);
    for (auto _ : state) {
        try {
            const bench::InstallationRun run = bench::runInstallationInChild(root.path().string());
            if (run.services != components) {
                state.SkipWithError("the child installed another number of services");
                break;
            }
            state.SetIterationTime(run.seconds);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
// A fixed number of runs: each costs a process start besides the measured time.
BENCHMARK(BM_Installation)
    ->Arg(16)
    ->Arg(128)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
