#pragma once
// Holds the engine's function-library lock for its lifetime. Korvel functions and the conversion
// of their outputs run under it, one at a time; a thread may take it again while it holds it, so
// a function can wait for a nested request.
#include <mutex>

#include "foundation/Export.hpp"

namespace vqutil::cmddistributor {

class HOST_EXPORT LockBFLHelper {
public:
    LockBFLHelper();
    ~LockBFLHelper();
    LockBFLHelper(const LockBFLHelper&) = delete;
    LockBFLHelper& operator=(const LockBFLHelper&) = delete;

    // Whether the calling thread holds the lock (through any number of helpers).
    static bool isHeldByCurrentThread();

private:
    std::unique_lock<std::recursive_mutex> fLock;
};

}  // namespace vqutil::cmddistributor
