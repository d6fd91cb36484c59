/*
 * Keeps the file's bytes in fContent from loading to closing, and whether that optional holds a
 * value is the whole loaded state. Analysis counts from this copy, so later changes on disk don't
 * show until the file is loaded again.
 */
#include "text_service/TextFileHandler.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/I18n.hpp"
#include "foundation/MsgID.hpp"
#include "text_service/TextFileService.hpp"

namespace examples {

bool TextFileHandler::isFileLoadedImpl() const { return fContent.has_value(); }

void TextFileHandler::loadFileImpl() const {
    const std::filesystem::path path(filePath());
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Checked before fContent is assigned, so a failed read leaves the earlier state untouched.
    if (!in || !(text << in.rdbuf())) throw std::runtime_error("cannot read the file '" + path.string() + "'");
    fContent = text.str();
}

bool TextFileHandler::hasUnsavedChangesImpl() const { return false; }

void TextFileHandler::closeFileImpl() const { fContent.reset(); }

void TextFileHandler::analyzeImpl() {
    if (!fContent) return;  // an element: nothing of its own to count
    std::istringstream text(*fContent);
    long lines = 0;
    long words = 0;
    // A final newline adds no extra line, and words are split at whitespace: "a b\nc\n" gives 2
    // lines and 3 words.
    for (std::string line; std::getline(text, line); ++lines) {
        std::istringstream inLine(line);
        for (std::string word; inLine >> word;) ++words;
    }
    const std::u16string label = getArtifact()->getLabel();
    notifyUser(alm::UserMessage::fromStringType(
        "info", resource_core::BaseMsgID(TextFileService::kCatalog, "Analyzed", {label, lines, words}), 0));
}

std::u16string TextFileHandler::filePath() const {
    return getStorage()->getAddress() + u"/" + getParentArtifact()->getAddress();
}

}  // namespace examples
