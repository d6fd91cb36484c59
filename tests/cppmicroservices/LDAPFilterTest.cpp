#include <gtest/gtest.h>

#include "cppmicroservices/AnyMap.h"
#include "cppmicroservices/internal/LDAPExpr.hpp"
#include "cppmicroservices/LDAPFilter.h"

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;
using cppmicroservices::LDAPFilter;

// The map ignores the case of its keys, which lets COMPONENT.NAME find component.name; the values
// keep their case, so textservice does not equal TextService.
AnyMap properties() {
    AnyMap p(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    p["component.name"] = std::string("TextService");
    p["ALMHandlerService.FileTypes"] = std::vector<Any>{Any(std::string("txt")), Any(std::string("csv"))};
    // An empty list is present but holds nothing: "=*" matches it, while a comparison with a value
    // such as txt does not.
    p["ALMHandlerService.ElementTypes"] = std::vector<Any>{};
    p["level"] = 3;
    p["ratio"] = 0.5;
    p["enabled"] = true;
    p["names"] = std::vector<std::string>{"alpha", "beta"};
    p["descr"] = std::string("Hello World");
    p["paren"] = std::string("a(b)*c");
    // The text sits two lists deep behind an empty Any, so finding "inner" takes both a descent
    // into the inner list and a step past the empty value.
    p["nested"] = std::vector<Any>{Any(std::vector<Any>{Any(), Any(std::string("inner"))})};
    p["mixed"] = std::vector<Any>{Any(std::vector<Any>{Any(std::vector<Any>{Any(std::string("deep"))})}),
                                  Any(std::string("flat")), Any(std::vector<Any>{}), Any(5)};
    p["i"] = 42;
    p["u"] = static_cast<unsigned short>(7);
    p["s"] = static_cast<short>(-3);
    p["f"] = 1.5f;
    return p;
}

// The registry's filter texts, with their tabs and blanks.
std::string byType(const std::string& type) {
    // With the set from properties() the ElementTypes half cannot match, as that list is empty;
    // the result for txt, csv or doc rests on FileTypes.
    return "(|\t\t\t\t(ALMHandlerService.FileTypes=" + type + ")\t\t\t\t    (ALMHandlerService.ElementTypes=" + type +
           ")            )";
}
// An "or" with a single operand. properties() has no TaskTypes entry, so this filter comes out
// false there instead of failing.
std::string byTaskType(const std::string& type) { return "(|\t\t\t\t(ALMHandlerService.TaskTypes=" + type + "))"; }

TEST(LDAPFilterMatch, FiltersAgainstOnePropertySet) {
    // The out-of-range numbers are chosen so that plain narrowing would turn them into the stored
    // value: 4294967338 is 2^32 + 42 and -4294967254 is -2^32 + 42, both 42 in 32 bits; 65543 is
    // 65536 + 7 and 65533 is 65536 - 3. Such a comparison is false even where the ordering would
    // hold mathematically, as in i<=4294967338 or f<=1e300.
    const struct {
        std::string filter;
        bool matches;
    } cases[] = {
        {"(component.name=TextService)", true},
        {"(COMPONENT.NAME=TextService)", true},
        {"(component.name=textservice)", false},
        {"(component.name~=text service)", true},
        {"(ALMHandlerService.FileTypes=csv)", true},
        {"(ALMHandlerService.FileTypes=doc)", false},
        {"(ALMHandlerService.ElementTypes=txt)", false},
        {"(ALMHandlerService.ElementTypes=*)", true},
        {"(missing=*)", false},
        {"(missing=x)", false},
        {"(!(missing=*))", true},
        {"(level=3)", true},
        {"(level= 3 )", true},
        {"(level>=2)", true},
        {"(level<=2)", false},
        {"(level=three)", false},
        {"(ratio>=0.25)", true},
        {"(ratio=0.5)", true},
        {"(enabled=TRUE)", true},
        {"(enabled=false)", false},
        {"(enabled=yes)", false},
        {"(names=beta)", true},
        {"(names=gamma)", false},
        {"(descr=Hello*)", true},
        {"(descr=*World)", true},
        {"(descr=H*o*W*d)", true},
        {"(descr=*lo W*)", true},
        {"(descr=*xyz*)", false},
        {"(descr=Hello)", false},
        {"(descr=Hello World*d)", false},
        {"(descr>=Hello)", true},
        {"(paren=a\\(b\\)\\*c)", true},
        {"(paren=a\\(b\\)*)", true},
        {"(paren=a*c)", true},
        {"(&(level=3)(enabled=true))", true},
        {"(&(level=3)(enabled=false))", false},
        {"(|(level=4)(enabled=true))", true},
        {"(|(level=4)(!(enabled=true)))", false},
        {"  ( & (level=3)\t(enabled=true) \n)  ", true},
        {"(! (level=4))", true},
        {byType("txt"), true},
        {byType("csv"), true},
        {byType("doc"), false},
        {byTaskType("txt"), false},
        {"(nested=inner)", true},
        // Values and lists side by side, at any depth.
        {"(mixed=deep)", true},
        {"(mixed=flat)", true},
        {"(mixed=5)", true},
        {"(mixed=inner)", false},
        // Numbers are read as the property's type; a value outside its range does not parse.
        {"(i=42)", true},
        {"(i=4294967338)", false},
        {"(i=-4294967254)", false},
        {"(i<=4294967338)", false},
        {"(i>=-4294967254)", false},
        {"(i=99999999999999999999)", false},
        {"(u=7)", true},
        {"(u=65543)", false},
        {"(u<=65543)", false},
        {"(u=-7)", false},
        {"(s=-3)", true},
        {"(s=65533)", false},
        {"(f=1.5)", true},
        {"(f<=1e300)", false},
        {"(f>=-1e300)", false},
    };
    const AnyMap p = properties();
    for (const auto& c : cases) EXPECT_EQ(LDAPFilter(c.filter).Match(p), c.matches) << c.filter;
}

TEST(LDAPFilterMatch, MatchCaseComparesNamesExactly) {
    // This kind of map keeps keys as written, so Match itself has to bridge "level" and "Level",
    // while MatchCase must not.
    AnyMap p(AnyMap::ORDERED_MAP);
    p["Level"] = 3;
    EXPECT_TRUE(LDAPFilter("(level=3)").Match(p));
    EXPECT_FALSE(LDAPFilter("(level=3)").MatchCase(p));
    EXPECT_TRUE(LDAPFilter("(Level=3)").MatchCase(p));
    // A default-constructed filter holds no expression: it matches nothing and converts to false.
    EXPECT_FALSE(LDAPFilter().Match(p));
    EXPECT_FALSE(static_cast<bool>(LDAPFilter()));
}

// Blanks and tabs around parentheses, operators and names disappear. An escaped star keeps its
// backslash, since otherwise x\*y* would read back as a pattern with two wildcards.
TEST(LDAPFilterText, ToStringGivesTheNormalForm) {
    const struct {
        std::string filter, normal;
    } cases[] = {
        {byType("txt"), "(|(ALMHandlerService.FileTypes=txt)(ALMHandlerService.ElementTypes=txt))"},
        {byTaskType("a_b"), "(|(ALMHandlerService.TaskTypes=a_b))"},
        {"(component.name=My:Service)", "(component.name=My:Service)"},
        {" ( ! ( a =*) ) ", "(!(a=*))"},
        {"(a=x\\*y*)", "(a=x\\*y*)"},
    };
    for (const auto& c : cases) {
        const LDAPFilter filter(c.filter);
        EXPECT_EQ(filter.ToString(), c.normal) << c.filter;
        // The normal form must parse to an equal filter, so text from ToString can stand in for
        // the original.
        EXPECT_EQ(LDAPFilter(filter.ToString()), filter) << c.filter;
    }
}

// Positions count characters from 0 and point at the place where parsing stops. An unfinished
// filter reports its length: "(a=b" has four characters and fails at 4. In "(!(a=b)(c=d))" the
// second operand of the negation begins at 7.
TEST(LDAPFilterText, MalformedFiltersNameThePosition) {
    const struct {
        std::string filter, reason;
        int position;
    } cases[] = {
        {"", "missing '('", 0},
        {"a=b", "expected '('", 0},
        {"(a=b", "missing ')'", 4},
        {"(=b)", "missing attribute name", 1},
        {"(a)", "expected an operator", 2},
        {"(&)", "expected a filter in the list", 2},
        {"(a=b))", "unexpected text after the filter", 5},
        {"(a=b\\", "backslash at the end of the filter", 5},
        {"(a=(b))", "unescaped '(' in a value", 3},
        {"(a~b)", "expected '='", 3},
        {"(!(a=b)(c=d))", "expected ')'", 7},
        {"(|\t(a=b)\t", "missing ')'", 9},
    };
    for (const auto& c : cases) {
        try {
            LDAPFilter filter(c.filter);
            ADD_FAILURE() << "accepted: " << c.filter;
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.reason + " at position " + std::to_string(c.position)), std::string::npos)
                << c.filter << " -> " << what;
        }
    }
}

