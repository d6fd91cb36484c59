#pragma once
// The component runtime (our Declarative Services): when a bundle starts, each component of its
// manifest's "scr" header is registered as a service under its interfaces. The component object
// is created by the factory that the bundle library exports for it (see zq/BundleComponents.hpp)
// and activated when its service object is first requested, or at the start for an immediate
// component, and kept until the bundle stops; a creation or activation that throws is logged and
// tried again by the next request. Internal to the stand-in.
#include <memory>

namespace cppmicroservices::detail {

struct BundleData;

// Registers the services of the bundle's components and creates its immediate ones; a component
// whose description cannot be read is logged and skipped.
void StartComponents(const std::shared_ptr<BundleData>& bundle);

}  // namespace cppmicroservices::detail
