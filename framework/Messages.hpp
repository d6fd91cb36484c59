#pragma once
/// @file
/// @brief The message classes that the library raises: one class per key, named as the key, in
/// the namespace of its catalog.
///
/// The texts are the host's (foundation::catalog); a message carries catalog, key and arguments.
/// A message M is thrown as foundation::core::except::Exception<M, std::exception, void>, whose
/// what() is the formatted text; the "@throws" lines of the library name the message.
#include <exception>
#include <string>
#include <utility>

#include "foundation/Exception.hpp"
#include "foundation/MsgID.hpp"
#include "framework/Export.hpp"

namespace alm {

/// @brief Throws message M, built from the arguments, inside the host's exception template.
template <class M, class... Args>
[[noreturn]] void raise(Args&&... args) {
    throw foundation::core::except::Exception<M, std::exception, void>(M(std::forward<Args>(args)...));
}

}  // namespace alm

/// @brief Declares message class Key of a catalog, made from no arguments; for this header only.
#define ZQ_MESSAGE_0(catalog, Key)                          \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID { \
    public:                                                 \
        Key() : BaseMsgID(catalog, #Key) {}                 \
    };
/// @brief Declares message class Key of a catalog, made from one argument of type A; for this header only.
#define ZQ_MESSAGE_1(catalog, Key, A)                                                      \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID {                                \
    public:                                                                                \
        explicit Key(const A& a) : BaseMsgID(catalog, #Key, {resource_core::MsgArg(a)}) {} \
    };
/// @brief Declares message class Key of a catalog, made from arguments of types A and B; for this header only.
#define ZQ_MESSAGE_2(catalog, Key, A, B)                                                        \
    class ZQ_EXPORT Key : public resource_core::BaseMsgID {                                     \
    public:                                                                                     \
        Key(const A& a, const B& b)                                                             \
            : BaseMsgID(catalog, #Key, {resource_core::MsgArg(a), resource_core::MsgArg(b)}) {} \
    };

/// @brief The messages of catalog "alm:handler_services", each a class named as its key, made from
/// its arguments:
///
/// - InvalidServiceID(id), AlreadyExistingService(key), InvalidTypeName(type),
///   NonUniqueListOfTypes(), InvalidExtension(extension), NonUniqueListOfExtensions(),
///   UnsupportedType(type), UnsupportedExtension(extension) (UTF-8 arguments);
/// - UnsavedChanges(file address, UTF-16) and AlreadyAnalyzed().
namespace alm::handler_services {
/// @brief The catalog of these messages.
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

/// @brief The messages of catalog "alm:gdbmsg", of the artifact graph: InvalidElement(what),
/// InvalidExternalElement(what) (UTF-8), InvalidAddressForStorage(path, storage address) (UTF-16)
/// and UniquenessConstraintViolation.
namespace alm::gdbmsg {
/// @brief The catalog of these messages.
inline constexpr const char* kCatalog = "alm:gdbmsg";
ZQ_MESSAGE_1(kCatalog, InvalidElement, std::string)
ZQ_MESSAGE_1(kCatalog, InvalidExternalElement, std::string)
ZQ_MESSAGE_2(kCatalog, InvalidAddressForStorage, std::u16string, std::u16string)

/// @brief An artifact or task evidence that exists already, named by its one argument.
class ZQ_EXPORT UniquenessConstraintViolation : public resource_core::BaseMsgID {
public:
    /// @brief For a file path or an element address (UTF-16).
    explicit UniquenessConstraintViolation(const std::u16string& address)
        : BaseMsgID(kCatalog, "UniquenessConstraintViolation", {resource_core::MsgArg(address)}) {}
    /// @brief For a task's "type + id" (UTF-8).
    explicit UniquenessConstraintViolation(const std::string& task)
        : BaseMsgID(kCatalog, "UniquenessConstraintViolation", {resource_core::MsgArg(task)}) {}
};
}  // namespace alm::gdbmsg

/// @brief The messages of catalog "alm:artifacts": FileNotExisting(path, UTF-16; a UTF-8 text
/// appended to the message) and InvalidParentArtifact(artifact address, UTF-16).
namespace alm::artifacts {
/// @brief The catalog of these messages.
inline constexpr const char* kCatalog = "alm:artifacts";
ZQ_MESSAGE_2(kCatalog, FileNotExisting, std::u16string, std::string)
ZQ_MESSAGE_1(kCatalog, InvalidParentArtifact, std::u16string)
}  // namespace alm::artifacts

#undef ZQ_MESSAGE_0
#undef ZQ_MESSAGE_1
#undef ZQ_MESSAGE_2
