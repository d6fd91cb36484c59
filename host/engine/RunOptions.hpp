#pragma once
#include <initializer_list>
#include <memory>
#include <streambuf>
#include <vector>

#include "foundation/Export.hpp"

/// @brief The host's description of output sinks.
namespace vqutil::io {

/// @brief The host's flags describing a sink, kept in the order given; this stand-in records them
/// and routes every sink alike.
class HOST_EXPORT SinkTraits {
public:
    /// @brief No flags.
    SinkTraits() = default;
    /// @brief The flags, in the order given.
    SinkTraits(std::initializer_list<int> flags);

    /// @brief Whether the flag was given.
    bool has(int flag) const;
    /// @brief The flags, in the order given.
    const std::vector<int>& flags() const { return fFlags; }

private:
    std::vector<int> fFlags;
};

}  // namespace vqutil::io

namespace cmddistributor {

/// @brief When a request may be taken off the queue.
enum WhenToDequeue {
    /// @brief Only the engine's own loop (CmdDistributor::runPending) runs the request.
    DequeueByEngine = 0,
    /// @brief A thread waiting on the request's future runs the queue itself until the request is
    /// done.
    DequeueWhileWaiting = 1
};

/// @brief A stream buffer and its traits; no buffer stands for the host's default stream.
struct HOST_EXPORT OutputSink {
    /// @brief Where the text goes; null for the host's default stream.
    std::shared_ptr<std::streambuf> buffer;
    /// @brief The host's flags of the sink.
    vqutil::io::SinkTraits traits;
};

/// @brief How the command distributor runs one request: where its output and error text go, and
/// when the request may be taken off the queue.
class HOST_EXPORT RunOptions {
public:
    /// @brief The host's default output and error streams; dequeued by the engine.
    RunOptions();

    /// @brief Sends the error text to a stream buffer (null: the host's default), with its traits.
    void setErrStream(std::shared_ptr<std::streambuf> buffer, vqutil::io::SinkTraits traits);
    /// @brief Sets when the request may be taken off the queue.
    void setDequeueMode(WhenToDequeue mode);

    /// @brief Where the output text goes; the host's default stream.
    const OutputSink& getOutSink() const { return fOut; }
    /// @brief Where the error text goes.
    const OutputSink& getErrSink() const { return fErr; }
    /// @brief When the request may be taken off the queue.
    WhenToDequeue getDequeueMode() const { return fDequeueMode; }

private:
    OutputSink fOut;
    OutputSink fErr;
    WhenToDequeue fDequeueMode = DequeueByEngine;
};

}  // namespace cmddistributor
