#include "cppmicroservices/internal/FrameworkCore.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "cppmicroservices/Constants.h"

namespace cppmicroservices::detail {
namespace {

// A ranking that is not an int, such as a text or a long, counts as 0.
int rankingOf(const ServiceProperties& properties) {
    const Any* value = FindProperty(properties, Constants::SERVICE_RANKING);
    const int* number = value ? any_cast<int>(value) : nullptr;
    return number ? *number : 0;
}

}  // namespace

ServiceProperties RegistrationData::Properties() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fProperties;
}

// The pointer leads into interfaces, so it is valid only while the registration lives and that
// vector is unchanged.
const std::string* RegistrationData::FindInterface(const std::string& interfaceId) const {
    auto it = std::find(interfaces.begin(), interfaces.end(), interfaceId);
    return it == interfaces.end() ? nullptr : &*it;
}

void RegistrationData::SetProperties(ServiceProperties properties) {
    std::lock_guard<std::mutex> lock(fMutex);
    // The framework's own properties survive any replacement.
    for (const auto* key : {&Constants::SERVICE_ID, &Constants::OBJECTCLASS, &Constants::SERVICE_SCOPE}) {
        // Removes the registrant's spelling of the key in whatever case: "Service.ID" is erased
        // and the old "service.id" put back. On the first call there is no old value, and
        // SetFrameworkProperties supplies it afterwards.
        for (auto it = properties.begin(); it != properties.end();) {
            it = any_map_ciequal()(it->first, *key) ? properties.erase(it) : std::next(it);
        }
        if (auto old = fProperties.find(*key); old != fProperties.end()) properties.emplace(*key, old->second);
    }
    fProperties = std::move(properties);
    // Kept apart as an atomic, so that it can be read without taking the lock or searching the
    // map.
    ranking = rankingOf(fProperties);
}

// Needs id and interfaces to be set already, and comes after SetProperties, which would otherwise
// have nothing to protect the registrant's map from.
void RegistrationData::SetFrameworkProperties() {
    std::lock_guard<std::mutex> lock(fMutex);
    fProperties[Constants::SERVICE_ID] = id;
    fProperties[Constants::OBJECTCLASS] = interfaces;
    fProperties[Constants::SERVICE_SCOPE] = Constants::SCOPE_SINGLETON;
    ranking = rankingOf(fProperties);
}

// IDs must arrive in ascending order, since Remove searches by halves.
void RegistrationList::Add(std::shared_ptr<RegistrationData> registration) {
    const long id = registration->id;
    fEntries.push_back({id, std::move(registration)});
}

std::shared_ptr<RegistrationData> RegistrationList::Remove(const RegistrationData& registration) {
    auto it = std::lower_bound(fEntries.begin(), fEntries.end(), registration.id,
                               [](const Entry& entry, long id) { return entry.id < id; });
    // An emptied slot keeps its ID for the search but holds no registration, so removing the same
    // one twice gives nullptr the second time.
    if (it == fEntries.end() || it->id != registration.id || it->registration.get() != &registration) return nullptr;
    auto removed = std::move(it->registration);
    it->registration = nullptr;
    // Compacted once half the slots are empty, so that each removal costs a constant on average.
    if (++fEmpty > fEntries.size() / 2) {
        fEntries.erase(std::remove_if(fEntries.begin(), fEntries.end(), [](const Entry& e) { return !e.registration; }),
                       fEntries.end());
        fEmpty = 0;
    }
    return removed;
}

RegistrationList RegistrationList::TakeAll() {
    RegistrationList taken;
    taken.fEntries.swap(fEntries);
    std::swap(taken.fEmpty, fEmpty);
    return taken;
}

void RegistrationList::Release() {
    // Releasing registrations walks memory that has long left the caches, through pointers whose
    // loads each wait on the one before. A registration's pieces (its properties and their values,
    // its interfaces, its service's interface map) were allocated together with it and lie around
    // it, so fetching that neighbourhood some registrations ahead turns the walk into a stream.
    // A prefetch never faults, so reaching past the edge of the heap does no harm.
    constexpr std::size_t ahead = 16;
    // The window spans 512 + 576 = 1088 bytes around the registration, fetched in 17 steps of 64.
    constexpr std::uintptr_t before = 512, after = 576, line = 64;
    for (std::size_t i = 0; i < fEntries.size(); ++i) {
        // Of 20 entries, the first four rounds fetch entries 16 to 19, and the last 16 rounds
        // fetch nothing.
        const RegistrationData* next = i + ahead < fEntries.size() ? fEntries[i + ahead].registration.get() : nullptr;
        if (next != nullptr) {
            const auto at = reinterpret_cast<std::uintptr_t>(next);
            for (std::uintptr_t p = at - before; p < at + after; p += line)
                // NOLINTNEXTLINE(performance-no-int-to-ptr): an address near the entry, only prefetched
                __builtin_prefetch(reinterpret_cast<const void*>(p), 1);
        }
        // Gives up only this list's share; a registration held elsewhere lives on.
        fEntries[i].registration.reset();
    }
    fEntries.clear();
    fEmpty = 0;
}

