#pragma once
#include <ostream>
#include <string>
#include <unordered_map>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/Framework.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

/// @brief The properties of a new framework.
using FrameworkConfiguration = std::unordered_map<std::string, Any>;

/// @brief Creates frameworks. Each framework is independent of the others.
class HOST_EXPORT FrameworkFactory {
public:
    /// @brief A new framework, installed and not started: its system bundle has ID 0, the location
    /// "System Bundle" and the symbolic name "system_bundle".
    ///
    /// The configuration and the log stream are accepted for compatibility and not used: this
    /// stand-in knows no framework properties and logs through the host's logger.
    Framework NewFramework(const FrameworkConfiguration& configuration = FrameworkConfiguration(),
                           std::ostream* logger = nullptr);
};

}  // namespace cppmicroservices
