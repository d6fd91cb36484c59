#pragma once
#include <memory>
#include <string>

#include "cppmicroservices/AnyMap.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

class BundleContext;

namespace detail {
struct Access;
struct BundleData;
}  // namespace detail

/// @brief A handle to an installed bundle: a shared library with its manifest (see the README for
/// the format). Copies refer to the same bundle; a default handle refers to none.
///
/// This stand-in offers the members listed here, a subset of the real framework's Bundle: a bundle
/// is installed once and never uninstalled, has no version, resources or properties of its own,
/// and sends no events. Its library stays loaded for the life of the process.
class HOST_EXPORT Bundle {
public:
    /// @brief The states of a bundle's life; a bundle is in one at a time.
    enum State : int {
        STATE_UNINSTALLED = 0x01,  ///< Its framework no longer exists (bundles are not uninstalled here).
        STATE_INSTALLED = 0x02,    ///< Installed and never started.
        STATE_RESOLVED = 0x04,     ///< Stopped after a start.
        STATE_STARTING = 0x08,     ///< Being started; the system bundle after Framework::Init.
        STATE_STOPPING = 0x10,     ///< Being stopped.
        STATE_ACTIVE = 0x20        ///< Started.
    };

    /// @brief A handle that refers to no bundle.
    Bundle();
    /// @brief A handle to the same bundle.
    Bundle(const Bundle&);
    /// @brief Refers to the other handle's bundle.
    Bundle& operator=(const Bundle&);
    /// @brief Takes the other handle's bundle over; the other refers to none.
    Bundle(Bundle&&) noexcept;
    /// @brief Takes the other handle's bundle over; the other refers to none.
    Bundle& operator=(Bundle&&) noexcept;
    virtual ~Bundle();

    /// @brief Whether the handle refers to a bundle; true in every state, also once its framework
    /// is gone.
    explicit operator bool() const;
    /// @brief Whether both handles refer to the same bundle, or both to none.
    bool operator==(const Bundle& other) const;
    /// @brief The opposite of operator==.
    bool operator!=(const Bundle& other) const { return !(*this == other); }
    /// @brief Whether this bundle's ID is lower than the other's.
    /// @throws std::invalid_argument when either handle refers to no bundle.
    bool operator<(const Bundle& other) const;

    /// @brief The bundle's state; STATE_UNINSTALLED once its framework no longer exists.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    State GetState() const;
    /// @brief The bundle's ID: 0 for the system bundle, then 1, 2, ... in the order of installation
    /// into its framework.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    long GetBundleId() const;
    /// @brief The path the bundle was installed from; "System Bundle" for the system bundle.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    std::string GetLocation() const;
    /// @brief The manifest's "bundle.symbolic_name"; "system_bundle" for the system bundle.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    std::string GetSymbolicName() const;
    /// @brief The manifest's members (read from a manifest file, with keys compared without regard
    /// to case); the "scr" header holds the bundle's component descriptions. The system bundle has
    /// only "bundle.symbolic_name".
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    const AnyMap& GetHeaders() const;
    /// @brief The bundle's context; an invalid context unless the bundle is starting or active.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    BundleContext GetBundleContext() const;

    /// @brief Starts the bundle: each component of its "scr" header is registered as a service
    /// under its interfaces, and an immediate one, or one without a service, is created at once; a
    /// component whose description cannot be read is logged and skipped. Does nothing when the
    /// bundle is active; starting the system bundle just makes it active.
    ///
    /// When starting its components throws, the bundle is stopped again and the exception passed on.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    /// @throws std::runtime_error when the bundle's framework no longer exists.
    void Start();
    /// @brief Stops the bundle: its services are unregistered and its component objects released,
    /// and it is left resolved. Does nothing unless it is starting or active. Stopping the system
    /// bundle first stops every other bundle, the last installed first.
    /// @throws std::invalid_argument for a handle that refers to no bundle.
    /// @throws std::runtime_error when the bundle's framework no longer exists.
    void Stop();

protected:
    friend struct detail::Access;
    /// @brief A handle to the bundle of the data.
    explicit Bundle(std::shared_ptr<detail::BundleData> data);

    /// @brief The bundle referred to; empty for none.
    std::shared_ptr<detail::BundleData> fData;
};

}  // namespace cppmicroservices
