#pragma once
// What a fuzz target does when a property it checks fails: it names the property and aborts, so
// that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzzcheck
