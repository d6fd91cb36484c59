#pragma once
// An LDAP filter (RFC 1960) over service properties or bundle headers, for example
// "(&(objectclass=Foo)(|(name=a*)(!(level>=3))))". Attribute names match without regard to case
// (except in MatchCase); a list-valued property matches when one of its elements does.
#include <memory>
#include <ostream>
#include <string>

#include "foundation/Export.hpp"

namespace cppmicroservices {

class AnyMap;
class Bundle;
class ServiceReferenceBase;

namespace detail {
class LDAPExpr;
}

class HOST_EXPORT LDAPFilter {
public:
    // An empty filter: converts to false and matches nothing.
    LDAPFilter();
    // Parses the text; std::invalid_argument naming the position when it is malformed.
    LDAPFilter(const std::string& filter);
    LDAPFilter(const LDAPFilter& other);
    LDAPFilter& operator=(const LDAPFilter& other);
    ~LDAPFilter();

    explicit operator bool() const;

    bool Match(const ServiceReferenceBase& reference) const;
    bool Match(const Bundle& bundle) const;
    bool Match(const AnyMap& dictionary) const;
    bool MatchCase(const AnyMap& dictionary) const;

    // The filter in its normal form: no white space between the parts, values escaped.
    std::string ToString() const;

    bool operator==(const LDAPFilter& other) const;

private:
    std::shared_ptr<const detail::LDAPExpr> fExpr;
};

HOST_EXPORT std::ostream& operator<<(std::ostream& os, const LDAPFilter& filter);

}  // namespace cppmicroservices
