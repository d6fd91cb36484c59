// The seed library of the ELF check's fuzz target: a tiny shared object holding each kind of table
// the check reads: needed libraries, relative and symbol relocations, calls through the PLT, symbol
// versions needed and defined, and thread-local data.
#include <cstdio>

namespace {
int first = 1;
int second = 2;
}  // namespace

extern "C" {
int* seedTable[] = {&first, &second};
thread_local int seedCalls;

int seedCall(const char* text) {
    ++seedCalls;
    return std::fputs(text, stdout) + *seedTable[seedCalls % 2];
}
}
