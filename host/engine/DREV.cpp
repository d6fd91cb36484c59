/*
 * Keeps a table of named functions and runs them for requests, sending each call's text to the
 * request's own sinks. feval looks the name up under fMutex, copies the callable out, then sets up
 * a StreamsOfCall so that out() and err(), called from inside the function, find this call's
 * streams through the thread-local currentStreams. The mutex guards the table and the distributor
 * switch; the streams need no lock, as each thread has its own pair.
 */
#include "engine/DREV.hpp"

#include <iostream>
#include <utility>

#include "engine/CmdDistributor.hpp"
#include "pelk/ScriptError.hpp"

namespace drev {
namespace {

struct CallStreams {
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};
thread_local CallStreams currentStreams;

// Points this thread's streams at a request's sinks for one call; nested calls restore the outer ones.
class StreamsOfCall {
public:
    explicit StreamsOfCall(const cmddistributor::FEvalCmdRequest& request)
        : fOut(bufferOf(request.getOutSink(), std::cout)),
          fErr(bufferOf(request.getErrSink(), std::cerr)),
          fPrevious(std::exchange(currentStreams, CallStreams{&fOut, &fErr})) {}
    ~StreamsOfCall() {
        // Flushed before the outer streams come back, while the request still holds the buffers
        // that these streams use without owning.
        fOut.flush();
        fErr.flush();
        currentStreams = fPrevious;
    }
    StreamsOfCall(const StreamsOfCall&) = delete;
    StreamsOfCall& operator=(const StreamsOfCall&) = delete;

private:
    // A default sink shares the buffer of std::cout or std::cerr but not its format flags, so a
    // manipulator used in a call does not leak to the host.
    static std::streambuf* bufferOf(const cmddistributor::OutputSink& sink, std::ostream& hostDefault) {
        return sink.buffer ? sink.buffer.get() : hostDefault.rdbuf();
    }
    // Both streams stand before fPrevious, whose initializer publishes their addresses: members
    // are built in this order.
    std::ostream fOut;
    std::ostream fErr;
    CallStreams fPrevious;
};

}  // namespace

DREV::DREV() : fDistributor(std::make_shared<cmddistributor::CmdDistributor>(*this)) {}

DREV::~DREV() = default;

void DREV::defineFunction(const std::string& name, Function function, OutputForm form) {
    std::lock_guard<std::mutex> lock(fMutex);
    fFunctions[name] = Definition{std::move(function), form};
}

bool DREV::undefineFunction(const std::string& name) {
    std::lock_guard<std::mutex> lock(fMutex);
    return fFunctions.erase(name) != 0;
}

OutputForm DREV::outputFormOf(const std::string& name) const {
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fFunctions.find(name);
    return it == fFunctions.end() ? OutputForm::Direct : it->second.form;
}

std::shared_ptr<cmddistributor::CmdDistributor> DREV::getCmdDistributor() const {
    std::lock_guard<std::mutex> lock(fMutex);
    // Switching off only withholds the pointer; a caller that already has it keeps a live
    // distributor.
    return fDistributorEnabled ? fDistributor : nullptr;
}

void DREV::setCmdDistributorEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(fMutex);
    fDistributorEnabled = enabled;
}

cmddistributor::Outputs DREV::feval(const cmddistributor::FEvalCmdRequest& request) const {
    // Copied under the lock but called after it: fMutex is not recursive, so a function that
    // itself calls feval or defineFunction would deadlock. The copy also stays valid if the name
    // is redefined meanwhile.
    Function function;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        auto it = fFunctions.find(request.getFunctionName());
        if (it != fFunctions.end()) function = it->second.function;
    }
    // An empty std::function stored under the name counts as undefined too.
    if (!function)
        throw pelk::ScriptError("Korvel:UndefinedFunction", "Undefined function '" + request.getFunctionName() + "'.");
    StreamsOfCall streams(request);
    return function(request.getArguments(), request.getOutputCount());
}

std::ostream& DREV::out() { return currentStreams.out ? *currentStreams.out : std::cout; }

std::ostream& DREV::err() { return currentStreams.err ? *currentStreams.err : std::cerr; }

std::shared_ptr<DREV> Factory::getCurrentLocalDREV() {
    // Never destroyed: requests may still be waited on while the process exits.
    static const auto* const engine = new std::shared_ptr<DREV>(std::make_shared<DREV>());
    return *engine;
}

}  // namespace drev
