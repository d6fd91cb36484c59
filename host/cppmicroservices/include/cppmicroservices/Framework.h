#pragma once
#include <memory>

#include "cppmicroservices/Bundle.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

namespace detail {
struct CoreData;
}

/// @brief The framework: its system bundle (ID 0), through whose context bundles are installed and
/// services found.
///
/// Start() makes the framework active. Stop() stops every other bundle, the last installed first,
/// then the system bundle, and returns when all are stopped: this stand-in stops synchronously and
/// offers the members listed here and those of Bundle, a subset of the real framework's Framework
/// (no WaitForStop, no events). A framework's state lives as long as a Framework handle to it does;
/// once the last one is gone, its bundles answer as bundles of a framework that no longer exists.
class HOST_EXPORT Framework : public Bundle {
public:
    /// @brief The framework of a handle to its system bundle.
    /// @throws std::logic_error for a handle to another bundle, or to none.
    /// @throws std::runtime_error when the system bundle's framework no longer exists.
    explicit Framework(Bundle bundle);
    /// @brief A handle to the same framework.
    Framework(const Framework&);
    /// @brief Refers to the other's framework.
    Framework& operator=(const Framework&);
    ~Framework() override;

    /// @brief Makes the system bundle starting, so that its context is valid, unless it is active
    /// already; Start does the same when needed.
    void Init();

private:
    friend class FrameworkFactory;
    explicit Framework(std::shared_ptr<detail::CoreData> core);

    // The framework's state lives as long as a Framework handle does.
    std::shared_ptr<detail::CoreData> fCore;
};

}  // namespace cppmicroservices
