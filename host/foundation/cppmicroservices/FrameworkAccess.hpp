#pragma once
// The host's access to the process's service framework and its bundle installer.
#include <chrono>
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
// others are returned. Before the framework sees a library, its file is checked and it is loaded
// in a helper process (the program zq_bundle_probe beside this library): one that crashes, aborts,
// throws or hangs there, or whose file changes meanwhile, is logged and left out. Bundles installed already are returned again, not installed twice. A
// missing folder, a path that is no folder, or no framework gives none; a folder that cannot be
// listed throws std::filesystem::filesystem_error.
HOST_EXPORT std::vector<::cppmicroservices::Bundle> installAndStart(fl::filesystem::upath folder);

// The folder that relative bundle folders are resolved against; the working directory until set.
HOST_EXPORT void setInstallationRoot(const fl::filesystem::upath& root);
HOST_EXPORT fl::filesystem::upath getInstallationRoot();

// How long a bundle library may take to load in the helper process before it is left out; 30 seconds
// until set.
HOST_EXPORT void setBundleLoadTimeLimit(std::chrono::milliseconds limit);
HOST_EXPORT std::chrono::milliseconds getBundleLoadTimeLimit();

// Switches the framework off (getFramework answers empty) or on again; on by default.
HOST_EXPORT void setFrameworkEnabled(bool enabled);

}  // namespace foundation::cppmicroservices
