/*
 * Turns filter text into a tree of LDAPExpr nodes and evaluates that tree against properties found
 * through a lookup function. LDAPParser descends through ParseFilter, ParseList and ParseItem,
 * sharing one position, and reports malformed text by throwing. Evaluate walks the finished tree:
 * the logical nodes combine their children, while a leaf fetches its property and compares it by
 * the type stored in the Any. Filter values stay text in the tree and are read as numbers or
 * booleans only when a property of such a type meets them. Write turns the tree back into text.
 */
#include "cppmicroservices/internal/LDAPExpr.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace cppmicroservices::detail {
namespace {

// The cast is needed because std::isspace is undefined for negative values, which a plain char
// above 127 can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    // For text that is all white space, first is the end and last the beginning, so the check
    // below yields an empty string instead of a reversed range.
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// The approximate form: no white space, lower case.
std::string approximate(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!isSpace(c)) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Puts a backslash before the characters ParseValue treats specially, so a written value parses
// back to the same text: a*b becomes a\*b and is not read as two pieces.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '*' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

// Reads the filter value as a number of the property's type; a value outside that type's range
// does not parse.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    using Limits = std::numeric_limits<Number>;
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    try {
        std::size_t used = 0;
        if constexpr (std::is_floating_point_v<Number>) {
            const long double value = std::stold(t, &used);
            // The range check covers finite values only, so an infinity spelled out in the filter
            // still parses.
            if (std::isfinite(value) && (value < Limits::lowest() || value > Limits::max())) return false;
            out = static_cast<Number>(value);
        } else if constexpr (std::is_signed_v<Number>) {
            const long long value = std::stoll(t, &used);
            // Reading in the widest type first lets a narrow one be checked before the cast: 70000
            // for a 16-bit short fails here instead of wrapping.
            if (value < Limits::min() || value > Limits::max()) return false;
            out = static_cast<Number>(value);
        } else {
            // std::stoull accepts a minus sign and wraps, so -1 would otherwise become the largest
            // unsigned value.
            if (t.front() == '-') return false;
            const unsigned long long value = std::stoull(t, &used);
            if (value > Limits::max()) return false;
            out = static_cast<Number>(value);
        }
        // The whole text must be a number: 12abc gives used = 2 out of 5 and is refused.
        return used == t.size();
    } catch (const std::exception&) {
        // The std::sto functions throw when there are no digits or the value overflows; either
        // simply means that the filter value does not parse.
        return false;
    }
}

// Numbers have no looser form, so ~= means the same as = here. Operators without a numeric meaning
// give false.
template <class Number>
bool compareNumbers(LDAPExpr::Op op, Number property, Number value) {
    switch (op) {
        case LDAPExpr::Op::Equal:
        case LDAPExpr::Op::Approx:
            return property == value;
        case LDAPExpr::Op::GreaterEq:
            return property >= value;
        case LDAPExpr::Op::LessEq:
            return property <= value;
        default:
            return false;
    }
}

// Compares a property of one of the number types with the filter value read as that type.
template <class... Numbers>
bool compareAsNumber(LDAPExpr::Op op, const Any& property, const std::string& value, bool& handled) {
    bool result = false;
    auto tryOne = [&](auto sample) {
        using Number = decltype(sample);
        // The sample only carries a type. The stored type must be exactly this one, as any_cast
        // does not convert between number types.
        if (handled || property.Type() != typeid(Number)) return;
        // Set before parsing, so handled tells that the property is a number even when the filter
        // value is not.
        handled = true;
        Number parsed{};
        if (op == LDAPExpr::Op::Substring || !parseNumber(value, parsed)) return;
        result = compareNumbers(op, any_cast<Number>(property), parsed);
    };
    (tryOne(Numbers{}), ...);
    return result;
}

}  // namespace

// A recursive-descent parser over the filter text, which keeps the position for its messages.
class LDAPParser {
public:
    // Only a reference to the text is kept, so the text must outlive the parser.
    explicit LDAPParser(const std::string& text) : fText(text) {}

