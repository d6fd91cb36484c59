/*
 * Gives a parsed filter expression its public interface by supplying the lookup that each kind of
 * target needs: service properties, bundle headers or a plain map. Copies share one immutable
 * expression. A default-constructed filter has none, converts to false and matches nothing.
 */
#include "cppmicroservices/LDAPFilter.h"

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/Bundle.h"
#include "cppmicroservices/internal/FrameworkCore.hpp"
#include "cppmicroservices/internal/LDAPExpr.hpp"
#include "cppmicroservices/ServiceReference.h"

namespace cppmicroservices {
namespace {

detail::LDAPExpr::Lookup lookupIn(const AnyMap& map, bool ignoreCase) {
    // The map is captured by reference, so the lookup must not outlive it.
    return [&map, ignoreCase](const std::string& name) -> const Any* {
        if (auto it = map.find(name); it != map.end()) return &it->second;
        if (!ignoreCase) return nullptr;
        // Reached only when the direct find fails, so an exactly spelled key wins over one
        // differing in case.
        for (const auto& [key, value] : map)
            if (detail::any_map_ciequal()(key, name)) return &value;
        return nullptr;
    };
}

}  // namespace

LDAPFilter::LDAPFilter() = default;
LDAPFilter::LDAPFilter(const std::string& filter) : fExpr(detail::LDAPExpr::Parse(filter)) {}
LDAPFilter::LDAPFilter(const LDAPFilter&) = default;
LDAPFilter& LDAPFilter::operator=(const LDAPFilter&) = default;
LDAPFilter::~LDAPFilter() = default;

LDAPFilter::operator bool() const { return fExpr != nullptr; }

bool LDAPFilter::Match(const ServiceReferenceBase& reference) const {
    const auto& registration = detail::Access::Of(reference);
    if (!fExpr || !registration) return false;
    // The whole evaluation runs inside the callback because FindProperty returns pointers into the
    // properties passed to it.
    return registration->WithProperties([this](const ServiceProperties& properties) {
        return fExpr->Evaluate([&](const std::string& name) { return detail::FindProperty(properties, name); });
    });
}

bool LDAPFilter::Match(const Bundle& bundle) const { return bundle && Match(bundle.GetHeaders()); }

bool LDAPFilter::Match(const AnyMap& dictionary) const { return fExpr && fExpr->Evaluate(lookupIn(dictionary, true)); }

bool LDAPFilter::MatchCase(const AnyMap& dictionary) const {
    // A map whose keys ignore case cannot be searched exactly; its entries are compared one by one.
    return fExpr && fExpr->Evaluate([&](const std::string& name) -> const Any* {
        for (const auto& [key, value] : dictionary)
            if (key == name) return &value;
        return nullptr;
    });
}

std::string LDAPFilter::ToString() const { return fExpr ? fExpr->ToString() : std::string(); }

// Compares the written form: spacing between filters makes no difference, but the order of
// children does, so (&(a=1)(b=2)) differs from (&(b=2)(a=1)).
bool LDAPFilter::operator==(const LDAPFilter& other) const { return ToString() == other.ToString(); }

std::ostream& operator<<(std::ostream& os, const LDAPFilter& filter) { return os << filter.ToString(); }

}  // namespace cppmicroservices
