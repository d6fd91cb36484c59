// Lookups in the registry over one installation of this process, made as a host would have it
// done: bundles of the benchmark's services in the service folder (kMaxServices in all).
//   cached: the service was fetched before, so the registry answers from its cache; each case has
//           a baseline that normalizes the key the same way and looks it up in a plain hash map of
//           the same keys under a mutex.
//   first:  the cache was rebuilt just before (a run-time registration and its removal rebuild it),
//           so the registry asks the framework again with its LDAP filter; N services are
//           registered in the framework then (the bundles beyond them are stopped). The component
//           objects exist already; with activation its bundle was restarted too, so the lookup also
//           creates and activates a new component object. Its baseline is the framework's own
//           query in the same state: the same filter text, then GetService of each reference.
#include <benchmark/benchmark.h>

#include <locale>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <cppmicroservices/BundleContext.h>

#include "BenchNames.hpp"
#include "BenchRoot.hpp"
#include "alm_utils/Extension.hpp"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "registry/NativeService.hpp"

namespace {

using alm::HandlerServiceManager;
using alm::IHandlerService;

// The bundles: services [first, first + count), with the prefixes of their shared extensions. N
// registered services are a choice of whole bundles: 1,000 (bench_a), 1,024 (bench_a and bench_b)
// or 10,000 (all but bench_b). Every seventh of the 1,000 shares the extension "s0", every seventh
// of the 10,000 shares "t0", so the registry knows exactly the services that share it.
struct Group {
    const char* name;
    int first;
    int count;
    std::vector<std::string> prefixes;
};
const Group kGroups[] = {
    {"bench_a", 0, 1000, {"s", "t"}}, {"bench_b", 1000, 24, {}},       {"bench_c1", 1024, 1000, {"t"}},
    {"bench_c2", 2024, 1000, {"t"}},  {"bench_c3", 3024, 1000, {"t"}}, {"bench_c4", 4024, 1000, {"t"}},
    {"bench_c5", 5024, 1000, {"t"}},  {"bench_c6", 6024, 1000, {"t"}}, {"bench_c7", 7024, 1000, {"t"}},
    {"bench_c8", 8024, 1000, {"t"}},  {"bench_c9", 9024, 1000, {"t"}}};
constexpr int kGroupCount = sizeof kGroups / sizeof kGroups[0];

// The extension shared by every seventh of N registered services, and how many declare it.
std::string sharedExtensionOf(int services) { return bench::sharedExtension(services == 1000 ? "s" : "t", 0); }
std::size_t sharingOf(int services) {
    std::size_t sharing = 0;
    for (int k = 0; k < bench::kMaxServices; ++k)
        sharing += (k < 1000 || (services == 10000 && k >= 1024)) && k % bench::kSharedExtensions == 0;
    return sharing;
}

// The process's one installation, made on first use.
class Installed {
public:
    static Installed& get() {
        static Installed instance;
        return instance;
    }

    HandlerServiceManager& registry() { return *fRegistry; }
    const std::vector<alm::HandlerServiceMetaData>& records() const { return fRecords; }
    const testsupport::NativeService& trigger() const { return *fTrigger; }
    // The run-time service whose type is longer than a string holds without allocating.
    static constexpr const char* kLongTypedId = "bench:long_type";
    static constexpr const char* kLongType = "bench_type_whose_name_is_long";

    // Leaves 1,000 (bench_a), 1,024 (bench_a and bench_b) or 10,000 (all but bench_b) services
    // registered in the framework.
    void keepRegistered(int services) {
        if (services != 1000 && services != 1024 && services != 10000)
            throw std::invalid_argument("no layout registers " + std::to_string(services) + " services");
        for (int g = 0; g < kGroupCount; ++g) {
            if (g == 0 || (g == 1 ? services == 1024 : services == 10000))
                fBundles[g].Start();
            else
                fBundles[g].Stop();
        }
    }
    // Drops every fetched service object from the registry's cache.
    void rebuildCache() {
        fRegistry->registerCustomService(fTrigger);
        fRegistry->unregisterCustomService(fTrigger->getMetaData().getID());
    }
    // The first bundle's components are made anew on their next fetch.
    void restartFirstBundle() {
        fBundles[0].Stop();
        fBundles[0].Start();
    }

private:
    Installed()
        : fRegistry(install(fRoot)),
          fTrigger(testsupport::NativeService::make("bench:rebuild", {"bench_rebuild"}, {"rebuild"}, {"rebuild"})) {
        if (fRegistry->getInstalledServicesMetaData().size() != static_cast<std::size_t>(bench::kMaxServices))
            throw std::runtime_error("the benchmark bundles were not all installed");
        fRegistry->registerCustomService(testsupport::NativeService::make(kLongTypedId, {kLongType}));
        fRecords = fRegistry->getInstalledServicesMetaData();
        fBundles.resize(kGroupCount);
        for (const auto& bundle : foundation::cppmicroservices::getFramework()->GetBundleContext().GetBundles())
            for (int g = 0; g < kGroupCount; ++g)
                if (bundle.GetSymbolicName() == kGroups[g].name) fBundles[g] = bundle;
    }

