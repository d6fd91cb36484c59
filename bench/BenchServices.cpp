// The benchmark's bundle library: one plain handler service class under every benchmark name,
// so that a manifest written by the benchmark can declare any of them as a component.
#include "BenchNames.hpp"
#include "bundles/handler_service/PlainHandlerService.hpp"
#include "cppmicroservices/zq/BundleComponents.hpp"

ZQ_BUNDLE_COMPONENTS(registry) {
    for (int k = 0; k < bench::kMaxServices; ++k)
        registry.Add<testsupport::PlainHandlerService, alm::IHandlerService>(bench::serviceName(k));
}
