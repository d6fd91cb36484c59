/*
 * Puts values of many types into Any and checks what comes back out: as JSON, as plain text,
 * through the casts, and by comparison. JSON output is parsed again with nlohmann::json, which
 * serves as an independent judge of both validity and content. Further tests cover moving
 * containers in without a copy and the wording of cast errors. Each test builds its own values, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "cppmicroservices/Any.h"
#include "cppmicroservices/AnyMap.h"

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;
using nlohmann::json;

TEST(AnyJSON, EveryKindReadsBackAsTheSameJSON) {
    AnyMap nested(AnyMap::ORDERED_MAP);
    nested["list"] = std::vector<Any>{Any(1), Any(std::string("two")), Any(false), Any()};
    nested["map"] = AnyMap(cppmicroservices::ordered_any_map{{"x", Any(2.5)}});
    struct Case {
        const char* label;
        Any value;
        json expected;
    };
    // Each row pairs a value with the JSON it must equal once parsed. The set is filled as 3, 1
    // but expected as [1,3], because std::set iterates in sorted order.
    const Case cases[] = {
        {"empty", Any(), nullptr},
        {"plain string", Any(std::string("abc")), "abc"},
        {"escapes", Any(std::string("q\"b\\s/\n\t\r\b\f")), "q\"b\\s/\n\t\r\b\f"},
        {"control character", Any(std::string("a\x01z")), "a\x01z"},
        {"UTF-8 kept", Any(std::string("gr\xC3\xBC\xC3\x9F")), "gr\xC3\xBC\xC3\x9F"},
        {"int", Any(-42), -42},
        {"long", Any(9000000000L), 9000000000L},
        {"unsigned", Any(7u), 7u},
        {"double", Any(0.1), 0.1},
        {"large double", Any(1e300), 1e300},
        {"bool", Any(true), true},
        {"vector of Any", Any(std::vector<Any>{Any(std::string("a")), Any(3)}), json::array({"a", 3})},
        {"vector of string", Any(std::vector<std::string>{"x", "y"}), json::array({"x", "y"})},
        {"empty vector", Any(std::vector<Any>{}), json::array()},
        {"set", Any(std::set<int>{3, 1}), json::array({1, 3})},
        {"list", Any(std::list<double>{1.5}), json::array({1.5})},
        {"std::map", Any(std::map<std::string, int>{{"k", 1}}), json{{"k", 1}}},
        {"nested AnyMap", Any(nested),
         json{{"list", json::array({1, "two", false, nullptr})}, {"map", json{{"x", 2.5}}}}},
        {"empty AnyMap", Any(AnyMap(AnyMap::UNORDERED_MAP)), json::object()},
    };
    for (const auto& c : cases) {
        const std::string text = c.value.ToJSON();
        json parsed;
        // Stops at the first text that is not valid JSON, since comparing the parsed value would
        // then say nothing.
        ASSERT_NO_THROW(parsed = json::parse(text)) << c.label << ": " << text;
        EXPECT_EQ(parsed, c.expected) << c.label << ": " << text;
        // The pretty form is compared as text, so indentation by four spaces, key order, escapes
        // and number formatting must all agree with nlohmann's dump. The parsed comparison above
        // ignores such differences.
        EXPECT_EQ(c.value.ToJSON(true), c.expected.dump(4)) << c.label << " (pretty)";
    }
}

TEST(AnyJSON, NonFiniteNumbersBecomeNull) {
    // JSON has no notation for infinity or NaN, so printing them as numbers would make the whole
    // text unparsable.
    EXPECT_EQ(Any(std::numeric_limits<double>::infinity()).ToJSON(), "null");
    EXPECT_EQ(Any(std::nan("")).ToJSON(), "null");
}

TEST(AnyJSON, CompactFormHasNoWhiteSpace) {
    AnyMap map(AnyMap::ORDERED_MAP);
    map["a"] = std::vector<Any>{Any(1), Any(2)};
    map["b"] = std::string("x y");
    EXPECT_EQ(Any(map).ToJSON(), R"({"a":[1,2],"b":"x y"})");
}

TEST(AnyText, ToStringOfValuesAndEmpty) {
    EXPECT_EQ(Any(std::string("abc")).ToString(), "abc");
    EXPECT_EQ(Any(12).ToString(), "12");
    EXPECT_EQ(Any(true).ToString(), "true");
    EXPECT_EQ(Any(std::vector<Any>{Any(1), Any(std::string("b"))}).ToString(), "[1, b]");
    // An empty value has no text: ToString raises, while the NoExcept form gives an empty string.
    EXPECT_THROW(Any().ToString(), std::logic_error);
    EXPECT_EQ(Any().ToStringNoExcept(), "");
}

struct Unprintable {};

TEST(AnyText, NestedEmptyValuesAndMapsOfAnyKey) {
    // The error for an empty value also comes out of a container that holds one. Streaming follows
    // the tolerant form and leaves the element's place blank.
    const Any withEmpty(std::vector<Any>{Any(1), Any()});
    EXPECT_THROW(withEmpty.ToString(), std::logic_error);
    EXPECT_EQ(withEmpty.ToStringNoExcept(), "[1, ]");
    std::ostringstream streamed;
    streamed << withEmpty;
    EXPECT_EQ(streamed.str(), "[1, ]");

    // Plain text keeps the key 1 as a number, while the JSON form has to quote it, because object
    // keys in JSON are strings.
    const Any intKeys(std::map<int, Any>{{1, Any(2)}, {3, Any(std::string("x"))}});
    EXPECT_EQ(intKeys.ToString(), "{1 : 2, 3 : x}");
    EXPECT_EQ(json::parse(intKeys.ToJSON()), (json{{"1", 2}, {"3", "x"}}));
    EXPECT_EQ(Any(std::map<double, bool>{{0.5, true}}).ToJSON(), R"({"0.5":true})");

    // Values without a form of their own never reach Any's stream output through its constructor.
    EXPECT_EQ(Any(Unprintable{}).ToString(), "(anonymous namespace)::Unprintable");
    // A pair has no JSON form here, so the name of its type stands in for it as a quoted string
    // and the array stays valid JSON.
    EXPECT_EQ(Any(std::vector<std::pair<int, int>>{{1, 2}}).ToJSON(), R"(["std::pair<int, int>"])");
}

TEST(AnyMove, TemporariesAreTakenOverWithoutACopy) {
    std::vector<Any> list{Any(1), Any(2)};
    // Moving a vector hands over its buffer, so an unchanged element address proves that nothing
    // was copied. The same check is made for construction and for assignment.
    const Any* elements = list.data();
    Any held(std::move(list));
    EXPECT_EQ(cppmicroservices::ref_any_cast<std::vector<Any>>(held).data(), elements);
    std::vector<Any> other{Any(3)};
    elements = other.data();
    held = std::move(other);
    EXPECT_EQ(cppmicroservices::ref_any_cast<std::vector<Any>>(held).data(), elements);
    const std::vector<Any> kept{Any(4)};
    held = kept;
    EXPECT_EQ(kept.size(), 1u) << "an lvalue is copied";
    EXPECT_NE(cppmicroservices::ref_any_cast<std::vector<Any>>(held).data(), kept.data());
}

TEST(AnyCast, WrongTypesRaiseWithBothTypeNames) {
    const Any text(std::string("abc"));
    EXPECT_EQ(cppmicroservices::any_cast<std::string>(text), "abc");
    // The pointer form reports a wrong type with a null pointer; the forms taking a value or
    // reference raise.
    EXPECT_EQ(cppmicroservices::any_cast<int>(&text), nullptr);
    try {
        cppmicroservices::any_cast<bool>(text);
        FAIL() << "no exception";
    } catch (const cppmicroservices::BadAnyCastException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("any_cast"), std::string::npos) << what;
        // This spelling of the string type comes from libstdc++'s inline namespace, so the check
        // is tied to that library.
        EXPECT_NE(what.find("std::__cxx11::basic_string"), std::string::npos) << what;
        EXPECT_NE(what.find("to target type bool"), std::string::npos) << what;
    }
    try {
        cppmicroservices::ref_any_cast<std::vector<Any>>(text);
        FAIL() << "no exception";
    } catch (const cppmicroservices::BadAnyCastException& e) {
        // rfind with position 0 can match at the start only, so this tests for a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("cppmicroservices::BadAnyCastException: ref_any_cast:", 0), 0u)
            << e.what();
    }
    EXPECT_THROW(cppmicroservices::any_cast<int>(Any()), std::bad_cast);
}

TEST(AnyCast, RefCastReachesTheHeldValue) {
    Any list(std::vector<Any>{Any(1)});
    // The cast gives a reference into the Any itself: the appended element is still there at the
    // next cast, which sees two elements.
    cppmicroservices::ref_any_cast<std::vector<Any>>(list).push_back(Any(2));
    EXPECT_EQ(cppmicroservices::ref_any_cast<std::vector<Any>>(list).size(), 2u);
    EXPECT_EQ(list.Type(), typeid(std::vector<Any>));
    EXPECT_EQ(Any().Type(), typeid(void));
}

TEST(AnyCompare, SameTypeAndValue) {
    EXPECT_TRUE(Any(3) == 3);
    // The held types must match before values are compared, so int 3 and long 3 differ.
    EXPECT_FALSE(Any(3) == 3L);
    EXPECT_TRUE(Any(std::string("a")) == Any(std::string("a")));
    EXPECT_FALSE(Any(std::string("a")) == Any(std::string("b")));
    EXPECT_FALSE(Any(1) == Any(true));
    EXPECT_TRUE(Any() == Any());
}

}  // namespace
