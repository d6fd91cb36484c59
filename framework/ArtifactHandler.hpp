#pragma once
// The base class of a handler service's handler for one artifact of a graph: a file, or an element
// inside a file. The public operations are not virtual: they carry the policy for loading the
// file and for unsaved changes, and call the hooks (names ending in Impl) that services override.
#include <memory>
#include <string>
#include <vector>

#include "alm_utils/Logger.hpp"
#include "alm_utils/UserMessage.hpp"
#include "framework/Export.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "model/Artifact.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "model/IStorageHandler.hpp"
#include "model/Slot.hpp"
#include "pelk/StdShareable.hpp"

namespace alm {

class ArtifactFactory;

class ZQ_EXPORT ArtifactHandler : public pelk::factory::full::StdShareable, public UserMessageProvider {
public:
    // Resolves the artifact, its file and the file's storage in the graph and obtains the service's
    // factory for that storage through the registry; so it must not run inside a service's activation.
    ArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                    std::shared_ptr<gdb::Graph> graph);
    ~ArtifactHandler() override;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.ArtifactHandler";
    const char* getFullyQualifiedPelkTypeName() const override;

    bool isFileLoaded() const;
    void loadFile() const;
    // False while the file is not loaded.
    bool hasUnsavedChanges() const;
    // Saves only a loaded file.
    void save() const;
    void closeFile() const;
    // Opens the file, or the element, according to the kind of the artifact.
    void open() const;
    // Runs once per handler; loads the file for the analysis when it is not loaded.
    void analyze();
    std::vector<std::u16string> resolveElementAddresses(const std::vector<Slot>& slots, bool skipLoad) const;
    std::vector<std::u16string> redirectElementAddresses(const std::vector<std::u16string>& addresses,
                                                         bool skipLoad) const;

    Artifact getArtifact() const;
    Artifact getParentArtifact() const;
    ArtifactStorage getStorage() const;
    std::shared_ptr<IStorageHandler> getStorageHandler() const;
    std::shared_ptr<ArtifactFactory> getFactory() const;
    std::shared_ptr<gdb::Graph> getGraph() const;

protected:
    virtual bool isFileLoadedImpl() const;
    virtual void loadFileImpl() const;
    virtual bool hasUnsavedChangesImpl() const;
    virtual void saveImpl() const;
    virtual void closeFileImpl() const;
    virtual void analyzeImpl();
    virtual void openFileImpl() const;
    virtual void openElementImpl() const;
    virtual std::vector<std::u16string> resolveElementAddressesImpl(const std::vector<Slot>& slots) const;
    virtual std::vector<std::u16string> redirectElementAddressesImpl(
        const std::vector<std::u16string>& addresses) const;

    const HandlerServiceMetaData& getMetaData() const { return metaData; }

private:
    // Before an operation on the file: refuses a loaded file with unsaved changes (as the given
    // test tells), or loads the file; answers whether this call loaded it.
    bool loadForOperation(bool (ArtifactHandler::*hasUnsaved)() const) const;
    template <class Input, class Hook>
    std::vector<std::u16string> onAddresses(const std::vector<Input>& input, bool skipLoad, Hook hook) const;

    Artifact artifact;
    Artifact parentArtifact;
    ArtifactStorage storage;
    std::shared_ptr<IStorageHandler> storageHandler;
    std::shared_ptr<ArtifactFactory> factory;
    std::shared_ptr<gdb::Graph> graph;
    utils::Logger logger;
    bool analyzed = false;
    HandlerServiceMetaData metaData;
};

}  // namespace alm
