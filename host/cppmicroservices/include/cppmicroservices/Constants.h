#pragma once
#include <string>

/// @brief Names of the properties and headers that the framework itself sets or reads; the subset
/// of the real framework's constants that this stand-in uses.
namespace cppmicroservices::Constants {

/// @brief The service property of a service's ID, a long the framework sets: 1, 2, ... in the
/// order of registration.
inline const std::string SERVICE_ID = "service.id";
/// @brief The service property of the interface IDs a service is registered under, a
/// std::vector<std::string> the framework sets.
inline const std::string OBJECTCLASS = "objectclass";
/// @brief The service property of a service's ranking, an int the registrant may give (0 without
/// one); a higher ranking is found first.
inline const std::string SERVICE_RANKING = "service.ranking";
/// @brief The service property of a service's scope, which the framework sets; always
/// SCOPE_SINGLETON here.
inline const std::string SERVICE_SCOPE = "service.scope";
/// @brief The scope of a service with one object for every user.
inline const std::string SCOPE_SINGLETON = "singleton";
/// @brief The manifest header of a bundle's name, a text every bundle needs.
inline const std::string BUNDLE_SYMBOLICNAME = "bundle.symbolic_name";

}  // namespace cppmicroservices::Constants
