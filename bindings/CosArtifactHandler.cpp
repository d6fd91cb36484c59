/*
 * Gives scripts the operations of a native ArtifactHandler. Calls that need no adapting are bound
 * straight to its member functions; notifications and the two address calls go through free
 * functions that convert or fix arguments first. defineClass joins both kinds in one chain with
 * the read-only properties, and registerArtifactHandlerClass hands the class-info object to a
 * package.
 */
#include "bindings/CosArtifactHandler.hpp"

#include <memory>

#include "alm_utils/MsgIDConversion.hpp"
#include "alm_utils/UserMessage.hpp"
#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"
#include "framework/ArtifactFactory.hpp"
#include "framework/ArtifactHandler.hpp"
#include "model/Graph.hpp"
#include "model/IStorageHandler.hpp"
#include "model/Slot.hpp"

namespace alm::ki {
namespace {

// A message ID that names no message sends nothing and is no error.
void notifyUserFromScript(ArtifactHandler* handler, const std::string& type, const qvArray* messageId) {
    const std::shared_ptr<resource_core::BaseMsgID> message = convertBaseMsgIDFromK(messageId);
    if (!message) return;
    // The type is interpreted only once the ID has named a message, so an unknown type together
    // with an ID that names none goes unnoticed.
    const UserMessage notification = UserMessage::fromStringType(type, *message, 0);
    // The cast starts name lookup in UserMessageProvider, so a notifyUser declared in a derived
    // class cannot hide this overload.
    static_cast<const UserMessageProvider*>(handler)->notifyUser(notification);
}

// Scripts always have the handler load the file around the hook (skipLoad false).
std::vector<std::u16string> resolveElementAddressesFromScript(ArtifactHandler* handler,
                                                              const std::vector<Slot>& slots) {
    return handler->resolveElementAddresses(slots, false);
}

std::vector<std::u16string> redirectElementAddressesFromScript(ArtifactHandler* handler,
                                                               const std::vector<std::u16string>& addresses) {
    // The second argument is fixed here too, so a script passes the addresses alone.
    return handler->redirectElementAddresses(addresses, false);
}

}  // namespace

CosArtifactHandler::~CosArtifactHandler() = default;

void CosArtifactHandler::defineClass(pelk::COSClass& classObject) {
    using H = ArtifactHandler;
    using AnArtifact = type::Element<Artifact>;
    // Only the free functions get this word. notifyUserFromScript has three parameters for two
    // script inputs, 2 + 1, and is refused with std::logic_error without it. Member functions such
    // as save pass 0: ClassDefinition clears the bit for them anyway and records the class as the
    // self type of the signature instead.
    constexpr pelk::factory::MethodAttributes objectFirst = pelk::factory::attributes::kObjectFirst;
    // The flag goes with a null setter, since no property below passes one.
    constexpr std::uint32_t readOnly = pelk::factory::impl::propertyFlags::kSetAccess2;
    ClassDefinition<H>(classObject)
        .constructor(pelk::factory::attributes::kAccess2, &constructEmptyHandle<H>)
        .method<type::Void>("analyze", 0, &H::analyze)
        .method<type::Logical>("isFileLoaded", 0, &H::isFileLoaded)
        .method<type::Void>("loadFile", 0, &H::loadFile)
        .method<type::Logical>("hasUnsavedChanges", 0, &H::hasUnsavedChanges)
        .method<type::Void>("save", 0, &H::save)
        .method<type::Void>("closeFile", 0, &H::closeFile)
        .method<type::Void>("open", 0, &H::open)
        .method<type::Void, type::Char, type::Any>("notifyUser", objectFirst, &notifyUserFromScript)
        .method<type::UStringList, type::ElementList<Slot>>("resolveElementAddresses", objectFirst,
                                                            &resolveElementAddressesFromScript)
        .method<type::UStringList, type::UStringList>("redirectElementAddresses", objectFirst,
                                                      &redirectElementAddressesFromScript)
        .property<type::Object<gdb::Graph>>("Graph", readOnly, &H::getGraph)
        .property<type::Element<ArtifactStorage>>("Storage", readOnly, &H::getStorage)
        .property<type::Object<IStorageHandler>>("StorageHandler", readOnly, &H::getStorageHandler)
        .property<type::Object<ArtifactFactory>>("Factory", readOnly, &H::getFactory)
        .property<AnArtifact>("Artifact", readOnly, &H::getArtifact)
        .property<AnArtifact>("ParentArtifact", readOnly, &H::getParentArtifact);
}

void registerArtifactHandlerClass(pelk::Package& package) {
    // The package takes ownership with this call, so nothing is left to release here, even if it
    // throws.
    registerClassInfo<CosArtifactHandler>(package, "ArtifactHandler", "Analyzers artifacts using services.");
}

}  // namespace alm::ki
