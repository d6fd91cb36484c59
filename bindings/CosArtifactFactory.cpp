/*
 * Gives scripts the operations of a native ArtifactFactory. The methods are free functions that
 * take the factory first and forward to it, fixing the arguments a script cannot pass, while the
 * properties read the native getters directly. registerArtifactFactoryClass puts the class-info
 * object into a package, and its defineClass then describes the constructor, methods and
 * properties to the host's class object.
 */
#include "bindings/CosArtifactFactory.hpp"

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"
#include "framework/ArtifactFactory.hpp"
#include "model/Graph.hpp"
#include "model/IStorageHandler.hpp"

namespace alm::ki {
namespace {

// Scripts pass no attributes: every create call gets a new, empty map.

std::string getFileType(ArtifactFactory* factory, const std::u16string& path) { return factory->getFileType(path); }

std::string getElementType(ArtifactFactory* factory, const std::u16string& address, const Artifact& parent) {
    return factory->getElementType(address, parent);
}

Artifact createFile(ArtifactFactory* factory, const std::string& type, const std::u16string& path) {
    return factory->createFile(type, path, {});
}

// The script cannot tell a found artifact from a new one: the flag is dropped.
Artifact tryCreateFile(ArtifactFactory* factory, const std::string& type, const std::u16string& path) {
    return factory->try_createFile(type, path, {}).first;
}

Artifact createElement(ArtifactFactory* factory, const std::string& type, const std::u16string& address,
                       const Artifact& parent) {
    return factory->createElement(type, address, parent, {});
}

Artifact tryCreateElement(ArtifactFactory* factory, const std::string& type, const std::u16string& address,
                          const Artifact& parent) {
    return factory->try_createElement(type, address, parent, {}).first;
}

std::vector<Artifact> createOrGetDirtyFiles(ArtifactFactory* factory) { return factory->createOrGetDirtyArtifacts(); }

}  // namespace

// The base destructor is virtual, so deleting through a base pointer still finds this class's
// operator delete and returns the calloc memory through utFree.
CosArtifactFactory::~CosArtifactFactory() = default;

void CosArtifactFactory::defineClass(pelk::COSClass& classObject) {
    using AnArtifact = type::Element<Artifact>;
    // ClassDefinition checks this word against the target's parameter count. createElement takes
    // four parameters for three script inputs, 3 + 1, so the word must carry kObjectFirst; without
    // it defineClass throws std::logic_error when it runs, not when it is compiled.
    constexpr pelk::factory::MethodAttributes objectFirst = pelk::factory::attributes::kObjectFirst;
    // These properties use the overload without a setter, so each is added with a null setter as
    // well as this flag.
    constexpr std::uint32_t readOnly = pelk::factory::impl::propertyFlags::kSetAccess2;
    ClassDefinition<ArtifactFactory>(classObject)
        .constructor(pelk::factory::attributes::kAccess2, &constructEmptyHandle<ArtifactFactory>)
        .method<type::Char, type::UString>("getFileType", objectFirst, &getFileType)
        .method<type::Char, type::UString, AnArtifact>("getElementType", objectFirst, &getElementType)
        .method<AnArtifact, type::Char, type::UString>("createFile", objectFirst, &createFile)
        .method<AnArtifact, type::Char, type::UString>("try_createFile", objectFirst, &tryCreateFile)
        .method<AnArtifact, type::Char, type::UString, AnArtifact>("createElement", objectFirst, &createElement)
        .method<AnArtifact, type::Char, type::UString, AnArtifact>("try_createElement", objectFirst, &tryCreateElement)
        .method<type::ElementRow<Artifact>>("createOrGetDirtyFiles", objectFirst, &createOrGetDirtyFiles)
        .property<type::Object<gdb::Graph>>("Graph", readOnly, &ArtifactFactory::getGraph)
        .property<type::Element<ArtifactStorage>>("Storage", readOnly, &ArtifactFactory::getStorage)
        .property<type::Object<IStorageHandler>>("StorageHandler", readOnly, &ArtifactFactory::getStorageHandler);
}

void registerArtifactFactoryClass(pelk::Package& package) {
    // The object is made before the package is called, so a failed allocation leaves the package
    // as it was.
    registerClassInfo<CosArtifactFactory>(package, "ArtifactFactory", "Creates artifacts using services.");
}

}  // namespace alm::ki
