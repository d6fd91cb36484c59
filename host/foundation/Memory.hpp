#pragma once
// The host's release function for memory that the host (or a caller on its behalf) took
// from the C allocator, such as class-info and method objects made with calloc.
#include <cstddef>

#include "foundation/Export.hpp"

HOST_EXPORT void utFree(void* memory) noexcept;
