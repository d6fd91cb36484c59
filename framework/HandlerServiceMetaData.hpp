#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/Export.hpp"
#include "pelk/StdShareable.hpp"

namespace cppmicroservices::service::component {
class ComponentContext;
}

namespace alm {

/// @brief The description of one handler service: its ID, the file types, element types,
/// extensions and task types it serves, and the element-resolution flag.
///
/// It owns the rules for valid keys and the normal forms in which type names (lower-cased with the
/// global locale) and extensions (utils::makeGenericExtension) are kept. An ID has at least 3
/// bytes, each a letter or digit, "_" or ":"; a type name at least 3, each a letter or digit or
/// "_"; an extension at least 1, each a letter or digit. The lists keep their keys sorted. A
/// setter that refuses a list may leave that list partly filled.
class ZQ_EXPORT HandlerServiceMetaData : public pelk::factory::full::StdShareable {
public:
    /// @brief Empty metadata: no ID, no keys, element resolution off.
    HandlerServiceMetaData();
    /// @brief Metadata from its six fields, set in this order through the setters.
    /// @throws as setID, setFileTypes, setElementTypes, setExtensions and setTaskTypes.
    HandlerServiceMetaData(const std::string& id, const std::vector<std::string>& fileTypes,
                           const std::vector<std::string>& elementTypes, const std::vector<std::string>& extensions,
                           const std::vector<std::string>& taskTypes, const bool& elementResolution);
    /// @brief Reads the component properties of an activated component: "component.name" and the
    /// lists and flag of the "ALMHandlerService." properties; an absent property gives none.
    ///
    /// Every property is read and cast before any setter runs.
    /// @throws std::invalid_argument for an empty context.
    /// @throws cppmicroservices::BadAnyCastException for a property of another type (a list must
    ///         be a vector of Any holding strings, the flag a bool).
    /// @throws the setters' messages for an invalid ID or key, or a repeated one.
    explicit HandlerServiceMetaData(
        const std::shared_ptr<cppmicroservices::service::component::ComponentContext>& context);
    /// @brief Reads a manifest component: its ID and the JSON text of its "properties".
    ///
    /// A list property may be an array, an object (its member values in key order) or a single
    /// string; null or absent gives none.
    /// @throws nlohmann::json::exception for text that is not JSON, or a value that is not a
    ///         string (the flag: not a bool).
    /// @throws the setters' messages for an invalid ID or key, or a repeated one.
    HandlerServiceMetaData(const std::string& id, const std::string& propertiesJson);

    /// @brief Copies the six fields, never the weak self.
    HandlerServiceMetaData(const HandlerServiceMetaData& other);
    /// @brief Moves the six fields, never the weak self; the source is left empty.
    HandlerServiceMetaData(HandlerServiceMetaData&& other) noexcept;
    /// @brief Copies the six fields; the object keeps its own weak self.
    HandlerServiceMetaData& operator=(const HandlerServiceMetaData& other);
    /// @brief Moves the six fields; the object keeps its own weak self, and the source is left
    /// empty.
    HandlerServiceMetaData& operator=(HandlerServiceMetaData&& other) noexcept;
    ~HandlerServiceMetaData() override;

    /// @brief 0: a script object that refers to the metadata keeps it alive.
    int getSharingType() const override;
    /// @brief The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerServiceMetaData";
    /// @brief kPelkTypeName, "alm.HandlerServiceMetaData".
    const char* getFullyQualifiedPelkTypeName() const override;

    /// @brief Whether a text is a valid service ID: at least 3 bytes, each a letter or digit, "_"
    /// or ":".
    static bool isValidID(const std::string& id);
    /// @brief Whether a text is a valid type name: at least 3 bytes, each a letter or digit, or "_".
    static bool isValidType(const std::string& type);
    /// @brief Whether a text is a valid extension: at least 1 byte, each a letter or digit (a
    /// leading "." is refused, by setExtensions too).
    static bool isValidExtension(const std::string& extension);

