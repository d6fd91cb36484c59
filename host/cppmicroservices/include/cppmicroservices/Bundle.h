#pragma once
// A handle to an installed bundle: a shared library with its manifest (see the README for the
// format). Copies refer to the same bundle; a default handle refers to none.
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

class HOST_EXPORT Bundle {
public:
    enum State : int {
        STATE_UNINSTALLED = 0x01,
        STATE_INSTALLED = 0x02,
        STATE_RESOLVED = 0x04,
        STATE_STARTING = 0x08,
        STATE_STOPPING = 0x10,
        STATE_ACTIVE = 0x20
    };

    Bundle();
    Bundle(const Bundle&);
    Bundle& operator=(const Bundle&);
    Bundle(Bundle&&) noexcept;
    Bundle& operator=(Bundle&&) noexcept;
    virtual ~Bundle();

    explicit operator bool() const;
    bool operator==(const Bundle& other) const;
    bool operator!=(const Bundle& other) const { return !(*this == other); }
    bool operator<(const Bundle& other) const;

    // The accessors below raise std::invalid_argument on a default handle.
    State GetState() const;
    long GetBundleId() const;
    std::string GetLocation() const;
    std::string GetSymbolicName() const;
    // The manifest's members; the scr header holds the bundle's component descriptions.
    const AnyMap& GetHeaders() const;
    // The bundle's context; an invalid context unless the bundle is starting or active.
    BundleContext GetBundleContext() const;

    // Starts the bundle: its components are registered as services. Does nothing when active.
    void Start();
    // Stops the bundle: its services are unregistered and its component objects released.
    void Stop();

protected:
    friend struct detail::Access;
    explicit Bundle(std::shared_ptr<detail::BundleData> data);

    std::shared_ptr<detail::BundleData> fData;
};

}  // namespace cppmicroservices