    static std::shared_ptr<HandlerServiceManager> install(const bench::BenchRoot& root) {
        for (const auto& group : kGroups) root.addBundle(group.name, group.first, group.count, group.prefixes);
        foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(root.path().string()));
        return HandlerServiceManager::get();
    }

    bench::BenchRoot fRoot;  // before the registry: the installation reads it
    std::shared_ptr<HandlerServiceManager> fRegistry;
    std::vector<alm::HandlerServiceMetaData> fRecords;
    std::vector<cppmicroservices::Bundle> fBundles;
    std::shared_ptr<testsupport::NativeService> fTrigger;
};

using ServiceMap = std::unordered_map<std::string, IHandlerService::SharedPtr>;
using ServiceMultiMap = std::unordered_multimap<std::string, IHandlerService::SharedPtr>;

// The keys of a set of records, as the registry's maps hold them.
struct Keys {
    std::vector<std::string> ids, types, extensions, taskTypes;

    explicit Keys(const std::vector<alm::HandlerServiceMetaData>& records) {
        for (const auto& record : records) {
            ids.push_back(record.getID());
            for (auto& type : record.getFileTypes()) types.push_back(type);
            for (auto& type : record.getElementTypes()) types.push_back(type);
            for (auto& extension : record.getExtensions()) extensions.push_back(extension);
            for (auto& taskType : record.getTaskTypes()) taskTypes.push_back(taskType);
        }
    }
};

// What a lookup costs at hash-map speed: the same key normalization, then one lookup in a
// std::unordered_map (or multimap) of the same keys under a std::mutex.
class Baseline {
public:
    Baseline(const Keys& keys, const IHandlerService::SharedPtr& service) {
        for (const auto& id : keys.ids) fById.emplace(id, service);
        for (const auto& type : keys.types) fByType.emplace(type, service);
        for (const auto& extension : keys.extensions) fByExtension.emplace(extension, service);
        for (const auto& taskType : keys.taskTypes) fByTaskType.emplace(taskType, service);
    }

    IHandlerService::SharedPtr getService(const std::string& id) { return find(fById, id); }
    IHandlerService::SharedPtr getServiceByType(const std::string& type) { return find(fByType, lower(type)); }
    IHandlerService::SharedPtr getServiceByTaskType(const std::string& type) { return find(fByTaskType, lower(type)); }
    std::vector<IHandlerService::SharedPtr> getServicesByExtension(const std::string& extension) {
        const std::string key = alm::utils::makeGenericExtension(extension);
        std::lock_guard<std::mutex> lock(fMutex);
        std::vector<IHandlerService::SharedPtr> services;
        const auto range = fByExtension.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) services.push_back(it->second);
        return services;
    }
    bool isService(const std::string& id) { return has(fById, id); }
    bool isServiceByType(const std::string& type) { return has(fByType, lower(type)); }
    bool isServiceByTaskType(const std::string& type) { return has(fByTaskType, lower(type)); }
    bool isServiceByExtension(const std::string& extension) {
        const std::string key = alm::utils::makeGenericExtension(extension);
        std::lock_guard<std::mutex> lock(fMutex);
        return fByExtension.count(key) != 0;
    }