    std::shared_ptr<const LDAPExpr> ParseAll() {
        SkipWhite();
        auto expr = ParseFilter();
        SkipWhite();
        // A filter is a single parenthesised expression: (a=1)(b=2) fails at position 5.
        if (fPos != fText.size()) Fail("unexpected text after the filter");
        return expr;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("Invalid LDAP filter \"" + fText + "\": " + what + " at position " +
                                    std::to_string(fPos));
    }

    bool AtEnd() const { return fPos >= fText.size(); }
    // At the end this gives a null character, which matches no case in the switches, so truncated
    // text ends in one of the error branches.
    char Peek() const { return AtEnd() ? '\0' : fText[fPos]; }
    void SkipWhite() {
        while (!AtEnd() && isSpace(fText[fPos])) ++fPos;
    }
    void Expect(char c) {
        if (AtEnd()) Fail(std::string("missing '") + c + "'");
        if (fText[fPos] != c) Fail(std::string("expected '") + c + "'");
        ++fPos;
    }

    // Parses one parenthesised filter and leaves the position just after its closing parenthesis.
    // The depth limit bounds the recursion here and, since the tree can be no deeper, also that of
    // Evaluate and Write.
    std::shared_ptr<const LDAPExpr> ParseFilter() {
        if (fDepth == LDAPExpr::kMaxDepth)
            Fail("filters nested deeper than the limit of " + std::to_string(LDAPExpr::kMaxDepth) + " levels");
        const DepthGuard level(fDepth);
        Expect('(');
        SkipWhite();
        auto expr = std::make_shared<LDAPExpr>();
        switch (Peek()) {
            case '&':
                ParseList(*expr, LDAPExpr::Op::And);
                break;
            case '|':
                ParseList(*expr, LDAPExpr::Op::Or);
                break;
            case '!':
                ++fPos;
                SkipWhite();
                expr->fOp = LDAPExpr::Op::Not;
                // Exactly one child: a second filter would meet the Expect(')') below. Evaluate
                // relies on this when it takes the front child.
                expr->fChildren.push_back(ParseFilter());
                SkipWhite();
                break;
            default:
                ParseItem(*expr);
                break;
        }
        Expect(')');
        return expr;
    }

    void ParseList(LDAPExpr& expr, LDAPExpr::Op op) {
        ++fPos;
        expr.fOp = op;
        SkipWhite();
        // An empty list such as (&) is refused, so And and Or nodes have at least one child.
        if (Peek() != '(') Fail("expected a filter in the list");
        while (Peek() == '(') {
            expr.fChildren.push_back(ParseFilter());
            SkipWhite();
        }
    }

    void ParseItem(LDAPExpr& expr) {
        const std::size_t start = fPos;
        while (!AtEnd() && std::string("=<>~()").find(fText[fPos]) == std::string::npos) ++fPos;
        expr.fAttribute = trimmed(fText.substr(start, fPos - start));
        if (expr.fAttribute.empty()) {
            // Moves back so that the message points at where the name should start, not at the
            // character that ended it.
            fPos = start;
            Fail("missing attribute name");
        }
        switch (Peek()) {
            case '=':
                expr.fOp = LDAPExpr::Op::Equal;
                // Only = is consumed here. The other operators leave the position on their first
                // character; the step after the switch passes it and demands the =, so (a>5) is
                // refused.
                ++fPos;
                break;
            case '~':
                expr.fOp = LDAPExpr::Op::Approx;
                break;
            case '>':
                expr.fOp = LDAPExpr::Op::GreaterEq;
                break;
            case '<':
                expr.fOp = LDAPExpr::Op::LessEq;
                break;
            default:
                Fail("expected an operator");
        }
        if (expr.fOp != LDAPExpr::Op::Equal) {
            ++fPos;
            Expect('=');
        }
        ParseValue(expr);
    }

