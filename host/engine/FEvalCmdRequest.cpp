/*
 * Moves the caller's values into a request that has no setters, so name, arguments and sinks stay
 * as built, and the shared buffers live at least as long as the request.
 */
#include "engine/FEvalCmdRequest.hpp"

#include <utility>

namespace cmddistributor {

FEvalCmdRequest::FEvalCmdRequest(std::string functionName, Arguments arguments, int outputCount, OutputSink out,
                                 OutputSink err, std::string sourceTag)
    : fFunctionName(std::move(functionName)),
      fArguments(std::move(arguments)),
      fOutputCount(outputCount),
      fOut(std::move(out)),
      fErr(std::move(err)),
      fSourceTag(std::move(sourceTag)) {}

FEvalCmdRequest::~FEvalCmdRequest() = default;

}  // namespace cmddistributor
