#pragma once
// The error a script sees from the host: an identifier and the message text.
#include <stdexcept>
#include <string>

#include "foundation/Export.hpp"

namespace pelk {

class HOST_EXPORT ScriptError : public std::runtime_error {
public:
    ScriptError(std::string identifier, const std::string& message);
    ~ScriptError() override;
    const std::string& identifier() const noexcept { return fIdentifier; }

private:
    std::string fIdentifier;
};

}  // namespace pelk
