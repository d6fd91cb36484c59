#pragma once
// The artifact handler of a host-language service: each hook calls the Korvel function named by
// the handler's class name, a point and the operation's name, with the handler itself first, and
// converts its answer.
#include <memory>
#include <string>
#include <vector>

#include "framework/ArtifactHandler.hpp"

namespace alm::services {

class CustomKArtifactHandler : public ArtifactHandler {
public:
    CustomKArtifactHandler(const HandlerServiceMetaData& metaData, const Artifact& artifact,
                           std::shared_ptr<gdb::Graph> graph, const std::string& handlerClassName);
    ~CustomKArtifactHandler() override;

protected:
    bool isFileLoadedImpl() const override;
    void loadFileImpl() const override;
    bool hasUnsavedChangesImpl() const override;
    void saveImpl() const override;
    void closeFileImpl() const override;
    void analyzeImpl() override;
    void openFileImpl() const override;
    void openElementImpl() const override;
    // The list the function answers, whatever its length.
    std::vector<std::u16string> resolveElementAddressesImpl(const std::vector<Slot>& slots) const override;
    std::vector<std::u16string> redirectElementAddressesImpl(
        const std::vector<std::u16string>& addresses) const override;

private:
    template <class Result, class... Inputs>
    Result callHandlerMethod(const char* operation, const Inputs&... inputs) const;

    std::string handlerClassName;
};

}  // namespace alm::services
