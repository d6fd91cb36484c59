#pragma once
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

/// @brief The host's interpreter engine.
namespace drev {

/// @brief A Korvel function: given the arguments and the number of outputs wanted, it gives its
/// outputs or raises the host's error.
using Function = std::function<cmddistributor::Outputs(const cmddistributor::Arguments&, int outputCount)>;

/// @brief How a function's outputs come back to the caller: as arrays, or, as from a function that
/// ran on another worker, as bytes: serialized arrays, or the same values in the data-array form.
enum class OutputForm { Direct, Serialized, DataArray };

/// @brief The host's interpreter engine as the library reaches it: a table of named Korvel
/// functions (C++ callables in this stand-in, defined by tests and the demo) and the command
/// distributor that queues requests to call them.
///
/// Functions may be defined and called from any thread.
class HOST_EXPORT DREV {
public:
    /// @brief An engine without functions, its command distributor switched on.
    DREV();
    /// @brief Destroys the functions and the distributor.
    ~DREV();
    DREV(const DREV&) = delete;
    DREV& operator=(const DREV&) = delete;

    /// @brief Defines or replaces a function, with the form in which its outputs come back.
    void defineFunction(const std::string& name, Function function, OutputForm form = OutputForm::Direct);
    /// @brief Removes a function; answers whether there was one.
    bool undefineFunction(const std::string& name);
    /// @brief The form of the function's outputs; Direct for a name without a function.
    OutputForm outputFormOf(const std::string& name) const;

    /// @brief The command distributor, or none while it is switched off.
    std::shared_ptr<cmddistributor::CmdDistributor> getCmdDistributor() const;
    /// @brief Switches the command distributor on or off; requests already queued stay.
    void setCmdDistributorEnabled(bool enabled);

    /// @brief Calls the request's function on the calling thread, its text going to the request's
    /// sinks (none: the host's std::cout and std::cerr).
    /// @throws pelk::ScriptError "Korvel:UndefinedFunction" for a name without a function, and
    ///         whatever the function throws.
    cmddistributor::Outputs feval(const cmddistributor::FEvalCmdRequest& request) const;

    /// @brief The output stream of the function running on this thread; outside a call, std::cout.
    static std::ostream& out();
    /// @brief The error stream of the function running on this thread; outside a call, std::cerr.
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

/// @brief Finds the engine of the calling context.
class HOST_EXPORT Factory {
public:
    /// @brief The engine of the calling context; this stand-in has one engine per process.
    static std::shared_ptr<DREV> getCurrentLocalDREV();
};

}  // namespace drev
