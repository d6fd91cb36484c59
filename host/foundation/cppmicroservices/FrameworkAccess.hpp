#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/Framework.h"
#include "foundation/Export.hpp"
#include "foundation/Path.hpp"

/// @brief The host's access to the process's service framework and its bundle installer. Its
/// functions may be called from any thread.
namespace foundation::cppmicroservices {

/// @brief The framework of the process, created, started and given its component runtime on first
/// use, then the same one on every call; empty while switched off (setFrameworkEnabled).
HOST_EXPORT std::shared_ptr<::cppmicroservices::Framework> getFramework();

/// @brief Installs and starts the bundles of a folder given relative to the installation root
/// (an absolute folder stands for itself): every "*.so" in it with its manifest, in the order of
/// the file names.
///
/// An entry whose status cannot be read, that is no regular file or no sound shared library of
/// this machine, or whose bundle cannot be installed or started, is logged as an error and left
/// out; the others are returned. Before the framework sees a library, it is loaded in a helper
/// process (the program zq_bundle_probe beside this library): one that throws from its global
/// constructors, crashes, aborts or exits there, or does not load within the time limit
/// (setBundleLoadTimeLimit), or whose file changes from before its check to the end of that
/// trial, is logged as an error and left out, and so is every library when the helper cannot be
/// started. Bundles installed already are returned again, not installed twice nor tried again. A
/// missing folder or a path that is no folder is logged as a warning and gives none, as does a
/// switched-off framework (without a log entry).
/// @throws std::filesystem::filesystem_error when the folder cannot be listed.
HOST_EXPORT std::vector<::cppmicroservices::Bundle> installAndStart(fl::filesystem::upath folder);

/// @brief Sets the folder that relative bundle folders are resolved against; an empty path stands
/// for the working directory again.
HOST_EXPORT void setInstallationRoot(const fl::filesystem::upath& root);
/// @brief The folder that relative bundle folders are resolved against: the one set, else the
/// working directory at the time of the call.
HOST_EXPORT fl::filesystem::upath getInstallationRoot();

/// @brief Sets how long a bundle library may take to load in the helper process of installAndStart
/// before the helper is killed and the library left out; 30 seconds until set.
HOST_EXPORT void setBundleLoadTimeLimit(std::chrono::milliseconds limit);
/// @brief How long a bundle library may take to load in the helper process of installAndStart.
HOST_EXPORT std::chrono::milliseconds getBundleLoadTimeLimit();

/// @brief Switches the framework off (getFramework answers empty) or on again; on by default. A
/// framework created already is kept while switched off, and answered again once switched on.
HOST_EXPORT void setFrameworkEnabled(bool enabled);

}  // namespace foundation::cppmicroservices
