/*
 * Gives memory from the C allocator back through std::free, which accepts null.
 */
#include "foundation/Memory.hpp"

#include <cstdlib>

void utFree(void* memory) noexcept { std::free(memory); }
