#pragma once
#include <stdexcept>
#include <string>

#include "foundation/Export.hpp"

namespace cmddistributor {

/// @brief The command distributor's own failure, with the execution status the host reports.
class HOST_EXPORT RuntimeException : public std::runtime_error {
public:
    /// @brief A failure with the host's execution status and the message what() gives.
    RuntimeException(int executionStatus, const std::string& message);
    /// @brief Releases the message.
    ~RuntimeException() override;

    /// @brief The execution status as given.
    int getExecutionStatus() const noexcept { return fExecutionStatus; }

private:
    int fExecutionStatus;
};

}  // namespace cmddistributor
