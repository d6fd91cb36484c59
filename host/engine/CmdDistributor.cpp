/*
 * Runs queued function calls one at a time and settles the promise of each. Both the engine's loop
 * and a thread waiting on a future come through runNext, which takes the front call and has it run
 * here or through serialized outputs. The run lock is taken before the queue lock, and the queue
 * lock is released before the function runs, so other threads can enqueue meanwhile.
 */
#include "engine/CmdDistributor.hpp"

#include "engine/DREV.hpp"
#include "engine/LockBFLHelper.hpp"

namespace cmddistributor {

CmdDistributor::Call::Call(std::unique_ptr<FEvalCmdRequest> request, const RunOptions& options)
    : request(std::move(request)), options(options) {}

CmdDistributor::Call::~Call() = default;

CmdDistributor::CmdDistributor(const drev::DREV& engine) : fEngine(engine) {}

// Requests still queued are dropped; their futures report a broken promise.
CmdDistributor::~CmdDistributor() = default;

void CmdDistributor::enqueue(std::unique_ptr<Call> call) {
    std::lock_guard<std::mutex> lock(fQueueMutex);
    fQueue.push_back(std::move(call));
}

std::size_t CmdDistributor::pendingCount() const {
    std::lock_guard<std::mutex> lock(fQueueMutex);
    return fQueue.size();
}

// Calls that are queued while this loop runs are run and counted too.
std::size_t CmdDistributor::runPending() {
    std::size_t ran = 0;
    while (runNext(nullptr)) ++ran;
    return ran;
}

bool CmdDistributor::runNext(const std::atomic<bool>* until) {
    std::lock_guard<std::recursive_mutex> running(fRunMutex);
    std::unique_ptr<Call> call;
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        // Checked only once the run lock is held: another thread may have finished the awaited
        // call in the meantime, and then this one must not start an unrelated call.
        if (fQueue.empty() || (until != nullptr && *until)) return false;
        call = std::move(fQueue.front());
        fQueue.pop_front();
    }
    switch (fEngine.outputFormOf(call->request->getFunctionName())) {
        case drev::OutputForm::Direct:
            runHere(*call);
            break;
        case drev::OutputForm::Serialized:
            runElsewhere(*call, vqutil::serialization::Format::Arrays);
            break;
        case drev::OutputForm::DataArray:
            runElsewhere(*call, vqutil::serialization::Format::DataArrays);
            break;
    }
    *call->finished = true;
    return true;
}

void CmdDistributor::runHere(Call& call) {
    // Outside the try block, so the lock is still held while an error is passed on.
    vqutil::cmddistributor::LockBFLHelper library;
    try {
        Outputs outputs = fEngine.feval(*call.request);
        // deliver is noexcept and turns a conversion error into the future's exception itself, so
        // the catch below sees only errors of feval.
        call.deliver(outputs);
    } catch (...) {
        call.fail(std::current_exception());
    }
}

// As on another worker: the function runs without the function-library lock and its outputs come
// back as bytes, which the receiving side reads under the lock.
void CmdDistributor::runElsewhere(Call& call, vqutil::serialization::Format format) {
    vqutil::serialization::SerializedValue outputs;
    try {
        outputs = vqutil::serialization::serialize(fEngine.feval(*call.request), format);
    } catch (...) {
        call.fail(std::current_exception());
        // Without this return the promise would be settled a second time below.
        return;
    }
    call.deliver(outputs);
}

}  // namespace cmddistributor
