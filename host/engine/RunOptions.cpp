/*
 * Stores one request's sinks and dequeue mode, moving the buffer and traits in. The flags are
 * searched one by one, so has() is false for an empty list and duplicates do no harm.
 */
#include "engine/RunOptions.hpp"

#include <algorithm>
#include <utility>

namespace vqutil::io {

SinkTraits::SinkTraits(std::initializer_list<int> flags) : fFlags(flags) {}

bool SinkTraits::has(int flag) const { return std::find(fFlags.begin(), fFlags.end(), flag) != fFlags.end(); }

}  // namespace vqutil::io

namespace cmddistributor {

RunOptions::RunOptions() = default;

void RunOptions::setErrStream(std::shared_ptr<std::streambuf> buffer, vqutil::io::SinkTraits traits) {
    fErr.buffer = std::move(buffer);
    fErr.traits = std::move(traits);
}

void RunOptions::setDequeueMode(WhenToDequeue mode) { fDequeueMode = mode; }

}  // namespace cmddistributor
