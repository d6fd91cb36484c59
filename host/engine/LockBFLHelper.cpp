#include "engine/LockBFLHelper.hpp"

namespace vqutil::cmddistributor {
namespace {

std::recursive_mutex& libraryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

LockBFLHelper::LockBFLHelper() : fLock(libraryMutex()) {}

LockBFLHelper::~LockBFLHelper() = default;

}  // namespace vqutil::cmddistributor
