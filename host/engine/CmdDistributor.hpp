#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include <boost/exception_ptr.hpp>
#include <boost/thread/future.hpp>

#include "engine/FEvalCmdRequest.hpp"
#include "engine/RunOptions.hpp"
#include "engine/Serialization.hpp"
#include "foundation/Export.hpp"

namespace drev {
class DREV;
}

/// @brief The engine's command distributor: requests to call Korvel functions and how they run.
namespace cmddistributor {

/// @brief The distributor's own helpers.
namespace detail {
/// @brief Boost's current_exception() slices std::runtime_error and its kin to their base class;
/// this carries the exception as Boost itself carries other types, which boost::rethrow_exception
/// gives back unchanged.
inline boost::exception_ptr toBoostExceptionPtr(std::exception_ptr error) {
    return boost::copy_exception(boost::exception_detail::std_exception_ptr_wrapper(std::move(error)));
}
}  // namespace detail

/// @brief A future that already holds an error: the host's answer to a request that could not be
/// sent.
template <class R>
boost::future<R> makeFailedFuture(std::exception_ptr error) {
    boost::promise<R> promise;
    promise.set_exception(detail::toBoostExceptionPtr(std::move(error)));
    return promise.get_future();
}

/// @brief The engine's command distributor: a queue of requests to call Korvel functions.
///
/// Each request answers through a Boost future. The engine's loop (runPending) runs the queue; a
/// request that may be dequeued while waiting is run by the thread that waits on its future,
/// through the future's wait callback, so a caller on any thread blocks only until its function has
/// run.
class HOST_EXPORT CmdDistributor : public std::enable_shared_from_this<CmdDistributor> {
public:
    /// @brief A distributor whose requests call the engine's functions; the engine must outlive it.
    explicit CmdDistributor(const drev::DREV& engine);
    /// @brief Drops the requests still queued; their futures report a broken promise.
    ~CmdDistributor();
    CmdDistributor(const CmdDistributor&) = delete;
    CmdDistributor& operator=(const CmdDistributor&) = delete;

    /// @brief Queues the request. When it has run, convert makes the future's value from the
    /// outputs: convert(Outputs&) under the engine's function-library lock for outputs given
    /// directly; convert(const SerializedValue&) for outputs that come back as bytes, or, for a
    /// convert that reads only arrays, the host's reading of them (convertSerialized). The
    /// function's error, or the conversion's, becomes the future's exception (a function name
    /// without a function: pelk::ScriptError "Korvel:UndefinedFunction").
    template <class R, class Convert>
    boost::future<R> enqueueWithFuture(std::unique_ptr<FEvalCmdRequest> request, const RunOptions& options,
                                       Convert convert) {
        auto call = std::make_unique<PromisedCall<R, Convert>>(std::move(request), options, std::move(convert));
        boost::future<R> future = call->promise.get_future();
        if (options.getDequeueMode() == DequeueWhileWaiting)
            call->promise.set_wait_callback(RunWhileWaiting{weak_from_this(), call->finished});
        enqueue(std::move(call));
        return future;
    }

    /// @brief The engine's loop: runs the queued requests on the calling thread, in order, until
    /// none is left; answers how many ran.
    std::size_t runPending();
    /// @brief The number of requests queued now.
    std::size_t pendingCount() const;

private:
    class Call {
    public:
        Call(std::unique_ptr<FEvalCmdRequest> request, const RunOptions& options);
        virtual ~Call();
        virtual void deliver(Outputs& outputs) noexcept = 0;
        virtual void deliver(const vqutil::serialization::SerializedValue& outputs) noexcept = 0;
        virtual void fail(std::exception_ptr error) noexcept = 0;

        std::unique_ptr<FEvalCmdRequest> request;
        RunOptions options;
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    };

    template <class R, class Convert>
    class PromisedCall : public Call {
    public:
        PromisedCall(std::unique_ptr<FEvalCmdRequest> request, const RunOptions& options, Convert convert)
            : Call(std::move(request), options), convert(std::move(convert)) {}
        void deliver(Outputs& outputs) noexcept override {
            settle([&] { return convert(outputs); });
        }
        void deliver(const vqutil::serialization::SerializedValue& outputs) noexcept override {
            settle([&] {
                if constexpr (std::is_invocable_v<Convert&, const vqutil::serialization::SerializedValue&>)
                    return convert(outputs);
                else
                    return vqutil::serialization::convertSerialized(outputs, convert);
            });
        }
        // The promise gets what the conversion makes, or its error.
        template <class Make>
        void settle(Make make) noexcept {
            try {
                if constexpr (std::is_void_v<R>) {
                    make();
                    promise.set_value();
                } else {
                    promise.set_value(make());
                }
            } catch (...) {
                fail(std::current_exception());
            }
        }
        void fail(std::exception_ptr error) noexcept override {
            // Without the memory to pass the error on, the promise stays unset: dropped with its
            // call, it breaks, and the waiter gets boost::broken_promise.
            try {
                promise.set_exception(detail::toBoostExceptionPtr(std::move(error)));
            } catch (...) {
            }
        }

        boost::promise<R> promise;
        Convert convert;
    };

    // The wait callback: runs the queue until the waited-for request is done or the queue is empty
    // (then another thread is running it, and the wait goes on as usual).
    struct RunWhileWaiting {
        using result_type = void;  // for boost::bind
        std::weak_ptr<CmdDistributor> distributor;
        std::shared_ptr<std::atomic<bool>> finished;
        template <class Promise>
        void operator()(Promise&) const {
            if (auto d = distributor.lock())
                while (!*finished && d->runNext(finished.get())) {
                }
        }
    };

    void enqueue(std::unique_ptr<Call> call);
    // Runs the first queued request unless `until` is set by then; answers whether one ran.
    bool runNext(const std::atomic<bool>* until);
    void runHere(Call& call);
    void runElsewhere(Call& call, vqutil::serialization::Format format);

    const drev::DREV& fEngine;
    // Held while a request is taken off the queue and run, so that requests run one at a time in
    // queue order; a function waiting for a nested request takes it again.
    std::recursive_mutex fRunMutex;
    mutable std::mutex fQueueMutex;
    std::deque<std::unique_ptr<Call>> fQueue;
};

}  // namespace cmddistributor