    /// @brief The service ID; empty until one is set.
    const std::string& getID() const;
    /// @brief Sets the service ID.
    /// @throws handler_services::InvalidServiceID (the ID) for an invalid ID, leaving the old one.
    void setID(const std::string& id);
    /// @brief The file types, lower-cased and sorted.
    std::vector<std::string> getFileTypes() const;
    /// @brief The element types, lower-cased and sorted.
    std::vector<std::string> getElementTypes() const;
    /// @brief The extensions, in their generic form and sorted.
    std::vector<std::string> getExtensions() const;
    /// @brief The task types, lower-cased and sorted.
    std::vector<std::string> getTaskTypes() const;
    /// @brief The file types as getFileTypes gives them, without a copy.
    const std::set<std::string>& fileTypes() const { return fFileTypes; }
    /// @brief The element types as getElementTypes gives them, without a copy.
    const std::set<std::string>& elementTypes() const { return fElementTypes; }
    /// @brief The extensions as getExtensions gives them, without a copy.
    const std::set<std::string>& extensions() const { return fExtensions; }
    /// @brief The task types as getTaskTypes gives them, without a copy.
    const std::set<std::string>& taskTypes() const { return fTaskTypes; }
    /// @brief Replaces the file types by the lower-cased forms of a list.
    /// @throws handler_services::InvalidTypeName (the entry) for an invalid type name.
    /// @throws handler_services::NonUniqueListOfTypes when two entries give the same form.
    void setFileTypes(const std::vector<std::string>& types);
    /// @brief Replaces the element types; as setFileTypes.
    void setElementTypes(const std::vector<std::string>& types);
    /// @brief Replaces the extensions by the generic forms of a list.
    /// @throws handler_services::InvalidExtension (the entry) for an invalid extension.
    /// @throws handler_services::NonUniqueListOfExtensions when two entries give the same form.
    void setExtensions(const std::vector<std::string>& extensions);
    /// @brief Replaces the task types; as setFileTypes.
    void setTaskTypes(const std::vector<std::string>& types);
    /// @brief Whether the service resolves element addresses; false by default.
    const bool& getElementResolution() const;
    /// @brief Sets the element-resolution flag.
    void setElementResolution(const bool& elementResolution);

    /// @brief Whether the service serves a file type, compared lower-cased.
    bool isFileType(const std::string& type) const;
    /// @brief Whether the service serves an element type, compared lower-cased.
    bool isElementType(const std::string& type) const;
    /// @brief Whether the service serves a type as a file or an element type.
    bool isAnyArtifactType(const std::string& type) const;
    /// @brief Whether the service serves a task type, compared lower-cased.
    bool isTaskType(const std::string& type) const;
    /// @brief Whether the service serves an extension, compared in its generic form ('.TXT' and
    /// 'txt' are the same).
    bool isExtension(const std::string& extension) const;
    /// @brief Refuses a type that isFileType does not know.
    /// @throws handler_services::UnsupportedType (the type as given).
    void throwIfNotFileType(const std::string& type) const;
    /// @brief Refuses a type that isElementType does not know.
    /// @throws handler_services::UnsupportedType (the type as given).
    void throwIfNotElementType(const std::string& type) const;
    /// @brief Refuses a type that isAnyArtifactType does not know.
    /// @throws handler_services::UnsupportedType (the type as given).
    void throwIfNotAnyArtifactType(const std::string& type) const;
    /// @brief Refuses a type that isTaskType does not know.
    /// @throws handler_services::UnsupportedType (the type as given).
    void throwIfNotTaskType(const std::string& type) const;
    /// @brief Refuses an extension that isExtension does not know.
    /// @throws handler_services::UnsupportedExtension (the extension as given).
    void throwIfNotExtension(const std::string& extension) const;

private:
    std::string fID;
    std::set<std::string> fFileTypes;
    std::set<std::string> fElementTypes;
    std::set<std::string> fExtensions;
    std::set<std::string> fTaskTypes;
    bool fElementResolution = false;
};

}  // namespace alm