void RegistrationList::KeepRoomOf(RegistrationList&& emptied) {
    // Swaps only when both lists are empty and the other has more room, so no entry changes lists.
    if (fEntries.empty() && fEntries.capacity() < emptied.fEntries.capacity() && emptied.fEntries.empty())
        fEntries.swap(emptied.fEntries);
}

// Goes over the list once, which spares UnregisterAll a search for each service, and closes the
// empty slots as well.
void RegistrationList::DropUnregistered() {
    fEntries.erase(std::remove_if(fEntries.begin(), fEntries.end(),
                                  [](const Entry& e) { return !e.registration || !e.registration->registered; }),
                   fEntries.end());
    fEmpty = 0;
}

std::shared_ptr<CoreData> CoreOf(const BundleData& bundle) {
    auto core = bundle.core.lock();
    if (!core) throw std::runtime_error("The framework of bundle '" + bundle.symbolicName + "' no longer exists");
    return core;
}

std::shared_ptr<RegistrationData> RegisterService(const std::shared_ptr<BundleData>& bundle,
                                                  std::vector<std::string> interfaces, ServiceProperties properties,
                                                  std::function<InterfaceMapConstPtr()> source) {
    if (interfaces.empty()) throw std::invalid_argument("A service needs at least one interface");
    auto core = CoreOf(*bundle);
    auto registration = std::make_shared<RegistrationData>();
    registration->interfaces = std::move(interfaces);
    registration->bundle = bundle;
    registration->source = std::move(source);

    std::lock_guard<std::mutex> lock(core->mutex);
    // Checked under the same lock as the additions below, so the state cannot change in between. A
    // refused service uses up no ID.
    if (bundle->state != Bundle::STATE_STARTING && bundle->state != Bundle::STATE_ACTIVE)
        throw std::logic_error("Bundle '" + bundle->symbolicName + "' is not active");
    // Numbered and added under one lock, which keeps both lists in ascending order.
    registration->id = core->nextServiceId++;
    // Takes the registration's lock inside the core's, so code holding a registration's lock must
    // not take the core's.
    registration->SetProperties(std::move(properties));
    registration->SetFrameworkProperties();
    core->services.Add(registration);
    bundle->registrations.Add(registration);
    return registration;
}

void UnregisterService(RegistrationData& registration) {
    // The exchange lets exactly one caller through, even when several unregister at once. A
    // service already dropped by UnregisterAll also ends here.
    if (!registration.registered.exchange(false)) throw std::logic_error("The service is unregistered already");
    auto bundle = registration.bundle.lock();
    auto core = bundle ? bundle->core.lock() : nullptr;
    if (!core) return;
    // What is dropped is released after the lock, so that no component is destroyed under it.
    std::shared_ptr<RegistrationData> dropped[2];
    std::lock_guard<std::mutex> lock(core->mutex);
    dropped[0] = core->services.Remove(registration);
    dropped[1] = bundle->registrations.Remove(registration);
}

RegistrationList UnregisterAll(BundleData& bundle, CoreData& core) {
    auto taken = bundle.registrations.TakeAll();
    // The flags have to be cleared first, because DropUnregistered picks its entries by them: if
    // this bundle owns services 1 and 3 of 1, 2 and 3, only 2 stays.
    taken.ForEach([](const std::shared_ptr<RegistrationData>& registration) { registration->registered = false; });
    // The bundle's list still holds them, so no registration goes under the lock.
    core.services.DropUnregistered();
    return taken;
}

const Any* FindProperty(const ServiceProperties& properties, const std::string& key) {
    if (auto it = properties.find(key); it != properties.end()) return &it->second;
    // Reached only without an exact match. If several keys differ from the wanted one only in
    // case, the first in the map's own order is taken.
    for (const auto& [name, value] : properties)
        if (any_map_ciequal()(name, key)) return &value;
    return nullptr;
}

}  // namespace cppmicroservices::detail
