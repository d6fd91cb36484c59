// The LDAP filter on any text: a filter that parses prints a normal form that parses back to the
// same text and the same matches, and matching never depends on the kind of map the properties
// are kept in when their keys differ in more than case.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/LDAPFilter.h"
#include "fuzz/Check.hpp"

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;
using cppmicroservices::LDAPFilter;
using fuzzcheck::require;

// Properties of every type a comparison treats on its own, under keys that differ in more than case.
void fill(AnyMap& map) {
    map["objectclass"] = std::vector<std::string>{"alm::IHandlerService", "Other"};
    map["component.name"] = std::string("TextService");
    map["Descr"] = std::string("Hello (World) * \\ end");
    map["empty"] = std::string();
    map["i"] = 42;
    map["l"] = -42L;
    map["ll"] = 1LL << 40;
    map["s"] = static_cast<short>(-7);
    map["u"] = 7u;
    map["ul"] = 7ul;
    map["ull"] = ~0ull;
    map["us"] = static_cast<unsigned short>(7);
    map["f"] = 0.5f;
    map["d"] = -1e300;
    map["ld"] = 3.25L;
    map["b"] = true;
    map["nothing"] = Any();
    map["list"] = std::vector<Any>{Any(std::string("txt")), Any(3), Any(), Any(false),
                                   Any(std::vector<Any>{Any(std::string("inner"))})};
    map["ALMHandlerService.FileTypes"] = std::vector<Any>{Any(std::string("txt")), Any(std::string("csv"))};
    AnyMap nested(AnyMap::ORDERED_MAP);
    nested["x"] = 1;
    map["nested"] = nested;
}

AnyMap properties(AnyMap::map_type type) {
    AnyMap map(type);
    fill(map);
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const AnyMap ordered = properties(AnyMap::ORDERED_MAP);
    static const AnyMap caseless = properties(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);

    const std::string text(reinterpret_cast<const char*>(data), size);
    LDAPFilter filter;
    try {
        filter = LDAPFilter(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    require(static_cast<bool>(filter), "a parsed filter is empty");

    const std::string normal = filter.ToString();
    LDAPFilter again;
    try {
        again = LDAPFilter(normal);
    } catch (const std::invalid_argument&) {
        require(false, "the normal form does not parse");
    }
    require(again.ToString() == normal, "the normal form does not print itself");
    require(again == filter, "the reparsed filter differs");

    const bool matches = filter.Match(ordered);
    require(again.Match(ordered) == matches, "the normal form matches differently");
    require(filter.Match(caseless) == matches, "the map's kind changes the match");
    const bool exact = filter.MatchCase(ordered);
    require(again.MatchCase(ordered) == exact, "the normal form matches differently with case");
    require(filter.MatchCase(caseless) == exact, "the map's kind changes the exact match");
    return 0;
}