// A filter nesting n levels: "(!" n - 1 times around one comparison.
std::string nested(std::size_t levels) {
    // levels must be at least 1, because levels - 1 is unsigned and would wrap around for 0.
    // nested(3) gives "(!(!(level=3)))".
    std::string text;
    for (std::size_t i = 1; i < levels; ++i) text += "(!";
    return text + "(level=3)" + std::string(levels - 1, ')');
}

TEST(LDAPFilterText, NestingIsLimited) {
    const std::size_t limit = cppmicroservices::detail::LDAPExpr::kMaxDepth;
    ASSERT_EQ(limit, 256u);
    const LDAPFilter deepest(nested(limit));
    EXPECT_EQ(deepest.ToString(), nested(limit));
    // 256 levels are 255 negations around a comparison that is true, so the result is false.
    EXPECT_FALSE(deepest.Match(properties())) << "an odd number of negations of a match";
    // 257 is the first depth refused; 20000 shows that parsing stops at the limit instead of
    // following the text all the way down. Both fail at 512, because each "(!" takes two
    // characters and the 257th filter begins after 256 of them.
    for (const std::size_t levels : {limit + 1, std::size_t{20000}}) {
        try {
            LDAPFilter filter(nested(levels));
            ADD_FAILURE() << "accepted " << levels << " levels";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("filters nested deeper than the limit of 256 levels at position 512"),
                      std::string::npos)
                << what.substr(what.size() - 100);
        }
    }
}

}  // namespace
