#pragma once
/// @file
/// @brief The module entry points through which the host connects the library to its
/// class-object system.
#include "framework/Export.hpp"

/// @brief Registers the six script classes of package "alm" with the host.
/// @throws std::runtime_error when the host gives no package "alm"; nothing is registered then.
ZQ_EXPORT void VQInitialize_brimvale();
/// @brief Does nothing: the classes stay registered for as long as the host keeps the package.
ZQ_EXPORT void VQTerminate_brimvale();
