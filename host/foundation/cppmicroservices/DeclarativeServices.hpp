#pragma once
// Starts the component runtime of the process's framework, before any bundle is installed.
// Internal to the host's framework access; one definition per framework.
#include "cppmicroservices/Framework.h"

namespace foundation::cppmicroservices {

void startDeclarativeServices(::cppmicroservices::Framework& framework);

}  // namespace foundation::cppmicroservices
