/*
 * Pairs one process-wide recursive mutex with a per-thread count of holds, since a standard mutex
 * cannot tell whether the calling thread owns it.
 */
#include "engine/LockBFLHelper.hpp"

namespace vqutil::cmddistributor {
namespace {

std::recursive_mutex& libraryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

thread_local int holdsOfThisThread = 0;

}  // namespace

LockBFLHelper::LockBFLHelper() : fLock(libraryMutex()) { ++holdsOfThisThread; }

// The count drops first; fLock lets go of the mutex after this body.
LockBFLHelper::~LockBFLHelper() { --holdsOfThisThread; }

bool LockBFLHelper::isHeldByCurrentThread() { return holdsOfThisThread > 0; }

}  // namespace vqutil::cmddistributor
