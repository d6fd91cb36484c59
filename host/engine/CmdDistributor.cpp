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

std::size_t CmdDistributor::runPending() {
    std::size_t ran = 0;
    while (runNext(nullptr)) ++ran;
    return ran;
}

bool CmdDistributor::runNext(const std::atomic<bool>* until) {
    // Taken before the queue is read, so that requests run one at a time in queue order.
    vqutil::cmddistributor::LockBFLHelper library;
    std::unique_ptr<Call> call;
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        if (fQueue.empty() || (until != nullptr && *until)) return false;
        call = std::move(fQueue.front());
        fQueue.pop_front();
    }
    try {
        Outputs outputs = fEngine.feval(*call->request);
        call->deliver(outputs);
    } catch (...) {
        call->fail(std::current_exception());
    }
    *call->finished = true;
    return true;
}

}  // namespace cmddistributor
