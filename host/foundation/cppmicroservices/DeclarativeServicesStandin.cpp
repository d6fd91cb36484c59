#include "foundation/cppmicroservices/DeclarativeServices.hpp"

namespace foundation::cppmicroservices {

// The stand-in's component runtime is part of its framework and logs to the host's logger itself.
void startDeclarativeServices(::cppmicroservices::Framework&) {}

}  // namespace foundation::cppmicroservices
