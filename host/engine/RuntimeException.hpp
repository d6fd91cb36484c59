#pragma once
// The command distributor's own failure, with the execution status the host reports.
#include <stdexcept>
#include <string>

#include "foundation/Export.hpp"

namespace cmddistributor {

class HOST_EXPORT RuntimeException : public std::runtime_error {
public:
    RuntimeException(int executionStatus, const std::string& message);
    ~RuntimeException() override;

    int getExecutionStatus() const noexcept { return fExecutionStatus; }

private:
    int fExecutionStatus;
};

}  // namespace cmddistributor
