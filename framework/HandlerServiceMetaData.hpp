#pragma once
// The description of one handler service: its ID, the file types, element types, extensions and
// task types it serves, and the element-resolution flag. It owns the rules for valid keys and the
// normal forms in which type names (lower-cased) and extensions (generic form) are kept.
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

class ZQ_EXPORT HandlerServiceMetaData : public pelk::factory::full::StdShareable {
public:
    HandlerServiceMetaData();
    HandlerServiceMetaData(const std::string& id, const std::vector<std::string>& fileTypes,
                           const std::vector<std::string>& elementTypes, const std::vector<std::string>& extensions,
                           const std::vector<std::string>& taskTypes, const bool& elementResolution);
    // Reads the component properties of an activated component.
    explicit HandlerServiceMetaData(
        const std::shared_ptr<cppmicroservices::service::component::ComponentContext>& context);
    // Reads a manifest component: its ID and the JSON text of its "properties".
    HandlerServiceMetaData(const std::string& id, const std::string& propertiesJson);

    // Copies and moves carry the six fields, never the weak self.
    HandlerServiceMetaData(const HandlerServiceMetaData& other);
    HandlerServiceMetaData(HandlerServiceMetaData&& other) noexcept;
    HandlerServiceMetaData& operator=(const HandlerServiceMetaData& other);
    HandlerServiceMetaData& operator=(HandlerServiceMetaData&& other) noexcept;
    ~HandlerServiceMetaData() override;

    int getSharingType() const override;
    // The script class name, also known without an object.
    static constexpr const char* kPelkTypeName = "alm.HandlerServiceMetaData";
    const char* getFullyQualifiedPelkTypeName() const override;

    static bool isValidID(const std::string& id);
    static bool isValidType(const std::string& type);
    static bool isValidExtension(const std::string& extension);

    const std::string& getID() const;
    void setID(const std::string& id);
    std::vector<std::string> getFileTypes() const;
    std::vector<std::string> getElementTypes() const;
    std::vector<std::string> getExtensions() const;
    std::vector<std::string> getTaskTypes() const;
    // The same keys in the same order, without a copy.
    const std::set<std::string>& fileTypes() const { return fFileTypes; }
    const std::set<std::string>& elementTypes() const { return fElementTypes; }
    const std::set<std::string>& extensions() const { return fExtensions; }
    const std::set<std::string>& taskTypes() const { return fTaskTypes; }
    void setFileTypes(const std::vector<std::string>& types);
    void setElementTypes(const std::vector<std::string>& types);
    void setExtensions(const std::vector<std::string>& extensions);
    void setTaskTypes(const std::vector<std::string>& types);
    const bool& getElementResolution() const;
    void setElementResolution(const bool& elementResolution);

    bool isFileType(const std::string& type) const;
    bool isElementType(const std::string& type) const;
    bool isAnyArtifactType(const std::string& type) const;
    bool isTaskType(const std::string& type) const;
    bool isExtension(const std::string& extension) const;
    void throwIfNotFileType(const std::string& type) const;
    void throwIfNotElementType(const std::string& type) const;
    void throwIfNotAnyArtifactType(const std::string& type) const;
    void throwIfNotTaskType(const std::string& type) const;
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