    // Reads the value up to the closing parenthesis; with "=", unescaped "*" splits it into pieces.
    void ParseValue(LDAPExpr& expr) {
        // Each unescaped * opens a new piece, so the number of pieces is one more than the number
        // of stars. White space in a value is kept.
        std::vector<std::string> pieces(1);
        while (!AtEnd() && fText[fPos] != ')') {
            const char c = fText[fPos];
            if (c == '(') Fail("unescaped '(' in a value");
            if (c == '\\') {
                // Steps onto the escaped character, which is then taken literally, even a
                // parenthesis or a star.
                if (++fPos == fText.size()) Fail("backslash at the end of the filter");
                pieces.back() += fText[fPos];
            } else if (c == '*' && expr.fOp == LDAPExpr::Op::Equal) {
                pieces.emplace_back();
            } else {
                pieces.back() += c;
            }
            ++fPos;
        }
        if (pieces.size() == 1) {
            expr.fValue = pieces.front();
        } else if (pieces.size() == 2 && pieces[0].empty() && pieces[1].empty()) {
            // A lone * gives two empty pieces and tests only for presence, whatever the property's
            // type. Two stars give three pieces and become a Substring, which only text can match.
            expr.fOp = LDAPExpr::Op::Present;
        } else {
            expr.fOp = LDAPExpr::Op::Substring;
            expr.fPieces = std::move(pieces);
        }
    }

    // Counts a nesting level for as long as it lives. The destructor also runs when Fail throws,
    // so the counter always matches the open ParseFilter calls.
    struct DepthGuard {
        explicit DepthGuard(std::size_t& depth) : fDepth(++depth) {}
        ~DepthGuard() { --fDepth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        std::size_t& fDepth;
    };

    const std::string& fText;
    std::size_t fPos = 0;
    std::size_t fDepth = 0;
};

std::shared_ptr<const LDAPExpr> LDAPExpr::Parse(const std::string& text) { return LDAPParser(text).ParseAll(); }

// And and Or stop at the first child that decides the result, so later children may not be looked
// up at all.
bool LDAPExpr::Evaluate(const Lookup& lookup) const {
    switch (fOp) {
        case Op::And:
            return std::all_of(fChildren.begin(), fChildren.end(), [&](auto& c) { return c->Evaluate(lookup); });
        case Op::Or:
            return std::any_of(fChildren.begin(), fChildren.end(), [&](auto& c) { return c->Evaluate(lookup); });
        case Op::Not:
            // A missing property makes the inner comparison false, so (!(a=1)) matches when there
            // is no a.
            return !fChildren.front()->Evaluate(lookup);
        default:
            break;
    }
    const Any* property = lookup(fAttribute);
    // A property that is absent or holds no value fails every leaf operator, including the
    // presence test.
    if (property == nullptr || property->Empty()) return false;
    return fOp == Op::Present || Compare(*property);
}

// A list matches as soon as one of its elements does; an empty list matches only the presence
// test, which never gets here.
bool LDAPExpr::Compare(const Any& property) const {
    const auto* list = any_cast<std::vector<Any>>(&property);
    if (list == nullptr) return CompareValue(property);
    // Lists inside the list are walked with a stack of their own, as a property's depth is not
    // bounded here; a flat list, the common case, needs none.
    std::vector<const std::vector<Any>*> pending;
    // Each round checks the plain elements of one list and sets inner lists aside. The stacked
    // pointers reach into the property, which outlives the call.
    for (;;) {
        for (const Any& element : *list) {
            if (element.Empty()) continue;
            if (const auto* inner = any_cast<std::vector<Any>>(&element))
                pending.push_back(inner);
            else if (CompareValue(element))
                return true;
        }
        if (pending.empty()) return false;
        list = pending.back();
        pending.pop_back();
    }
}

// Chooses the comparison by the exact type stored in the Any; a type not covered here matches
// nothing.
bool LDAPExpr::CompareValue(const Any& property) const {
    if (property.Type() == typeid(std::string)) return CompareText(ref_any_cast<std::string>(property));
    if (property.Type() == typeid(std::vector<std::string>)) {
        const auto& list = ref_any_cast<std::vector<std::string>>(property);
        return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return CompareText(e); });
    }
    if (property.Type() == typeid(bool)) {
        // Booleans have no order. Case and white space in the filter value are ignored, but only
        // true and false count as values; 1 matches neither.
        if (fOp != Op::Equal && fOp != Op::Approx) return false;
        const std::string value = approximate(fValue);
        return (value == "true" || value == "false") && (value == "true") == any_cast<bool>(property);
    }
    bool handled = false;
    const bool result = compareAsNumber<int, long, long long, short, unsigned, unsigned long, unsigned long long,
                                        unsigned short, float, double, long double>(fOp, property, fValue, handled);
    return handled && result;
}

