#pragma once
#include <mutex>

#include "foundation/Export.hpp"

/// @brief The engine's function-library lock.
namespace vqutil::cmddistributor {

/// @brief Holds the engine's function-library lock for its lifetime.
///
/// Korvel functions and the conversion of their outputs run under it, one at a time; a thread may
/// take it again while it holds it, so a function can wait for a nested request.
class HOST_EXPORT LockBFLHelper {
public:
    /// @brief Takes the lock, waiting while another thread holds it.
    LockBFLHelper();
    /// @brief Lets the lock go.
    ~LockBFLHelper();
    LockBFLHelper(const LockBFLHelper&) = delete;
    LockBFLHelper& operator=(const LockBFLHelper&) = delete;

    /// @brief Whether the calling thread holds the lock (through any number of helpers).
    static bool isHeldByCurrentThread();

private:
    std::unique_lock<std::recursive_mutex> fLock;
};

}  // namespace vqutil::cmddistributor
