#pragma once
// The parsed form of an LDAP filter and its evaluation against a property lookup. Internal to the
// stand-in; LDAPFilter is the public face.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cppmicroservices/Any.h"

namespace cppmicroservices::detail {

class LDAPExpr {
public:
    enum class Op { And, Or, Not, Equal, Approx, GreaterEq, LessEq, Present, Substring };
    // Gives the property of a name, or nullptr when there is none.
    using Lookup = std::function<const Any*(const std::string& name)>;

    // std::invalid_argument naming the position when the text is malformed.
    static std::shared_ptr<const LDAPExpr> Parse(const std::string& text);

    bool Evaluate(const Lookup& lookup) const;
    std::string ToString() const;

private:
    friend class LDAPParser;

    bool Compare(const Any& property) const;
    bool CompareText(const std::string& text) const;

    Op fOp = Op::Equal;
    std::string fAttribute;
    std::string fValue;                // unescaped; for Substring the pieces are in fPieces
    std::vector<std::string> fPieces;  // Substring: the texts between the "*", first and last may be empty
    std::vector<std::shared_ptr<const LDAPExpr>> fChildren;
};

}  // namespace cppmicroservices::detail
