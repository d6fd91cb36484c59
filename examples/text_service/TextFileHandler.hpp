#pragma once
// The text service's handler: loading reads the whole file into memory; nothing is ever edited,
// so there are no unsaved changes. The analysis counts lines and words and tells the user.
#include <memory>
#include <optional>
#include <string>

#include "framework/ArtifactHandler.hpp"

namespace examples {

class TextFileHandler : public alm::ArtifactHandler {
public:
    using ArtifactHandler::ArtifactHandler;

protected:
    bool isFileLoadedImpl() const override;
    // A file that cannot be read raises std::runtime_error and stays unloaded.
    void loadFileImpl() const override;
    bool hasUnsavedChangesImpl() const override;
    void closeFileImpl() const override;
    void analyzeImpl() override;

private:
    // The file's path on disk: the storage's root folder joined with the file's address.
    std::u16string filePath() const;

    // The loaded state lives in the handler; the base class's const hooks load and close.
    mutable std::optional<std::string> fContent;
};

}  // namespace examples
