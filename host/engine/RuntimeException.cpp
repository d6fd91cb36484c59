/*
 * Hands the message to std::runtime_error, which returns it from what(), and keeps the status
 * beside it.
 */
#include "engine/RuntimeException.hpp"

namespace cmddistributor {

RuntimeException::RuntimeException(int executionStatus, const std::string& message)
    : std::runtime_error(message), fExecutionStatus(executionStatus) {}

RuntimeException::~RuntimeException() = default;

}  // namespace cmddistributor
