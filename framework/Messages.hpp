#pragma once
// The message classes that the library raises: one class per key, named as the key, in the
// namespace of its catalog. The texts are the host's; a message carries catalog, key and arguments.
#include <exception>
#include <string>
#include <utility>

#include "foundation/Exception.hpp"
#include "foundation/MsgID.hpp"
#include "framework/Export.hpp"

namespace alm {

// Throws message M, built from the arguments, inside the host's exception template.
template <class M, class... Args>
[[noreturn]] void raise(Args&&... args) {
    throw foundation::core::except::Exception<M, std::exception, void>(M(std::forward<Args>(args)...));
}

}  // namespace alm

#define ZQ_MESSAGE_0(catalog, Key)                          \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID { \
    public:                                                 \
        Key() : BaseMsgID(catalog, #Key) {}                 \
    };
#define ZQ_MESSAGE_1(catalog, Key, A)                                                      \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID {                                \
    public:                                                                                \
        explicit Key(const A& a) : BaseMsgID(catalog, #Key, {resource_core::MsgArg(a)}) {} \
    };
#define ZQ_MESSAGE_2(catalog, Key, A, B)                                                        \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID {                                     \
    public:                                                                                     \
        Key(const A& a, const B& b)                                                             \
            : BaseMsgID(catalog, #Key, {resource_core::MsgArg(a), resource_core::MsgArg(b)}) {} \
    };

namespace alm::handler_services {
inline constexpr const char* kCatalog = "alm:handler_services";
ZQ_MESSAGE_1(kCatalog, InvalidServiceID, std::string)
ZQ_MESSAGE_1(kCatalog, AlreadyExistingService, std::string)
ZQ_MESSAGE_1(kCatalog, InvalidTypeName, std::string)
ZQ_MESSAGE_0(kCatalog, NonUniqueListOfTypes)
ZQ_MESSAGE_1(kCatalog, InvalidExtension, std::string)
ZQ_MESSAGE_0(kCatalog, NonUniqueListOfExtensions)
ZQ_MESSAGE_1(kCatalog, UnsupportedType, std::string)
ZQ_MESSAGE_1(kCatalog, UnsupportedExtension, std::string)
ZQ_MESSAGE_1(kCatalog, UnsavedChanges, std::u16string)
ZQ_MESSAGE_0(kCatalog, AlreadyAnalyzed)
}  // namespace alm::handler_services

namespace alm::gdbmsg {
inline constexpr const char* kCatalog = "alm:gdbmsg";
ZQ_MESSAGE_1(kCatalog, InvalidElement, std::string)
ZQ_MESSAGE_1(kCatalog, InvalidExternalElement, std::string)
ZQ_MESSAGE_2(kCatalog, InvalidAddressForStorage, std::u16string, std::u16string)

// A file path or element address (UTF-16), or a task's "type + id" (UTF-8).
class ZQ_EXPORT UniquenessConstraintViolation : public resource_core::BaseMsgID {
public:
    explicit UniquenessConstraintViolation(const std::u16string& address)
        : BaseMsgID(kCatalog, "UniquenessConstraintViolation", {resource_core::MsgArg(address)}) {}
    explicit UniquenessConstraintViolation(const std::string& task)
        : BaseMsgID(kCatalog, "UniquenessConstraintViolation", {resource_core::MsgArg(task)}) {}
};
}  // namespace alm::gdbmsg

namespace alm::artifacts {
inline constexpr const char* kCatalog = "alm:artifacts";
ZQ_MESSAGE_2(kCatalog, FileNotExisting, std::u16string, std::string)
ZQ_MESSAGE_1(kCatalog, InvalidParentArtifact, std::u16string)
}  // namespace alm::artifacts

#undef ZQ_MESSAGE_0
#undef ZQ_MESSAGE_1
#undef ZQ_MESSAGE_2
