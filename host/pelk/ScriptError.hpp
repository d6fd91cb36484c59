#pragma once
#include <stdexcept>
#include <string>

#include "foundation/Export.hpp"

namespace pelk {

/// @brief The error a script sees from the host: an identifier and the message text.
class HOST_EXPORT ScriptError : public std::runtime_error {
public:
    /// @brief An error with an identifier, such as "pelk:invalidObject", and the message what()
    /// gives.
    ScriptError(std::string identifier, const std::string& message);
    /// @brief Releases the identifier.
    ~ScriptError() override;
    /// @brief The identifier, "component:mnemonic".
    const std::string& identifier() const noexcept { return fIdentifier; }

private:
    std::string fIdentifier;
};

}  // namespace pelk
