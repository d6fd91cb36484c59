#pragma once
// The parsed form of an LDAP filter and its evaluation against a property lookup. Internal to the
// stand-in; LDAPFilter is the public face.
#include <cstddef>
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

    // The deepest nesting of filters in a filter (each "(" a level): far beyond any real filter, it
    // keeps a hostile text from exhausting the stack while the filter is parsed, written, matched or
    // destroyed.
    static constexpr std::size_t kMaxDepth = 256;

    // std::invalid_argument naming the position when the text is malformed or nests deeper than
    // kMaxDepth.
    static std::shared_ptr<const LDAPExpr> Parse(const std::string& text);

    bool Evaluate(const Lookup& lookup) const;
    std::string ToString() const;

private:
    friend class LDAPParser;

    void Write(std::string& out) const;
    // A list-valued property matches when one of its elements does, at any depth of nested lists.
    bool Compare(const Any& property) const;
    bool CompareValue(const Any& property) const;
    bool CompareText(const std::string& text) const;

    Op fOp = Op::Equal;
    std::string fAttribute;
    std::string fValue;                // unescaped; for Substring the pieces are in fPieces
    std::vector<std::string> fPieces;  // Substring: the texts between the "*", first and last may be empty
    std::vector<std::shared_ptr<const LDAPExpr>> fChildren;
};

}  // namespace cppmicroservices::detail
