#pragma once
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

/// @brief An LDAP filter (RFC 1960) over service properties or bundle headers, for example
/// "(&(objectclass=Foo)(|(name=a*)(!(level>=3))))".
///
/// Attribute names match without regard to case (except in MatchCase). A missing or empty property
/// matches no comparison. Texts compare as texts (~= ignoring case and white space), bools as
/// "true" or "false", numbers as numbers of their own type; a list-valued property (a
/// std::vector<Any>, nested lists included, or a std::vector<std::string>) matches when one of its
/// elements does, and a value of any other type only the presence test "(name=*)".
class HOST_EXPORT LDAPFilter {
public:
    /// @brief An empty filter: converts to false, matches nothing and is written as "".
    LDAPFilter();
    /// @brief Parses the filter text.
    /// @throws std::invalid_argument naming the text and the position when it is malformed or
    ///         nests deeper than 256 filters.
    LDAPFilter(const std::string& filter);
    /// @brief The same filter; the parsed form is shared.
    LDAPFilter(const LDAPFilter& other);
    /// @brief Becomes the same filter as the other.
    LDAPFilter& operator=(const LDAPFilter& other);
    ~LDAPFilter();

    /// @brief Whether the filter was parsed from a text (not default-constructed).
    explicit operator bool() const;

    /// @brief Whether the properties of the referenced service match; false for an empty filter
    /// or a default reference. The properties of an unregistered service still answer.
    bool Match(const ServiceReferenceBase& reference) const;
    /// @brief Whether the bundle's headers match; false for an empty filter or a handle that refers
    /// to no bundle.
    bool Match(const Bundle& bundle) const;
    /// @brief Whether the map matches, its keys looked up without regard to case whatever its
    /// kind; false for an empty filter.
    bool Match(const AnyMap& dictionary) const;
    /// @brief Whether the map matches, its keys compared exactly whatever its kind; false for an
    /// empty filter.
    bool MatchCase(const AnyMap& dictionary) const;

    /// @brief The filter in its normal form: no white space between the parts, values escaped;
    /// "" for an empty filter.
    std::string ToString() const;

    /// @brief Whether both filters have the same normal form (ToString); two empty filters are
    /// equal.
    bool operator==(const LDAPFilter& other) const;

private:
    std::shared_ptr<const detail::LDAPExpr> fExpr;
};

/// @brief Writes the filter's normal form, as ToString gives it.
HOST_EXPORT std::ostream& operator<<(std::ostream& os, const LDAPFilter& filter);

}  // namespace cppmicroservices
