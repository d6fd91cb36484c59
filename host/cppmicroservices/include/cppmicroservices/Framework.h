#pragma once
// The framework: the system bundle, through whose context bundles are installed and services found.
#include <memory>

#include "cppmicroservices/Bundle.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

namespace detail {
struct CoreData;
}

class HOST_EXPORT Framework : public Bundle {
public:
    // The framework of a system bundle handle; std::logic_error for another bundle.
    explicit Framework(Bundle bundle);
    Framework(const Framework&);
    Framework& operator=(const Framework&);
    ~Framework() override;

    // Makes the system bundle's context valid; Start calls it when needed.
    void Init();
    // Start() makes the framework active; Stop() stops every bundle, the last installed first.

private:
    friend class FrameworkFactory;
    explicit Framework(std::shared_ptr<detail::CoreData> core);

    // The framework's state lives as long as a Framework handle does.
    std::shared_ptr<detail::CoreData> fCore;
};

}  // namespace cppmicroservices
