/*
 * Decides the type from the extension alone, without opening the file. If the service's first file
 * type is "text" and it declares txt, notes.txt gets "text".
 */
#include "text_service/TextFileFactory.hpp"

#include <filesystem>

#include "alm_utils/Extension.hpp"

namespace examples {

alm::Artifact TextFileFactory::createFileImpl(const alm::Artifact& file, const alm::AttributeMap&) { return file; }

std::string TextFileFactory::getFileTypeImpl(const std::u16string& address) const {
    const std::string extension = alm::utils::makeGenericExtension(std::filesystem::path(address).extension().string());
    const auto types = getMetaData().getFileTypes();
    // The test for an empty list also keeps front() below valid.
    if (types.empty() || !getMetaData().isExtension(extension)) return "";
    return types.front();
}

}  // namespace examples
