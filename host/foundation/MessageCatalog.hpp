#pragma once
#include <string>
#include <vector>

#include "foundation/MsgID.hpp"

/// @brief The host's message catalogs: for each catalog and key a text with "{0}", "{1}" ...
/// placeholders that the message's arguments fill. The catalogs may be used from any thread.
namespace foundation::catalog {

/// @brief Adds or replaces the text of a key; other host libraries add their own catalogs this way.
HOST_EXPORT void addText(const std::string& catalog, const std::string& key, const std::string& text);

/// @brief The catalog text with the arguments filled in; an unknown key gives "catalog:key"
/// followed by the arguments, so that no message is ever shown as nothing.
HOST_EXPORT std::u16string format(const resource_core::BaseMsgID& message);

/// @brief Fills "{N}" placeholders of a UTF-8 format (N up to 9 digits); a placeholder without
/// argument, or anything else in braces, stays as written.
HOST_EXPORT std::string fillPlaceholders(const std::string& format, const std::vector<std::string>& args);

}  // namespace foundation::catalog
