#pragma once
#include <string>
#include <vector>

#include "engine/RunOptions.hpp"
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace cmddistributor {

/// @brief The arguments of a call, in order; the request owns them.
using Arguments = std::vector<qvArrayPtr>;
/// @brief The outputs of a call, in order; a null entry is no value.
using Outputs = std::vector<qvArrayPtr>;

/// @brief A request to call a Korvel function by name: its arguments, how many outputs are wanted,
/// where its text goes, and the caller's source-location tag.
class HOST_EXPORT FEvalCmdRequest {
public:
    /// @brief A request, its parts taken as given.
    FEvalCmdRequest(std::string functionName, Arguments arguments, int outputCount, OutputSink out, OutputSink err,
                    std::string sourceTag);
    /// @brief Destroys the arguments.
    ~FEvalCmdRequest();
    FEvalCmdRequest(const FEvalCmdRequest&) = delete;
    FEvalCmdRequest& operator=(const FEvalCmdRequest&) = delete;

    /// @brief The name of the function to call.
    const std::string& getFunctionName() const { return fFunctionName; }
    /// @brief The arguments.
    const Arguments& getArguments() const { return fArguments; }
    /// @brief The number of outputs wanted.
    int getOutputCount() const { return fOutputCount; }
    /// @brief Where the function's output text goes.
    const OutputSink& getOutSink() const { return fOut; }
    /// @brief Where the function's error text goes.
    const OutputSink& getErrSink() const { return fErr; }
    /// @brief The caller's source-location tag.
    const std::string& getSourceTag() const { return fSourceTag; }

private:
    std::string fFunctionName;
    Arguments fArguments;
    int fOutputCount;
    OutputSink fOut;
    OutputSink fErr;
    std::string fSourceTag;
};

}  // namespace cmddistributor
