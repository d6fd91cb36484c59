#pragma once
// The host's access to the process's service framework and its bundle installer.
#include <memory>
#include <vector>

#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/Framework.h"
#include "foundation/Export.hpp"
#include "foundation/Path.hpp"

namespace foundation::cppmicroservices {

// The framework of the process, created and started on first use; empty while switched off.
HOST_EXPORT std::shared_ptr<::cppmicroservices::Framework> getFramework();

// Installs and starts the bundles of a folder given relative to the installation root: every
// "*.so" in it with its manifest, in the order of the file names. A bundle that cannot be
// installed or started, or an entry whose status cannot be read, is logged and left out; the
// others are returned. Bundles installed already are returned again, not installed twice. A
// missing folder, a path that is no folder, or no framework gives none; a folder that cannot be
// listed throws std::filesystem::filesystem_error.
HOST_EXPORT std::vector<::cppmicroservices::Bundle> installAndStart(fl::filesystem::upath folder);

// The folder that relative bundle folders are resolved against; the working directory until set.
HOST_EXPORT void setInstallationRoot(const fl::filesystem::upath& root);
HOST_EXPORT fl::filesystem::upath getInstallationRoot();

// Switches the framework off (getFramework answers empty) or on again; on by default.
HOST_EXPORT void setFrameworkEnabled(bool enabled);

}  // namespace foundation::cppmicroservices
