#pragma once
// Names of the properties and headers that the framework itself sets or reads.
#include <string>

namespace cppmicroservices::Constants {

inline const std::string SERVICE_ID = "service.id";
inline const std::string OBJECTCLASS = "objectclass";
inline const std::string SERVICE_RANKING = "service.ranking";
inline const std::string SERVICE_SCOPE = "service.scope";
inline const std::string SCOPE_SINGLETON = "singleton";
inline const std::string BUNDLE_SYMBOLICNAME = "bundle.symbolic_name";

}  // namespace cppmicroservices::Constants
