#pragma once
#include <string>
#include <variant>
#include <vector>

#include "foundation/Export.hpp"

/// @brief The host's message values.
namespace resource_core {

/// @brief One argument of a message: a number, a UTF-8 text or a UTF-16 text.
using MsgArg = std::variant<long, std::string, std::u16string>;

/// @brief The host's message value: a catalog, a key and typed arguments. The text lives in the
/// host's message catalogs (see MessageCatalog.hpp), never in the code that raises it.
class HOST_EXPORT BaseMsgID {
public:
    /// @brief A message without catalog, key or arguments.
    BaseMsgID() = default;
    /// @brief The message of a key in a catalog, with its arguments in placeholder order.
    BaseMsgID(std::string catalog, std::string key, std::vector<MsgArg> args = {})
        : fArgs(std::move(args)), fCatalog(std::move(catalog)), fKey(std::move(key)) {}
    /// @brief Releases the fields.
    virtual ~BaseMsgID() = default;
    /// @brief Copies catalog, key and arguments.
    BaseMsgID(const BaseMsgID&) = default;
    /// @brief Copies catalog, key and arguments.
    BaseMsgID& operator=(const BaseMsgID&) = default;
    /// @brief Takes catalog, key and arguments over.
    BaseMsgID(BaseMsgID&&) noexcept = default;
    /// @brief Takes catalog, key and arguments over.
    BaseMsgID& operator=(BaseMsgID&&) noexcept = default;

    /// @brief The arguments, in placeholder order.
    const std::vector<MsgArg>& getArgs() const noexcept { return fArgs; }
    /// @brief The catalog, such as "alm:handler_services".
    const std::string& getCatalog() const noexcept { return fCatalog; }
    /// @brief The key in the catalog.
    const std::string& getKey() const noexcept { return fKey; }

private:
    std::vector<MsgArg> fArgs;
    std::string fCatalog;
    std::string fKey;
};

}  // namespace resource_core
