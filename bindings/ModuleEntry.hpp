#pragma once
// The module entry points through which the host connects the library to its class-object system.
#include "framework/Export.hpp"

// Registers the six script classes of package "alm" with the host.
ZQ_EXPORT void VQInitialize_brimvale();
// Does nothing: the classes stay registered for as long as the host keeps the package.
ZQ_EXPORT void VQTerminate_brimvale();
