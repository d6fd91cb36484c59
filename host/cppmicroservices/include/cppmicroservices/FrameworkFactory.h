#pragma once
// Creates frameworks. Each framework is independent of the others.
#include <ostream>
#include <string>
#include <unordered_map>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/Framework.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

using FrameworkConfiguration = std::unordered_map<std::string, Any>;

class HOST_EXPORT FrameworkFactory {
public:
    // The configuration and the log stream are accepted for compatibility; this framework logs
    // through the host's logger.
    Framework NewFramework(const FrameworkConfiguration& configuration = FrameworkConfiguration(),
                           std::ostream* logger = nullptr);
};

}  // namespace cppmicroservices
