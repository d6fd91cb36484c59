/*
 * Bundle is a light handle on shared BundleData; copies refer to the same bundle and see the same
 * state. Start and Stop change that state under the core's mutex but let go of it while components
 * are created or destroyed. A start goes through STARTING to ACTIVE, a stop through STOPPING to
 * RESOLVED, and a start that throws is undone by the same stopBundle that Stop uses.
 */
#include "cppmicroservices/Bundle.h"

#include <stdexcept>

#include "cppmicroservices/internal/ComponentRuntime.hpp"
#include "cppmicroservices/internal/FrameworkCore.hpp"

namespace cppmicroservices {
namespace {

// Gives back the caller's own pointer by reference, so the result is valid only as long as that
// handle.
const std::shared_ptr<detail::BundleData>& checked(const std::shared_ptr<detail::BundleData>& data) {
    if (!data) throw std::invalid_argument("The bundle handle refers to no bundle");
    return data;
}

void stopBundle(const std::shared_ptr<detail::BundleData>& bundle, detail::CoreData& core) {
    // Released after the lock, so that no component is destroyed under it.
    detail::RegistrationList dropped;
    std::vector<std::shared_ptr<void>> immediate;
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        // In other states there is nothing to withdraw, so a second stop returns without effect.
        if (bundle->state != Bundle::STATE_ACTIVE && bundle->state != Bundle::STATE_STARTING) return;
        bundle->state = Bundle::STATE_STOPPING;
        dropped = detail::UnregisterAll(*bundle, core);
        immediate.swap(bundle->immediateComponents);
    }
    dropped.Release();
    immediate.clear();
    std::lock_guard<std::mutex> lock(core.mutex);
    // Set only after the components are gone; until then GetState reports STOPPING.
    bundle->state = Bundle::STATE_RESOLVED;
    // A restart refills the room; freeing a large block would also have the allocator merge every
    // small block just freed, a cost that only lists beyond its threshold pay.
    bundle->registrations.KeepRoomOf(std::move(dropped));
}

}  // namespace

Bundle::Bundle() = default;
Bundle::Bundle(const Bundle&) = default;
Bundle& Bundle::operator=(const Bundle&) = default;
Bundle::Bundle(Bundle&&) noexcept = default;
Bundle& Bundle::operator=(Bundle&&) noexcept = default;
Bundle::~Bundle() = default;
Bundle::Bundle(std::shared_ptr<detail::BundleData> data) : fData(std::move(data)) {}

Bundle::operator bool() const { return fData != nullptr; }
bool Bundle::operator==(const Bundle& other) const { return fData == other.fData; }
// Ordering needs both ids, so a handle to no bundle throws here, while == accepts it.
bool Bundle::operator<(const Bundle& other) const { return GetBundleId() < other.GetBundleId(); }

Bundle::State Bundle::GetState() const {
    const auto& data = checked(fData);
    // The bundle refers to its core weakly: a handle may outlive the framework and then reports
    // UNINSTALLED.
    auto core = data->core.lock();
    if (!core) return STATE_UNINSTALLED;
    std::lock_guard<std::mutex> lock(core->mutex);
    return data->state;
}

long Bundle::GetBundleId() const { return checked(fData)->id; }
std::string Bundle::GetLocation() const { return checked(fData)->location; }
std::string Bundle::GetSymbolicName() const { return checked(fData)->symbolicName; }
const AnyMap& Bundle::GetHeaders() const { return checked(fData)->headers; }

BundleContext Bundle::GetBundleContext() const {
    const State state = GetState();
    if (state != STATE_STARTING && state != STATE_ACTIVE) return BundleContext();
    return detail::Access::MakeContext(fData);
}

void Bundle::Start() {
    const auto& data = checked(fData);
    auto core = detail::CoreOf(*data);
    {
        std::lock_guard<std::mutex> lock(core->mutex);
        if (data->state == STATE_UNINSTALLED)
            throw std::logic_error("Bundle '" + data->symbolicName + "' is uninstalled");
        if (data->state == STATE_ACTIVE) return;
        data->state = STATE_STARTING;
        // The system bundle skips StartComponents and becomes active at once.
        if (data->isSystem) {
            data->state = STATE_ACTIVE;
            return;
        }
    }
    // The mutex is free here because StartComponents locks it itself to store immediate
    // components.
    try {
        detail::StartComponents(data);
    } catch (...) {
        // The state is still STARTING, which stopBundle accepts, so services registered before the
        // exception are withdrawn.
        stopBundle(data, *core);
        throw;
    }
    std::lock_guard<std::mutex> lock(core->mutex);
    // Checked again because a Stop on another thread may have run while the mutex was free; its
    // result must not be overwritten with ACTIVE.
    if (data->state == STATE_STARTING) data->state = STATE_ACTIVE;
}

void Bundle::Stop() {
    const auto& data = checked(fData);
    auto core = detail::CoreOf(*data);
    if (data->isSystem) {
        std::vector<std::shared_ptr<detail::BundleData>> bundles;
        {
            std::lock_guard<std::mutex> lock(core->mutex);
            // Stops in reverse order of installation: bundles 1, 2, 3 stop as 3, 2, 1, and the
            // system bundle last. The copy lets the mutex go before stopBundle locks it again.
            bundles.assign(core->bundles.rbegin(), core->bundles.rend());
        }
        for (const auto& bundle : bundles) stopBundle(bundle, *core);
    }
    stopBundle(data, *core);
}

}  // namespace cppmicroservices
