// The service framework stand-in on its own: stopping a framework with N registered services, and
// an LDAP filter matched against a map whose keys ignore case, next to the same map with exact keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <cppmicroservices/AnyMap.h>
#include <cppmicroservices/BundleContext.h>
#include <cppmicroservices/Framework.h>
#include <cppmicroservices/FrameworkFactory.h>
#include <cppmicroservices/LDAPFilter.h>

namespace bench {
struct Marker {
    virtual ~Marker() = default;
};
}  // namespace bench

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;

void BM_FrameworkStop(benchmark::State& state) {
    const auto services = static_cast<int>(state.range(0));
    const auto object = std::make_shared<bench::Marker>();
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto framework = cppmicroservices::FrameworkFactory().NewFramework();
            framework.Start();
            auto context = framework.GetBundleContext();
            for (int k = 0; k < services; ++k)
                context.RegisterService<bench::Marker>(object, {{"name", Any("service" + std::to_string(k))}});
            state.ResumeTiming();
            framework.Stop();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameworkStop)->Arg(1000)->Arg(10000)->MinTime(0.2)->Unit(benchmark::kMillisecond);

// The properties of a handler service component as the framework registers them.
AnyMap componentProperties(AnyMap::map_type kind) {
    AnyMap map(kind);
    map["component.name"] = std::string("BenchService7");
    map["component.id"] = 7L;
    map["ALMHandlerService.FileTypes"] = std::vector<Any>{Any(std::string("bench_type_7"))};
    map["ALMHandlerService.ElementTypes"] = std::vector<Any>{Any(std::string("bench_element_7"))};
    map["ALMHandlerService.Extensions"] = std::vector<Any>{Any(std::string("e7")), Any(std::string("s0"))};
    map["ALMHandlerService.TaskTypes"] = std::vector<Any>{Any(std::string("bench_task_7"))};
    map["ALMHandlerService.ElementResolution"] = false;
    map["objectclass"] = std::vector<std::string>{"alm::IHandlerService"};
    map["service.id"] = 7L;
    map["service.scope"] = std::string("singleton");
    return map;
}

// The registry's type filter, which looks up both of its keys before it matches.
void matchTypeFilter(benchmark::State& state, AnyMap::map_type kind) {
    const AnyMap properties = componentProperties(kind);
    const cppmicroservices::LDAPFilter filter(
        "(|\t\t\t\t(ALMHandlerService.FileTypes=bench_element_7)\t\t\t\t    "
        "(ALMHandlerService.ElementTypes=bench_element_7)            )");
    if (!filter.Match(properties)) return state.SkipWithError("the filter does not match");
    for (auto _ : state) benchmark::DoNotOptimize(filter.Match(properties));
}
void BM_LDAPMatchCaseInsensitiveKeys(benchmark::State& state) {
    matchTypeFilter(state, AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
}
void BM_LDAPMatchExactKeys(benchmark::State& state) { matchTypeFilter(state, AnyMap::ORDERED_MAP); }
BENCHMARK(BM_LDAPMatchCaseInsensitiveKeys);
BENCHMARK(BM_LDAPMatchExactKeys);

}  // namespace
