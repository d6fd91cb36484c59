// The installation of N components, in one bundle or in N bundles. The registry installs once per
// process, so every run is a child process that lays nothing out itself: it points the framework at
// a root holding the bundles, starts the framework, and times its first HandlerServiceManager::get()
// alone. That is the whole installation (loading the bundle libraries, starting their components,
// reading the manifests' components into metadata and building the lookup tables), without the
// process's start, the loading of the host's libraries and the framework's own start.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "BenchRoot.hpp"
#include "InstallationChild.hpp"

namespace {

// Times one installation of the root per iteration, each in a child process.
void measureInstallations(benchmark::State& state, const bench::BenchRoot& root, int services) {
    for (auto _ : state) {
        try {
            const bench::InstallationRun run = bench::runInstallationInChild(root.path().string());
            if (run.services != services) {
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

void BM_Installation(benchmark::State& state) {
    const auto components = static_cast<int>(state.range(0));
    bench::BenchRoot root;
    root.addBundle("bench_installation", 0, components);
    measureInstallations(state, root, components);
}
// A fixed number of runs: each costs a process start besides the measured time.
BENCHMARK(BM_Installation)
    ->Arg(16)
    ->Arg(128)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// N bundles of one component each: N libraries loaded, N manifests read.
void BM_InstallationOfBundles(benchmark::State& state) {
    const auto bundles = static_cast<int>(state.range(0));
    bench::BenchRoot root;
    for (int k = 0; k < bundles; ++k) root.addSmallBundle("bench_bundle_" + std::to_string(k), k, 1);
    measureInstallations(state, root, bundles);
}
BENCHMARK(BM_InstallationOfBundles)->Arg(10)->Arg(1000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
