// Lookups in the registry over one installation of this process: bundles of kGroupSize services
// each, kMaxServices in all, installed by the registry as a host would have it do.
//   cached: the service was fetched before, so the registry answers from its cache.
//   first:  the cache was rebuilt just before (a run-time registration and its removal rebuild it),
//           so the registry asks the framework again with its LDAP filter; N services are
//           registered in the framework then (the bundles beyond them are stopped). The component
//           object exists already; with activation its bundle was restarted too, so the lookup also
//           creates and activates a new component object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <cppmicroservices/BundleContext.h>

#include "BenchNames.hpp"
#include "BenchRoot.hpp"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "registry/NativeService.hpp"

namespace {

constexpr int kGroupSize = 64;
constexpr int kGroups = bench::kMaxServices / kGroupSize;

std::string groupName(int group) {
    char name[32];
    std::snprintf(name, sizeof name, "bench_group_%02d", group);
    return name;
}

// The process's one installation, made on first use.
class Installed {
public:
    static Installed& get() {
        static Installed instance;
        return instance;
    }

    alm::HandlerServiceManager& registry() { return *fRegistry; }

    // Leaves the first `services` services registered in the framework (whole groups).
    void keepRegistered(int services) {
        for (int g = 0; g < kGroups; ++g) {
            if (g * kGroupSize < services)
                fGroups[g].Start();
            else
                fGroups[g].Stop();
        }
    }
    // Drops every fetched service object from the registry's cache.
    void rebuildCache() {
        fRegistry->registerCustomService(fTrigger);
        fRegistry->unregisterCustomService(fTrigger->getMetaData().getID());
    }
    // The first group's components are made anew on their next fetch.
    void restartFirstGroup() {
        fGroups[0].Stop();
        fGroups[0].Start();
    }

private:
    Installed()
        : fRegistry(install(fRoot)), fTrigger(testsupport::NativeService::make("bench:rebuild", {"bench_rebuild"})) {
        if (fRegistry->getInstalledServicesMetaData().size() != static_cast<std::size_t>(bench::kMaxServices))
            throw std::runtime_error("the benchmark bundles were not all installed");
        fGroups.resize(kGroups);
        for (const auto& bundle : foundation::cppmicroservices::getFramework()->GetBundleContext().GetBundles())
            for (int g = 0; g < kGroups; ++g)
                if (bundle.GetSymbolicName() == groupName(g)) fGroups[g] = bundle;
    }

    static std::shared_ptr<alm::HandlerServiceManager> install(const bench::BenchRoot& root) {
        for (int g = 0; g < kGroups; ++g) root.addBundle(groupName(g), g * kGroupSize, kGroupSize);
        foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(root.path().string()));
        return alm::HandlerServiceManager::get();
    }

    bench::BenchRoot fRoot;  // before the registry: the installation reads it
    std::shared_ptr<alm::HandlerServiceManager> fRegistry;
    std::vector<cppmicroservices::Bundle> fGroups;
    std::shared_ptr<testsupport::NativeService> fTrigger;
};

template <class Lookup>
void cachedLookup(benchmark::State& state, Lookup lookup) {
    auto& installed = Installed::get();
    installed.keepRegistered(bench::kMaxServices);
    if (!installed.registry().getService(bench::serviceName(0))) return state.SkipWithError("the service is missing");
    for (auto _ : state) benchmark::DoNotOptimize(lookup(installed.registry()));
}

void BM_CachedLookupById(benchmark::State& state) {
    cachedLookup(state, [](alm::HandlerServiceManager& r) { return r.getService(bench::serviceName(0)); });
}
void BM_CachedLookupByType(benchmark::State& state) {
    cachedLookup(state, [](alm::HandlerServiceManager& r) { return r.getServiceByType(bench::fileType(0)); });
}
void BM_CachedLookupByExtension(benchmark::State& state) {
    cachedLookup(state, [](alm::HandlerServiceManager& r) { return r.getServicesByExtension(bench::extension(0)); });
}
BENCHMARK(BM_CachedLookupById);
BENCHMARK(BM_CachedLookupByType);
BENCHMARK(BM_CachedLookupByExtension);

template <class Lookup>
void firstLookup(benchmark::State& state, bool withActivation, Lookup lookup) {
    auto& installed = Installed::get();
    installed.keepRegistered(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (withActivation) installed.restartFirstGroup();
        installed.rebuildCache();
        state.ResumeTiming();
        if (!lookup(installed.registry())) return state.SkipWithError("the service was not obtained");
    }
    state.SetLabel(std::to_string(state.range(0)) + " services registered");
}

void BM_FirstLookupById(benchmark::State& state) {
    firstLookup(state, false, [](alm::HandlerServiceManager& r) { return r.getService(bench::serviceName(0)); });
}
void BM_FirstLookupByType(benchmark::State& state) {
    firstLookup(state, false, [](alm::HandlerServiceManager& r) { return r.getServiceByType(bench::fileType(0)); });
}
void BM_FirstLookupByIdWithActivation(benchmark::State& state) {
    firstLookup(state, true, [](alm::HandlerServiceManager& r) { return r.getService(bench::serviceName(0)); });
}
// Each run also rebuilds the cache, untimed; a short minimum keeps the whole run brief.
BENCHMARK(BM_FirstLookupById)->RangeMultiplier(4)->Range(kGroupSize, bench::kMaxServices)->MinTime(0.1);
BENCHMARK(BM_FirstLookupByType)->RangeMultiplier(4)->Range(kGroupSize, bench::kMaxServices)->MinTime(0.1);
BENCHMARK(BM_FirstLookupByIdWithActivation)->RangeMultiplier(4)->Range(kGroupSize, bench::kMaxServices)->MinTime(0.1);

}  // namespace
