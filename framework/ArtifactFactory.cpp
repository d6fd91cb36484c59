/*
 * Creates file and element artifacts of one storage in one graph, with hooks through which a
 * subclass chooses types and finishes new artifacts. The public methods check their input first
 * and then ask the graph to create or find the artifact; the creation hooks run only for one that
 * is new. createFile and createElement build on the try_ methods and turn an existing artifact
 * into an error.
 */
#include "framework/ArtifactFactory.hpp"

#include "framework/Messages.hpp"
#include "framework/internal/GraphAccess.hpp"
#include "framework/internal/Text.hpp"

namespace alm {

ArtifactFactory::ArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                                 std::shared_ptr<gdb::Graph> graph)
    : fGraph(std::move(graph)), fLogger(metaData.getID(), false), fMetaData(metaData) {
    // The member is tested because the parameter has been moved from. This comes first, as the
    // storage lookup below dereferences the graph.
    requireGraph(fGraph, "alm::ArtifactFactory");
    if (!storage) raise<gdbmsg::InvalidElement>(std::string("Storage"));
    fStorage = graphInstanceOf(*fGraph, storage);
    fStorageHandler = makeStorageHandler(fStorage);
}

ArtifactFactory::~ArtifactFactory() = default;

int ArtifactFactory::getSharingType() const { return 0; }

const char* ArtifactFactory::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

// The path must name an existing file, but the hook receives the storage's address for it, not the
// path as given.
std::string ArtifactFactory::getFileType(const std::u16string& path) const {
    if (!fStorageHandler->isExistingFile(path)) raise<artifacts::FileNotExisting>(path, std::string());
    return getFileTypeImpl(fStorageHandler->getFileAddress(path));
}

std::string ArtifactFactory::getElementType(const std::u16string& address, const Artifact& parent) const {
    if (!belongsToGraph(parent.get(), *fGraph)) raise<gdbmsg::InvalidExternalElement>(std::string("Parent Artifact"));
    return getElementTypeImpl(address, parent);
}

std::pair<Artifact, bool> ArtifactFactory::try_createFile(const std::string& type, const std::u16string& path,
                                                          const AttributeMap& attributes) {
    if (!belongsToGraph(fStorage.get(), *fGraph)) raise<gdbmsg::InvalidExternalElement>(std::string());
    const std::string lowered = lowerCase(type);
    // An empty type is allowed and leaves the artifact untyped. Other types are checked and stored
    // in lower case, so "Text" becomes "text".
    if (!lowered.empty()) fMetaData.throwIfNotFileType(lowered);
    if (!fStorageHandler->isAddressForStorage(path))
        raise<gdbmsg::InvalidAddressForStorage>(path, fStorage->getAddress());

    std::pair<Artifact, bool> result = fGraph->try_createArtifact(fStorageHandler->getFileAddress(path), fStorage);
    // An artifact that already existed keeps its type, and the attributes are ignored. For a new
    // one the type is set before the hook runs, so the hook can read it. The hook's answer
    // replaces the artifact, so a null answer gives a null artifact with true, while the graph's
    // own artifact was already made.
    if (result.second) {
        result.first->setType(lowered);
        result.first = createFileImpl(result.first, attributes);
    }
    return result;
}

Artifact ArtifactFactory::createFile(const std::string& type, const std::u16string& path,
                                     const AttributeMap& attributes) {
    auto [artifact, created] = try_createFile(type, path, attributes);
    if (!created) raise<gdbmsg::UniquenessConstraintViolation>(path);
    return artifact;
}

// Works like try_createFile, but the address goes to the graph as given, without the storage
// handler, and the parent must belong to this factory's graph.
std::pair<Artifact, bool> ArtifactFactory::try_createElement(const std::string& type, const std::u16string& address,
                                                             const Artifact& parent, const AttributeMap& attributes) {
    const std::string lowered = lowerCase(type);
    if (!lowered.empty()) fMetaData.throwIfNotElementType(lowered);
    if (!belongsToGraph(parent.get(), *fGraph)) raise<gdbmsg::InvalidExternalElement>(std::string("Parent Artifact"));

    std::pair<Artifact, bool> result = fGraph->try_createArtifact(address, parent);
    if (result.second) {
        result.first->setType(lowered);
        result.first = createElementImpl(result.first, attributes);
    }
    return result;
}

Artifact ArtifactFactory::createElement(const std::string& type, const std::u16string& address, const Artifact& parent,
                                        const AttributeMap& attributes) {
    auto [artifact, created] = try_createElement(type, address, parent, attributes);
    if (!created) raise<gdbmsg::UniquenessConstraintViolation>(address);
    return artifact;
}

// A record without a parent address is a file. One with Address "e1" and ParentAddress "a.txt" is
// an element, so a.txt is fetched or created first and stays in the graph even if the element then
// fails. Two records for the same existing artifact list it twice. An error from
// getDirtyArtifactsImpl itself is not caught and reaches the caller.
std::vector<Artifact> ArtifactFactory::createOrGetDirtyArtifacts() {
    const AttributeMap noAttributes;
    std::vector<Artifact> artifacts;
    for (const AddressAndType& record : getDirtyArtifactsImpl()) {
        try {
            if (record.ParentAddress.empty()) {
                artifacts.push_back(try_createFile(record.Type, record.Address, noAttributes).first);
                continue;
            }
            Artifact parent = try_createFile(record.ParentType, record.ParentAddress, noAttributes).first;
            if (parent) artifacts.push_back(try_createElement(record.Type, record.Address, parent, noAttributes).first);
        } catch (...) {
            // A record that cannot be made is skipped; the others still count.
        }
    }
    return artifacts;
}

ArtifactStorage ArtifactFactory::getStorage() const { return fStorage; }

std::shared_ptr<gdb::Graph> ArtifactFactory::getGraph() const { return fGraph; }

std::shared_ptr<IStorageHandler> ArtifactFactory::getStorageHandler() const { return fStorageHandler; }

// The default answer is empty, so a subclass that wants its new files returned must override this,
// if only to hand back the artifact it was given.
Artifact ArtifactFactory::createFileImpl(const Artifact&, const AttributeMap&) { return Artifact(); }

Artifact ArtifactFactory::createElementImpl(const Artifact&, const AttributeMap&) { return Artifact(); }

std::string ArtifactFactory::getFileTypeImpl(const std::u16string&) const { return ""; }

std::string ArtifactFactory::getElementTypeImpl(const std::u16string&, const Artifact&) const { return ""; }

std::vector<AddressAndType> ArtifactFactory::getDirtyArtifactsImpl() const { return {}; }

}  // namespace alm
