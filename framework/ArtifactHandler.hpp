#pragma once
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

/// @brief The base class of a handler service's handler for one artifact of a graph: a file, or
/// an element inside a file.
///
/// The public operations are not virtual: they carry the policy for loading the file and for
/// unsaved changes, and call the hooks (names ending in Impl) that services override. Whether the
/// file is loaded is the hooks' state: the handler asks isFileLoadedImpl each time. An operation
/// that loads the file itself closes it again before it returns, also when it fails.
class ZQ_EXPORT ArtifactHandler : public pelk::factory::full::StdShareable, public UserMessageProvider {
public:
    /// @brief Resolves the artifact, its file and the file's storage in the graph and obtains the
    /// service's factory for that storage through the registry; so it must not run inside a
    /// service's activation.
    ///
    /// Artifacts and the storage of another model are entered in the graph as copies first.
    /// @throws std::invalid_argument for an empty graph pointer, before anything else.
    /// @throws gdbmsg::InvalidElement ("Artifact") for an invalid artifact.
    /// @throws artifacts::InvalidParentArtifact (the artifact's address) for an element without a
    ///         valid file.
    /// @throws gdbmsg::InvalidElement ("Storage") when the file has no valid storage.
    /// @throws std::runtime_error when the registry gives no service for the metadata's ID (not
    ///         registered, or its activation failed).
    /// @throws std::logic_error when called from inside a service's activation (the registry's
    ///         re-entry check).
    ArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                    std::shared_ptr<gdb::Graph> graph);
    ~ArtifactHandler() override;

    /// @brief 0: a script object that refers to the handler keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.ArtifactHandler";
    /// @brief kPelkTypeName, "alm.ArtifactHandler".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief Whether the file is loaded: isFileLoadedImpl.
    bool isFileLoaded() const;
    /// @brief Loads the file: loadFileImpl, also when it is loaded already.
    void loadFile() const;
    /// @brief False while the file is not loaded; else hasUnsavedChangesImpl.
    bool hasUnsavedChanges() const;
    /// @brief Saves only a loaded file (saveImpl); otherwise does nothing.
    void save() const;
    /// @brief Closes the file: closeFileImpl, also when it is not loaded.
    void closeFile() const;
    /// @brief Opens the file, or the element, according to the kind of the artifact
    /// (openFileImpl or openElementImpl).
    void open() const;
    /// @brief Analyzes the artifact: for a file, loads it when it is not loaded, sets its label
    /// from the storage handler, runs analyzeImpl and closes a file it loaded; for an element,
    /// only analyzeImpl.
    ///
    /// Runs once per handler: the handler counts as analyzed once the file is loaded, also when
    /// the label or analyzeImpl then fails.
    /// @throws handler_services::AlreadyAnalyzed on a second call.
    /// @throws handler_services::UnsavedChanges (the file's address) when the file is loaded and
    ///         hasUnsavedChangesImpl answers true; nothing is loaded, closed or marked.
    /// @throws whatever loadFileImpl (leaving the handler not analyzed), the storage handler or
    ///         analyzeImpl throws.
    void analyze();
    /// @brief The element addresses the slots stand for: resolveElementAddressesImpl, with the
    /// file loaded for the call and closed again when this call loaded it.
    /// @param slots the slots to resolve; none answers none, without a load or a hook.
    /// @param skipLoad true calls the hook directly, whatever the file's state.
    /// @return the hook's answer, unchanged (the base answers one empty text per slot).
    /// @throws handler_services::UnsavedChanges (the file's address), unless skipLoad, when the
    ///         file is loaded with unsaved changes (hasUnsavedChanges).
    /// @throws whatever the load or the hook throws.
    std::vector<std::u16string> resolveElementAddresses(const std::vector<Slot>& slots, bool skipLoad) const;
    /// @brief The addresses that the given element addresses now stand for:
    /// redirectElementAddressesImpl, loaded and guarded as resolveElementAddresses.
    /// @param addresses the element addresses; none answers none, without a load or a hook.
    /// @param skipLoad true calls the hook directly, whatever the file's state.
    /// @return the hook's answer, unchanged (the base answers one empty text per address).
    /// @throws handler_services::UnsavedChanges as resolveElementAddresses, and whatever the load
    ///         or the hook throws.
    std::vector<std::u16string> redirectElementAddresses(const std::vector<std::u16string>& addresses,
                                                         bool skipLoad) const;

    /// @brief The graph's instance of the artifact (for a file, the same as getParentArtifact).
    Artifact getArtifact() const;
    /// @brief The graph's instance of the artifact's file: the file itself, or an element's file.
    Artifact getParentArtifact() const;
    /// @brief The graph's instance of the file's storage.
    ArtifactStorage getStorage() const;
    /// @brief The file operations of the storage, made by the constructor.
    std::shared_ptr<IStorageHandler> getStorageHandler() const;
    /// @brief The service's factory for the storage; empty when the service's
    /// createArtifactFactoryImpl answers none, and every operation still works then.
    std::shared_ptr<ArtifactFactory> getFactory() const;
    /// @brief The graph the handler works in.
    std::shared_ptr<gdb::Graph> getGraph() const;

protected:
    /// @brief Whether the service has the file loaded; the base answers false.
    virtual bool isFileLoadedImpl() const;
    /// @brief Loads the file; the base does nothing.
    virtual void loadFileImpl() const;
    /// @brief Whether the loaded file has unsaved changes; the base answers true, so that a
    /// handler that can load files must say otherwise.
    virtual bool hasUnsavedChangesImpl() const;
    /// @brief Saves the loaded file; the base does nothing.
    virtual void saveImpl() const;
    /// @brief Closes the file; the base does nothing.
    virtual void closeFileImpl() const;
    /// @brief The service's analysis of the artifact; the base does nothing.
    virtual void analyzeImpl();
    /// @brief Opens the file for the user; the base does nothing.
    virtual void openFileImpl() const;
    /// @brief Opens the element for the user; the base does nothing.
    virtual void openElementImpl() const;
    /// @brief The element address of each slot, in the slots' order; the base answers one empty
    /// text per slot. Called only with at least one slot.
    virtual std::vector<std::u16string> resolveElementAddressesImpl(const std::vector<Slot>& slots) const;
    /// @brief The current address of each element address, in order; the base answers one empty
    /// text per address. Called only with at least one address.
    virtual std::vector<std::u16string> redirectElementAddressesImpl(
        const std::vector<std::u16string>& addresses) const;

    /// @brief The copy of the service's metadata that the handler was made with.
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
