#pragma once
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

/// @brief The base class of a handler service's factory for one storage, bound to one artifact
/// graph.
///
/// The public operations check type names against the service's metadata, paths against the
/// storage and parents against the graph, create or find the artifacts in the graph and call the
/// hooks (names ending in Impl) that a service's factory overrides. Type names are checked and
/// stored lower-cased; the empty type skips the check. An artifact the graph has created stays
/// there, with its type set, when a later step fails.
class ZQ_EXPORT ArtifactFactory : public pelk::factory::full::StdShareable {
public:
    /// @brief Binds the factory to the graph's instance of the storage (entered as a copy when it
    /// is of another model) and makes the storage's file operations.
    /// @throws std::invalid_argument for an empty graph pointer, before anything else is done.
    /// @throws gdbmsg::InvalidElement ("Storage") for an invalid storage.
    ArtifactFactory(const HandlerServiceMetaData& metaData, const ArtifactStorage& storage,
                    std::shared_ptr<gdb::Graph> graph);
    ~ArtifactFactory() override;

    /// @brief 0: a script object that refers to the factory keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.ArtifactFactory";
    /// @brief kPelkTypeName, "alm.ArtifactFactory".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief The type of the file at a path of the storage: getFileTypeImpl of its address, as
    /// the hook gives it (the base answers "").
    /// @throws artifacts::FileNotExisting (the path, "") when the storage has no such file.
    std::string getFileType(const std::u16string& path) const;
    /// @brief The type of an element of a file: getElementTypeImpl, as the hook gives it (the
    /// base answers "").
    /// @throws gdbmsg::InvalidExternalElement ("Parent Artifact") when the parent is invalid or
    ///         not of the graph's model.
    std::string getElementType(const std::u16string& address, const Artifact& parent) const;

    /// @brief The file artifact of a path of the storage, created when the graph lacks it.
    ///
    /// Checks, in this order: the storage, the type, the path. Only a new artifact gets the type
    /// and goes through createFileImpl, whose answer replaces it (the base hook answers an invalid
    /// artifact); an existing one is answered as the graph has it.
    /// @return the artifact and whether this call created it.
    /// @throws gdbmsg::InvalidExternalElement ("") when the factory's storage is not of the graph.
    /// @throws handler_services::UnsupportedType (the lowered type) for a type the service does not
    ///         serve as a file type.
    /// @throws gdbmsg::InvalidAddressForStorage (the path, the storage's address) for a path
    ///         outside the storage.
    /// @throws whatever the graph, the storage handler or the hook throws.
    std::pair<Artifact, bool> try_createFile(const std::string& type, const std::u16string& path,
                                             const AttributeMap& attributes);
    /// @brief try_createFile for a file that must be new.
    /// @return the artifact that createFileImpl answered.
    /// @throws gdbmsg::UniquenessConstraintViolation (the path) when the graph had the file; no
    ///         hook is called then. Otherwise as try_createFile.
    Artifact createFile(const std::string& type, const std::u16string& path, const AttributeMap& attributes);
    /// @brief The element artifact of an address under a parent, created when the graph lacks it;
    /// as try_createFile, with createElementImpl (the base answers an invalid artifact).
    /// @return the artifact and whether this call created it.
    /// @throws handler_services::UnsupportedType (the lowered type) for a type the service does not
    ///         serve as an element type; checked first, even before the parent.
    /// @throws gdbmsg::InvalidExternalElement ("Parent Artifact") when the parent is invalid or not
    ///         of the graph's model.
    /// @throws whatever the graph or the hook throws (an empty address: std::invalid_argument).
    std::pair<Artifact, bool> try_createElement(const std::string& type, const std::u16string& address,
                                                const Artifact& parent, const AttributeMap& attributes);
    /// @brief try_createElement for an element that must be new.
    /// @throws gdbmsg::UniquenessConstraintViolation (the address) when the graph had the element;
    ///         no hook is called then. Otherwise as try_createElement.
    Artifact createElement(const std::string& type, const std::u16string& address, const Artifact& parent,
                           const AttributeMap& attributes);
    /// @brief The artifacts of the records getDirtyArtifactsImpl reports, created or found, in the
    /// records' order, with no attributes.
    ///
    /// A record that fails is skipped; an element record whose file artifact is invalid (as the
    /// base createFileImpl makes it) adds nothing; a file record adds its artifact even when that
    /// is invalid.
    /// @throws whatever getDirtyArtifactsImpl itself throws.
    std::vector<Artifact> createOrGetDirtyArtifacts();

    /// @brief The graph's instance of the storage.
    ArtifactStorage getStorage() const;
    /// @brief The graph the factory works in.
    std::shared_ptr<gdb::Graph> getGraph() const;
    /// @brief The file operations of the storage, made by the constructor.
    std::shared_ptr<IStorageHandler> getStorageHandler() const;

protected:
    /// @brief Completes a new file artifact (its type already set); the answer replaces it. The
    /// base answers an invalid artifact.
    virtual Artifact createFileImpl(const Artifact& file, const AttributeMap& attributes);
    /// @brief Completes a new element artifact (its type already set); the answer replaces it.
    /// The base answers an invalid artifact.
    virtual Artifact createElementImpl(const Artifact& element, const AttributeMap& attributes);
    /// @brief The type of the file at an address of the storage; the base answers "".
    virtual std::string getFileTypeImpl(const std::u16string& address) const;
    /// @brief The type of the element at an address under a parent; the base answers "".
    virtual std::string getElementTypeImpl(const std::u16string& address, const Artifact& parent) const;
    /// @brief The changed artifacts of the storage, for createOrGetDirtyArtifacts; the base
    /// answers none.
    virtual std::vector<AddressAndType> getDirtyArtifactsImpl() const;

    /// @brief The factory's logger, named after the service ID.
    const utils::Logger& getLogger() const { return fLogger; }
    /// @brief The copy of the service's metadata that the type checks use.
    const HandlerServiceMetaData& getMetaData() const { return fMetaData; }

private:
    ArtifactStorage fStorage;
    std::shared_ptr<IStorageHandler> fStorageHandler;
    std::shared_ptr<gdb::Graph> fGraph;
    utils::Logger fLogger;
    HandlerServiceMetaData fMetaData;
};

}  // namespace alm
