// The sample bundle's component classes, by the "implementation-class" names of its manifest.
#include "cppmicroservices/zq/BundleComponents.hpp"
#include "text_service/TextFileService.hpp"

ZQ_BUNDLE_COMPONENTS(registry) { registry.Add<examples::TextFileService, alm::IHandlerService>("TextFileService"); }
