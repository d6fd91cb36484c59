#pragma once
// The host's message value: a catalog, a key and typed arguments. The text lives in the
// host's message catalogs (see MessageCatalog.hpp), never in the code that raises it.
#include <string>
#include <variant>
#include <vector>

#include "foundation/Export.hpp"

namespace resource_core {

using MsgArg = std::variant<long, std::string, std::u16string>;

class HOST_EXPORT BaseMsgID {
public:
    BaseMsgID() = default;
    BaseMsgID(std::string catalog, std::string key, std::vector<MsgArg> args = {})
        : fArgs(std::move(args)), fCatalog(std::move(catalog)), fKey(std::move(key)) {}
    virtual ~BaseMsgID() = default;
    BaseMsgID(const BaseMsgID&) = default;
    BaseMsgID& operator=(const BaseMsgID&) = default;

    const std::vector<MsgArg>& getArgs() const noexcept { return fArgs; }
    const std::string& getCatalog() const noexcept { return fCatalog; }
    const std::string& getKey() const noexcept { return fKey; }

private:
    std::vector<MsgArg> fArgs;
    std::string fCatalog;
    std::string fKey;
};

}  // namespace resource_core
