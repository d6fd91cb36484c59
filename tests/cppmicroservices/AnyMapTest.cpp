/*
 * Reads AnyMap values through dotted keys that walk nested maps and lists, and pins down the
 * errors or defaults given when a key leads nowhere. The compound-key tests each build the same
 * nested sample through headers(), so no state passes between them. The tests on map kinds fill
 * small maps of their own and look at lookup, overwriting, equality and iteration order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cppmicroservices/AnyMap.h"

namespace {

using cppmicroservices::Any;
using cppmicroservices::AnyMap;

// {"scr": {"components": [{"name": "a"}, {"name": "b"}], "version": 1}, "text": "t"}
AnyMap headers() {
    AnyMap first(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    first["name"] = std::string("a");
    AnyMap second(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    second["name"] = std::string("b");
    AnyMap scr(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    scr["components"] = std::vector<Any>{first, second};
    scr["version"] = 1;
    AnyMap top(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    top["scr"] = scr;
    top["text"] = std::string("t");
    return top;
}

TEST(AnyMapCompoundKey, FindsMembersAndListElements) {
    const AnyMap map = headers();
    // A numeric part of a key indexes a list, and a negative one counts back from its end: with
    // two components, 1 and -1 both reach "b". Results are compared as JSON text, so one table can
    // hold strings, numbers and a whole list.
    const struct {
        const char* key;
        std::string json;
    } cases[] = {
        {"text", R"("t")"},
        {"scr.version", "1"},
        {"scr.components.0.name", R"("a")"},
        {"scr.components.1.name", R"("b")"},
        {"scr.components.-1.name", R"("b")"},
        {"SCR.Components.0.NAME", R"("a")"},
        {"scr.components", R"([{"name":"a"},{"name":"b"}])"},
    };
    for (const auto& c : cases) EXPECT_EQ(map.AtCompoundKey(c.key).ToJSON(), c.json) << c.key;
}

TEST(AnyMapCompoundKey, MissingKeysRaiseOrGiveTheDefault) {
    const AnyMap map = headers();
    EXPECT_THROW(map.AtCompoundKey("missing"), std::out_of_range);
    EXPECT_THROW(map.AtCompoundKey("scr.missing"), std::out_of_range);
    EXPECT_THROW(map.AtCompoundKey("scr.components.2.name"), std::out_of_range);
    // With two elements, -3 falls before the first one just as 2 falls after the last.
    EXPECT_THROW(map.AtCompoundKey("scr.components.-3"), std::out_of_range);
    // A part that cannot apply to the value reached, such as a word used on a list or a further
    // part on a string, counts as an invalid argument and not as a missing key.
    EXPECT_THROW(map.AtCompoundKey("scr.components.x"), std::invalid_argument);
    EXPECT_THROW(map.AtCompoundKey("text.more"), std::invalid_argument);
    EXPECT_THROW(map.AtCompoundKey(""), std::out_of_range);

    // The overload with a default covers both kinds of error, yet a key that exists still gives
    // its own value: 1 for the version, not 7.
    EXPECT_TRUE(map.AtCompoundKey("scr.missing", Any()).Empty());
    EXPECT_EQ(cppmicroservices::any_cast<int>(map.AtCompoundKey("text.more", Any(7))), 7);
    EXPECT_EQ(cppmicroservices::any_cast<int>(map.AtCompoundKey("scr.version", Any(7))), 1);
}

TEST(AnyMapKinds, OnlyTheCaseInsensitiveKindIgnoresCase) {
    AnyMap exact(AnyMap::ORDERED_MAP);
    exact["Key"] = 1;
    EXPECT_EQ(exact.count("key"), 0u);
    EXPECT_THROW(exact.at("KEY"), std::out_of_range);

    AnyMap loose(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    loose["Key"] = 1;
    // Reaches the entry made as "Key" and overwrites it, so one entry with the value 2 remains.
    loose["KEY"] = 2;
    EXPECT_EQ(loose.size(), 1u);
    EXPECT_EQ(cppmicroservices::any_cast<int>(loose.at("key")), 2);
    EXPECT_EQ(loose.GetType(), AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);

    cppmicroservices::unordered_any_cimap source{{"A", Any(1)}};
    EXPECT_EQ(AnyMap(source).count("a"), 1u);
    EXPECT_TRUE(AnyMap(source) == AnyMap(source));
}

TEST(AnyMapKinds, KeysIgnoringCaseSortAsTheirLowerCaseFormsAndAreFoundInAnyCase) {
    // Long common prefixes, prefixes of each other, signs that sort between capitals and small
    // letters, and bytes beyond ASCII (compared as char, so they sort first).
    const std::vector<std::string> sorted = {"\xC9t\xE9",
                                             "[",
                                             "_",
                                             "ALMHandlerService.",
                                             "almhandlerservice.elementtypes",
                                             "ALMHandlerService.Extensions",
                                             "ALMHANDLERSERVICE.EXTENSIONSX",
                                             "AlmHandlerService.FileTypes",
                                             "ALMHandlerServicf"};
    AnyMap loose(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS);
    // Inserted back to front, so a map that merely kept insertion order would fail.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) loose[*it] = *it;
    std::vector<std::string> seen;
    for (const auto& entry : loose) seen.push_back(entry.first);
    EXPECT_EQ(seen, sorted);
    for (const auto& key : sorted) {
        std::string flipped = key;
        for (char& c : flipped) {
            // The case functions need a value in the range of unsigned char; bytes such as \xC9
            // are negative where char is signed.
            const auto byte = static_cast<unsigned char>(c);
            c = static_cast<char>(std::isupper(byte) ? std::tolower(byte) : std::toupper(byte));
        }
        EXPECT_EQ(loose.count(flipped), 1u) << flipped;
        EXPECT_EQ(cppmicroservices::any_cast<std::string>(loose.at(flipped)), key);
    }
    // One letter short of a stored key: a shared prefix is no match.
    EXPECT_EQ(loose.count("ALMHandlerService.Extension"), 0u);
}

}  // namespace
