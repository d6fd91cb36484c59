#pragma once
/// @file
/// @brief The host's release function for C-allocated memory.
#include <cstddef>

#include "foundation/Export.hpp"

/// @brief Releases memory that the host (or a caller on its behalf) took from the C allocator, such
/// as class-info and method objects made with calloc; null does nothing.
HOST_EXPORT void utFree(void* memory) noexcept;
