#pragma once
// A request to call a Korvel function by name: its arguments, how many outputs are wanted, where
// its text goes, and the caller's source-location tag.
#include <string>
#include <vector>

#include "engine/RunOptions.hpp"
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

namespace cmddistributor {

using Arguments = std::vector<qvArrayPtr>;
using Outputs = std::vector<qvArrayPtr>;

class HOST_EXPORT FEvalCmdRequest {
public:
    FEvalCmdRequest(std::string functionName, Arguments arguments, int outputCount, OutputSink out, OutputSink err,
                    std::string sourceTag);
    ~FEvalCmdRequest();
    FEvalCmdRequest(const FEvalCmdRequest&) = delete;
    FEvalCmdRequest& operator=(const FEvalCmdRequest&) = delete;

    const std::string& getFunctionName() const { return fFunctionName; }
    const Arguments& getArguments() const { return fArguments; }
    int getOutputCount() const { return fOutputCount; }
    const OutputSink& getOutSink() const { return fOut; }
    const OutputSink& getErrSink() const { return fErr; }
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
