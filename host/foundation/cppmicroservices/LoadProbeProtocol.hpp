#pragma once
// What the host and its load probe helper say to each other over the helper's standard input, a
// stream socket: the host sends a library's path ended by a zero byte; the helper answers one kind
// byte and a text ended by a zero byte, then waits for the next path. It ends at the end of input.
#include <cstddef>

namespace foundation::cppmicroservices::probe {

inline constexpr char kLoaded = 'L';       // the library loaded; no text
inline constexpr char kRefused = 'E';      // the loader refused it; the loader's error text
inline constexpr char kThrew = 'T';        // a global constructor threw a std::exception; its what()
inline constexpr char kThrewOther = 'U';   // a global constructor threw something else; no text
inline constexpr char kEnd = '\0';         // ends a path and an answer's text
inline constexpr std::size_t kMaxText = 65536;  // longer paths are not sent, longer texts are cut

}  // namespace foundation::cppmicroservices::probe