private:
    // Every byte through the ctype facet of the global locale, the facet taken once.
    static std::string lower(const std::string& text) {
        std::string out(text);
        std::use_facet<std::ctype<char>>(std::locale()).tolower(&out[0], out.data() + out.size());
        return out;
    }
    template <class Map>
    IHandlerService::SharedPtr find(const Map& map, const std::string& key) {
        std::lock_guard<std::mutex> lock(fMutex);
        const auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }
    template <class Map>
    bool has(const Map& map, const std::string& key) {
        std::lock_guard<std::mutex> lock(fMutex);
        return map.count(key) != 0;
    }

    std::mutex fMutex;
    ServiceMap fById, fByType, fByTaskType;
    ServiceMultiMap fByExtension;
};

// The installation with the first service fetched, and its baseline.
struct Cached {
    HandlerServiceManager& registry;
    Baseline baseline;

    static Cached& get() {
        static Cached instance(Installed::get());
        return instance;
    }

private:
    explicit Cached(Installed& installed)
        : registry(installed.registry()), baseline(Keys(installed.records()), fetchFirst(installed)) {}
    static IHandlerService::SharedPtr fetchFirst(Installed& installed) {
        installed.keepRegistered(1024);
        auto service = installed.registry().getService(bench::serviceName(0));
        if (!service || !installed.registry().getServiceByType(bench::fileType(0)) ||
            !installed.registry().getServiceByTaskType(bench::taskType(0)) ||
            installed.registry().getServicesByExtension(bench::extension(0)).size() != 1 ||
            !installed.registry().getServiceByType(Installed::kLongType))
            throw std::runtime_error("the first service cannot be fetched");
        return service;
    }
};

// Made before the threads of a run start.
void prepareCached(const benchmark::State&) { Cached::get(); }

// The keys as a caller writes them: types in capitals, the extension with its point.
const std::string kId = bench::serviceName(0);
const std::string kType = "BENCH_TYPE_0";
const std::string kTaskType = "Bench_Task_0";
const std::string kExtension = ".E0";
const std::string kLongType = "BENCH_TYPE_WHOSE_NAME_IS_LONG";

