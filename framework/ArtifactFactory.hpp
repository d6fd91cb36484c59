#pragma once
// The base class of a handler service's factory for one storage, bound to one artifact graph.
// The public operations check type names against the service's metadata, paths against the
// storage and parents against the graph, create or find the artifacts in the graph and call the
// hooks (names ending in Impl) that a service's factory overrides.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "framework/AttributeMap.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "model/AddressAndType.hpp"
#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "model/IStorageHandler.hpp"
#include "pelk/StdShareable.hpp"

namespace alm {

class ZQ_EXPORT ArtifactFactory : public pelk::factory::full::StdShareable {
public:
    // An empty graph pointer raises std::invalid_argument before anything else is done.
    ArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                    std::shared_ptr<gdb::Graph> graph);
    ~ArtifactFactory() override;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.ArtifactFactory";
    const char* getFullyQualifiedPelkTypeName() const override;

    std::string getFileType(const std::u16string& path) const;
    std::string getElementType(const std::u16string& address, const Artifact& parent) const;

    // The artifact and whether this call created it; only a new artifact goes through the hook.
    std::pair<Artifact, bool> try_createFile(const std::string& type, const std::u16string& path,
                                             const AttributeMap& attributes);
    Artifact createFile(const std::string& type, const std::u16string& path, const AttributeMap& attributes);
    std::pair<Artifact, bool> try_createElement(const std::string& type, const std::u16string& address,
                                                const Artifact& parent, const AttributeMap& attributes);
    Artifact createElement(const std::string& type, const std::u16string& address, const Artifact& parent,
                           const AttributeMap& attributes);
    // The artifacts of the records getDirtyArtifactsImpl reports; a record that fails is skipped.
    std::vector<Artifact> createOrGetDirtyArtifacts();

    ArtifactStorage getStorage() const;
    std::shared_ptr<gdb::Graph> getGraph() const;
    std::shared_ptr<IStorageHandler> getStorageHandler() const;

protected:
    virtual Artifact createFileImpl(const Artifact& file, const AttributeMap& attributes);
    virtual Artifact createElementImpl(const Artifact& element, const AttributeMap& attributes);
    virtual std::string getFileTypeImpl(const std::u16string& address) const;
    virtual std::string getElementTypeImpl(const std::u16string& address, const Artifact& parent) const;
    virtual std::vector<AddressAndType> getDirtyArtifactsImpl() const;

    const utils::Logger& getLogger() const { return fLogger; }
    const HandlerServiceMetaData& getMetaData() const { return fMetaData; }

private:
    ArtifactStorage fStorage;
    std::shared_ptr<IStorageHandler> fStorageHandler;
    std::shared_ptr<gdb::Graph> fGraph;
    utils::Logger fLogger;
    HandlerServiceMetaData fMetaData;
};

}  // namespace alm
