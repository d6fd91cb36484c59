#pragma once
// Checks that a bundle library is a complete ELF shared object of this machine before the dynamic
// loader maps it: the loader trusts the file's headers and dynamic section, so a segment that
// reaches past the end of the file faults (SIGBUS) when its pages are first touched, and a table or
// relocation placed outside the loaded segments faults (SIGSEGV) while the library is relocated.
#include <cstddef>
#include <optional>
#include <string>

#include "foundation/Export.hpp"

namespace foundation::cppmicroservices {

// Why the file at the path cannot be loaded as a shared object of this machine, or nothing when
// its headers, segments and dynamic section are sound. Reads the open file in small bounded reads; a file that is
// not a regular file (a pipe, a device) is refused without being read.
HOST_EXPORT std::optional<std::string> ElfLibraryProblem(const std::string& path);

// The same check over a file's bytes held in memory.
HOST_EXPORT std::optional<std::string> ElfImageProblem(const unsigned char* bytes, std::size_t size);

}  // namespace foundation::cppmicroservices
