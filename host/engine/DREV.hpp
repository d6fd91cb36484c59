#pragma once
// The host's interpreter engine as the library reaches it: a table of named Korvel functions
// (C++ callables in this stand-in, defined by tests and the demo) and the command distributor
// that queues requests to call them.
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>

#include "engine/FEvalCmdRequest.hpp"
#include "foundation/Export.hpp"

namespace cmddistributor {
class CmdDistributor;
}

namespace drev {

// A Korvel function: given the arguments and the number of outputs wanted, it gives its outputs
// or raises the host's error.
using Function = std::function<cmddistributor::Outputs(const cmddistributor::Arguments&, int outputCount)>;

// How a function's outputs come back to the caller: as arrays, or, as from a function that ran on
// another worker, as bytes: serialized arrays, or the same values in the data-array form.
enum class OutputForm { Direct, Serialized, DataArray };

class HOST_EXPORT DREV {
public:
    DREV();
    ~DREV();
    DREV(const DREV&) = delete;
    DREV& operator=(const DREV&) = delete;

    // Defines or replaces a function, with the form in which its outputs come back.
    void defineFunction(const std::string& name, Function function, OutputForm form = OutputForm::Direct);
    bool undefineFunction(const std::string& name);
    // The form of the function's outputs; Direct for a name without a function.
    OutputForm outputFormOf(const std::string& name) const;

    // The command distributor, or none while it is switched off.
    std::shared_ptr<cmddistributor::CmdDistributor> getCmdDistributor() const;
    void setCmdDistributorEnabled(bool enabled);

    // Calls the request's function on the calling thread, its text going to the request's sinks.
    // A name without a function raises the host's undefined-function error.
    cmddistributor::Outputs feval(const cmddistributor::FEvalCmdRequest& request) const;

    // The streams of the function running on this thread; outside a call, std::cout and std::cerr.
    static std::ostream& out();
    static std::ostream& err();

private:
    mutable std::mutex fMutex;
    struct Definition {
        Function function;
        OutputForm form;
    };
    std::unordered_map<std::string, Definition> fFunctions;
    std::shared_ptr<cmddistributor::CmdDistributor> fDistributor;
    bool fDistributorEnabled = true;
};

class HOST_EXPORT Factory {
public:
    // The engine of the calling context; this stand-in has one engine per process.
    static std::shared_ptr<DREV> getCurrentLocalDREV();
};

}  // namespace drev