#define ZQ_CACHED_CASE(name, call)                                                           \
    void BM_Cached##name(benchmark::State& state) {                                          \
        auto& registry = Cached::get().registry;                                             \
        for (auto _ : state) benchmark::DoNotOptimize(registry.call);                        \
    }                                                                                        \
    void BM_Baseline##name(benchmark::State& state) {                                        \
        auto& baseline = Cached::get().baseline;                                             \
        for (auto _ : state) benchmark::DoNotOptimize(baseline.call);                        \
    }                                                                                        \
    BENCHMARK(BM_Cached##name)->Setup(prepareCached)->Threads(1)->Threads(8)->UseRealTime(); \
    BENCHMARK(BM_Baseline##name)->Setup(prepareCached)->Threads(1)->Threads(8)->UseRealTime();

ZQ_CACHED_CASE(GetService, getService(kId))
ZQ_CACHED_CASE(GetServiceByType, getServiceByType(kType))
ZQ_CACHED_CASE(GetServiceByLongType, getServiceByType(kLongType))
ZQ_CACHED_CASE(GetServiceByTaskType, getServiceByTaskType(kTaskType))
ZQ_CACHED_CASE(GetServicesByExtension, getServicesByExtension(kExtension))
ZQ_CACHED_CASE(IsService, isService(kId))
ZQ_CACHED_CASE(IsServiceByType, isServiceByType(kType))
ZQ_CACHED_CASE(IsServiceByTaskType, isServiceByTaskType(kTaskType))
ZQ_CACHED_CASE(IsServiceByExtension, isServiceByExtension(kExtension))

template <class Lookup>
void firstLookup(benchmark::State& state, bool withActivation, Lookup lookup) {
    auto& installed = Installed::get();
    installed.keepRegistered(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (withActivation) installed.restartFirstBundle();
        installed.rebuildCache();
        state.ResumeTiming();
        if (!lookup(installed.registry())) return state.SkipWithError("the service was not obtained");
    }
    state.SetLabel(std::to_string(state.range(0)) + " services registered");
}

void BM_FirstLookupById(benchmark::State& state) {
    firstLookup(state, false, [](HandlerServiceManager& r) { return r.getService(bench::serviceName(0)); });
}
void BM_FirstLookupByType(benchmark::State& state) {
    firstLookup(state, false, [](HandlerServiceManager& r) { return r.getServiceByType(bench::fileType(0)); });
}
// Every seventh registered service declares the extension, and each of them is fetched.
void BM_FirstLookupByExtension(benchmark::State& state) {
    const auto services = static_cast<int>(state.range(0));
    firstLookup(state, false,
                [extension = sharedExtensionOf(services), sharing = sharingOf(services)](HandlerServiceManager& r) {
                    return r.getServicesByExtension(extension).size() == sharing;
                });
}
void BM_FirstLookupByIdWithActivation(benchmark::State& state) {
    firstLookup(state, true, [](HandlerServiceManager& r) { return r.getService(bench::serviceName(0)); });
}
// What the framework itself costs for a first lookup, in the same state: the registry's filter text
// given to GetServiceReferences, then GetService of each reference found.
void frameworkQuery(benchmark::State& state, const std::string& filter, std::size_t expected) {
    auto& installed = Installed::get();
    installed.keepRegistered(static_cast<int>(state.range(0)));
    auto context = foundation::cppmicroservices::getFramework()->GetBundleContext();
    for (auto _ : state) {
        state.PauseTiming();
        installed.rebuildCache();
        state.ResumeTiming();
        std::size_t found = 0;
        for (const auto& reference : context.GetServiceReferences<IHandlerService>(filter))
            found += context.GetService(reference) != nullptr;
        if (found != expected) return state.SkipWithError("the framework did not give the services");
    }
    state.SetLabel(std::to_string(state.range(0)) + " services registered");
}
void BM_FrameworkQueryById(benchmark::State& state) {
    frameworkQuery(state, "(component.name=" + bench::serviceName(0) + ")", 1);
}
void BM_FrameworkQueryByType(benchmark::State& state) {
    const std::string type = bench::fileType(0);
    frameworkQuery(state,
                   "(|\t\t\t\t(ALMHandlerService.FileTypes=" + type + ")\t\t\t\t    (ALMHandlerService.ElementTypes=" +
                       type + ")            )",
                   1);
}
void BM_FrameworkQueryByExtension(benchmark::State& state) {
    const auto services = static_cast<int>(state.range(0));
    frameworkQuery(state, "(ALMHandlerService.Extensions=" + sharedExtensionOf(services) + ")", sharingOf(services));
}

// Each run also rebuilds the cache, untimed; a short minimum keeps the whole run brief.
BENCHMARK(BM_FirstLookupById)->Arg(1000)->Arg(10000)->MinTime(0.1);
BENCHMARK(BM_FrameworkQueryById)->Arg(1000)->Arg(10000)->MinTime(0.1);
BENCHMARK(BM_FirstLookupByType)->Arg(1000)->Arg(10000)->MinTime(0.1);
BENCHMARK(BM_FrameworkQueryByType)->Arg(1000)->Arg(10000)->MinTime(0.1);
BENCHMARK(BM_FirstLookupByExtension)->Arg(1000)->Arg(10000)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameworkQueryByExtension)->Arg(1000)->Arg(10000)->MinTime(0.1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLookupByIdWithActivation)->Arg(1000)->MinTime(0.1);

// A run-time registration and its removal: two rebuilds of the lookup maps over every service.
void BM_RegistrationAndRemoval(benchmark::State& state) {
    auto& installed = Installed::get();
    for (auto _ : state) installed.rebuildCache();
}
// Its baseline: fresh hash maps filled with the same keys, twice.
void BM_BaselineFillMapsTwice(benchmark::State& state) {
    auto& installed = Installed::get();
    auto records = installed.records();
    records.push_back(installed.trigger().getMetaData());
    const Keys keys(records);
    for (auto _ : state) {
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            ServiceMap byId, byType, byTaskType;
            ServiceMultiMap byExtension;
            for (const auto& id : keys.ids) byId.emplace(id, nullptr);
            for (const auto& extension : keys.extensions) byExtension.emplace(extension, nullptr);
            for (const auto& type : keys.types) byType.emplace(type, nullptr);
            for (const auto& taskType : keys.taskTypes) byTaskType.emplace(taskType, nullptr);
            benchmark::DoNotOptimize(byId.size() + byType.size() + byTaskType.size() + byExtension.size());
        }
    }
}
BENCHMARK(BM_RegistrationAndRemoval)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineFillMapsTwice)->Unit(benchmark::kMillisecond);

}  // namespace