// Ordering text compares character by character, not by numeric value: the string 10 is less than
// the string 9.
bool LDAPExpr::CompareText(const std::string& text) const {
    switch (fOp) {
        case Op::Equal:
            return text == fValue;
        case Op::Approx:
            return approximate(text) == approximate(fValue);
        case Op::GreaterEq:
            return text >= fValue;
        case Op::LessEq:
            return text <= fValue;
        case Op::Substring:
            break;
        default:
            return false;
    }
    // The first piece must start the text, the last must end it, the others follow in order.
    const std::string& first = fPieces.front();
    const std::string& last = fPieces.back();
    // Keeps the first and last pieces from sharing characters: ab*ba must not match aba, which
    // starts and ends correctly but has 3 characters where 4 are needed.
    if (text.size() < first.size() + last.size()) return false;
    if (text.compare(0, first.size(), first) != 0) return false;
    if (text.compare(text.size() - last.size(), last.size(), last) != 0) return false;
    std::size_t pos = first.size();
    const std::size_t end = text.size() - last.size();
    // Taking the earliest match of each middle piece leaves the most room for the next, so no
    // backtracking is needed. For a*b*c on aXbYc, pos starts at 1 and end is 4; b is found at 2
    // and pos becomes 3. A match running past end would overlap the last piece.
    for (std::size_t i = 1; i + 1 < fPieces.size(); ++i) {
        const std::string& middle = fPieces[i];
        if (middle.empty()) continue;
        const std::size_t found = text.find(middle, pos);
        if (found == std::string::npos || found + middle.size() > end) return false;
        pos = found + middle.size();
    }
    return true;
}

std::string LDAPExpr::ToString() const {
    std::string out;
    Write(out);
    return out;
}

// Appends to one shared string through the recursion. White space between filters is not in the
// tree, so the output has a uniform layout.
void LDAPExpr::Write(std::string& out) const {
    switch (fOp) {
        case Op::And:
        case Op::Or:
        case Op::Not:
            out += fOp == Op::And ? "(&" : fOp == Op::Or ? "(|" : "(!";
            for (const auto& child : fChildren) child->Write(out);
            out += ')';
            return;
        case Op::Present:
            out += "(" + fAttribute + "=*)";
            return;
        case Op::Substring:
            out += "(" + fAttribute + "=";
            // The star goes before each piece but the first, so empty outer pieces bring back
            // leading and trailing stars.
            for (std::size_t i = 0; i < fPieces.size(); ++i) out += (i == 0 ? "" : "*") + escaped(fPieces[i]);
            out += ')';
            return;
        case Op::Equal:
            out += "(" + fAttribute + "=" + escaped(fValue) + ")";
            return;
        case Op::Approx:
            out += "(" + fAttribute + "~=" + escaped(fValue) + ")";
            return;
        case Op::GreaterEq:
            out += "(" + fAttribute + ">=" + escaped(fValue) + ")";
            return;
        case Op::LessEq:
            out += "(" + fAttribute + "<=" + escaped(fValue) + ")";
            return;
    }
}

}  // namespace cppmicroservices::detail
