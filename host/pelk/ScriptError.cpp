/*
 * Carries an identifier beside the message, which the std::runtime_error base keeps for what().
 */
#include "pelk/ScriptError.hpp"

namespace pelk {

ScriptError::ScriptError(std::string identifier, const std::string& message)
    : std::runtime_error(message), fIdentifier(std::move(identifier)) {}

ScriptError::~ScriptError() = default;

}  // namespace pelk
