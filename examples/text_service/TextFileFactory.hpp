#pragma once
// The text service's factory: a file whose extension the service declares has the service's
// file type, and a new file artifact is handed back as the graph made it.
#include <string>

#include "framework/ArtifactFactory.hpp"

namespace examples {

class TextFileFactory : public alm::ArtifactFactory {
public:
    using ArtifactFactory::ArtifactFactory;

protected:
    alm::Artifact createFileImpl(const alm::Artifact& file, const alm::AttributeMap& attributes) override;
    // The service's first file type for a declared extension; "" (no type) for any other file.
    std::string getFileTypeImpl(const std::u16string& address) const override;
};

}  // namespace examples
