#pragma once
// How the command distributor runs one request: where its output and error text go, and when the
// request may be taken off the queue.
#include <initializer_list>
#include <memory>
#include <streambuf>
#include <vector>

#include "foundation/Export.hpp"

namespace vqutil::io {

// The host's flags describing a sink, kept in the order given; this stand-in records them and
// routes every sink alike.
class HOST_EXPORT SinkTraits {
public:
    SinkTraits() = default;
    SinkTraits(std::initializer_list<int> flags);

    bool has(int flag) const;
    const std::vector<int>& flags() const { return fFlags; }

private:
    std::vector<int> fFlags;
};

}  // namespace vqutil::io

namespace cmddistributor {

enum WhenToDequeue {
    // Only the engine's own loop (CmdDistributor::runPending) runs the request.
    DequeueByEngine = 0,
    // A thread waiting on the request's future runs the queue itself until the request is done.
    DequeueWhileWaiting = 1
};

// A stream buffer and its traits; no buffer stands for the host's default stream.
struct HOST_EXPORT OutputSink {
    std::shared_ptr<std::streambuf> buffer;
    vqutil::io::SinkTraits traits;
};

class HOST_EXPORT RunOptions {
public:
    // The host's default output and error streams; dequeued by the engine.
    RunOptions();

    void setErrStream(std::shared_ptr<std::streambuf> buffer, vqutil::io::SinkTraits traits);
    void setDequeueMode(WhenToDequeue mode);

    const OutputSink& getOutSink() const { return fOut; }
    const OutputSink& getErrSink() const { return fErr; }
    WhenToDequeue getDequeueMode() const { return fDequeueMode; }

private:
    OutputSink fOut;
    OutputSink fErr;
    WhenToDequeue fDequeueMode = DequeueByEngine;
};

}  // namespace cmddistributor
