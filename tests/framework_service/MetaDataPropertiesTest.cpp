/*
 * Builds handler service metadata from its two sources, a component context and a JSON text, and
 * checks the normalised record or the exact error. Both paths lower-case and sort the type lists
 * and apply the same rules for IDs and names. They differ in where the ID comes from, in which
 * value shapes they accept and in the order of their checks. That order is visible to callers,
 * since input with two faults reports only the first one met.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/TestComponentContext.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "support/Messages.hpp"

namespace {

using alm::HandlerServiceMetaData;
using cppmicroservices::Any;
using Strings = std::vector<std::string>;
using Properties = std::unordered_map<std::string, Any>;
const char* const kCatalog = "alm:handler_services";

// Takes the map by value so that it can be moved into the context; a caller's own map stays
// usable.
std::shared_ptr<cppmicroservices::service::component::ComponentContext> contextWith(Properties properties) {
    return std::make_shared<testsupport::TestComponentContext>(std::move(properties));
}

// Wraps each string in its own Any, the one list shape the context reader accepts. The vector is
// then wrapped once more by the return.
Any list(const Strings& entries) {
    std::vector<Any> values;
    for (const auto& e : entries) values.emplace_back(e);
    return values;
}

void expectRecord(const HandlerServiceMetaData& md, const std::string& id, const Strings& fileTypes,
                  const Strings& elementTypes, const Strings& extensions, const Strings& taskTypes, bool flag) {
    EXPECT_EQ(md.getID(), id);
    EXPECT_EQ(md.getFileTypes(), fileTypes);
    EXPECT_EQ(md.getElementTypes(), elementTypes);
    EXPECT_EQ(md.getExtensions(), extensions);
    EXPECT_EQ(md.getTaskTypes(), taskTypes);
    EXPECT_EQ(md.getElementResolution(), flag);
}

TEST(MetaDataFromContext, ReadsEveryPropertyAndNormalisesIt) {
    // Lists are lower-cased and sorted, while the ID keeps its capitals: my:Service stays as it
    // is. The last two properties are unknown to the reader and are ignored.
    const HandlerServiceMetaData md(contextWith({
        {"component.name", Any(std::string("my:Service"))},
        {"ALMHandlerService.FileTypes", list({"Txt", "csv"})},
        {"ALMHandlerService.ElementTypes", list({"Line"})},
        {"ALMHandlerService.Extensions", list({"TXT", "csv"})},
        {"ALMHandlerService.TaskTypes", list({"Review"})},
        {"ALMHandlerService.ElementResolution", Any(true)},
        {"component.id", Any(7L)},
        {"unrelated", Any(3)},
    }));
    expectRecord(md, "my:Service", {"csv", "txt"}, {"line"}, {"csv", "txt"}, {"review"}, true);
}

TEST(MetaDataFromContext, MissingListsAreEmptyAndKeysAreExact) {
    // Both misspelt keys differ from the real ones only in case. They count as absent, so the list
    // stays empty and the flag stays false.
    const HandlerServiceMetaData md(contextWith({
        {"component.name", Any(std::string("abc"))},
        {"almhandlerservice.filetypes", list({"txt"})},
        {"ALMHandlerService.elementresolution", Any(true)},
    }));
    expectRecord(md, "abc", {}, {}, {}, {}, false);
}

TEST(MetaDataFromContext, WrongTypesRaiseTheFrameworksBadCast) {
    const struct {
        const char* label;
        const char* key;
        Any value;
        // Tells which step failed: ref_any_cast is the cast of a whole list, any_cast that of a
        // single entry, the flag or the name.
        const char* cast;
    } cases[] = {
        {"single string as list", "ALMHandlerService.FileTypes", Any(std::string("txt")), "ref_any_cast"},
        {"vector of std::string", "ALMHandlerService.TaskTypes", Any(Strings{"txt"}), "ref_any_cast"},
        {"number in a list", "ALMHandlerService.Extensions", Any(std::vector<Any>{Any(3)}), "any_cast"},
        {"flag as text", "ALMHandlerService.ElementResolution", Any(std::string("true")), "any_cast"},
        {"name as number", "component.name", Any(12), "any_cast"},
    };
    for (const auto& c : cases) {
        // Starts from valid properties and replaces or adds one, so the failure can only come from
        // the row's own key.
        Properties properties{{"component.name", Any(std::string("valid_id"))},
                              {"ALMHandlerService.FileTypes", list({"txt"})}};
        properties[c.key] = c.value;
        try {
            HandlerServiceMetaData md(contextWith(properties));
            ADD_FAILURE() << c.label << ": no exception";
        } catch (const cppmicroservices::BadAnyCastException& e) {
            // The leading colon and blank matter: without them, any_cast would also be found
            // inside ref_any_cast, and the rows could not be told apart.
            EXPECT_NE(std::string(e.what()).find(std::string(": ") + c.cast + ":"), std::string::npos)
                << c.label << ": " << e.what();
        }
    }
}

TEST(MetaDataFromContext, AMissingNameIsAnInvalidIDAfterEveryCast) {
    // A missing name is read as an empty text, which then fails the ID check, so the message
    // carries an empty argument.
    EXPECT_MESSAGE(HandlerServiceMetaData(contextWith({{"ALMHandlerService.FileTypes", list({"txt"})}})), kCatalog,
                   "InvalidServiceID", {std::string("")});
    EXPECT_MESSAGE(HandlerServiceMetaData(contextWith({{"component.name", Any(std::string("ab"))}})), kCatalog,
                   "InvalidServiceID", {std::string("ab")});
    // The casts come first: a wrongly typed list wins over the missing name.
    EXPECT_THROW(HandlerServiceMetaData(contextWith({{"ALMHandlerService.FileTypes", Any(std::string("txt"))}})),
                 cppmicroservices::BadAnyCastException);
}

TEST(MetaDataFromContext, ElementTypesAreCheckedBeforeFileTypes) {
    // Both lists are invalid and e! is the one reported. The JSON reader checks in the opposite
    // order, as its own test shows.
    EXPECT_MESSAGE(HandlerServiceMetaData(contextWith({{"component.name", Any(std::string("abc"))},
                                                       {"ALMHandlerService.FileTypes", list({"f!"})},
                                                       {"ALMHandlerService.ElementTypes", list({"e!"})}})),
                   kCatalog, "InvalidTypeName", {std::string("e!")});
    // A null context is refused with a standard exception instead of a catalogue message.
    EXPECT_THROW(HandlerServiceMetaData(std::shared_ptr<cppmicroservices::service::component::ComponentContext>()),
                 std::invalid_argument);
}

TEST(MetaDataFromJSON, AcceptsListsStringsObjectsAndNull) {
    // A single string counts as a list of one, and an object gives its member values and drops
    // their names: b: x1y, a: zzz yields x1y, zzz. A null list is empty, and a null document
    // equals an empty object. A component.name inside the text has no effect, because the ID is
    // the separate argument.
    const struct {
        const char* json;
        Strings fileTypes;
        bool flag;
    } cases[] = {
        {"null", {}, false},
        {"{}", {}, false},
        {"  {}  \n", {}, false},
        {R"({"ALMHandlerService.FileTypes": "Foo"})", {"foo"}, false},
        {R"({"ALMHandlerService.FileTypes": ["b_x", "a_y"]})", {"a_y", "b_x"}, false},
        {R"({"ALMHandlerService.FileTypes": {"b": "x1y", "a": "zzz"}})", {"x1y", "zzz"}, false},
        {R"({"ALMHandlerService.FileTypes": null, "ALMHandlerService.ElementResolution": true})", {}, true},
        {R"({"component.name": "ignored", "other": 1})", {}, false},
    };
    for (const auto& c : cases) {
        const HandlerServiceMetaData md("the_id", c.json);
        expectRecord(md, "the_id", c.fileTypes, {}, {}, {}, c.flag);
    }
}

TEST(MetaDataFromJSON, ObjectMembersAreReadInTheOrderOfTheirNames) {
    // The library keeps object members sorted by name, so a is read before b although it is
    // written second, and a! is reported. The sorted result of a valid list would not reveal this
    // order.
    EXPECT_MESSAGE(HandlerServiceMetaData("abc", R"({"ALMHandlerService.FileTypes": {"b": "b!", "a": "a!"}})"),
                   kCatalog, "InvalidTypeName", {std::string("a!")});
    // File types are set before element types are read.
    EXPECT_MESSAGE(HandlerServiceMetaData("abc", R"({"ALMHandlerService.FileTypes": ["f!"],
                                                      "ALMHandlerService.ElementTypes": ["e!"]})"),
                   kCatalog, "InvalidTypeName", {std::string("f!")});
    EXPECT_MESSAGE(HandlerServiceMetaData("ab", "{}"), kCatalog, "InvalidServiceID", {std::string("ab")});
}

TEST(MetaDataFromJSON, MalformedTextsRaiseJSONErrors) {
    // The last two texts begin with a complete object; what follows it makes them invalid. Blanks
    // and line ends around the object are accepted, as the cases above show.
    for (const char* text : {"", "{", "{} {}", R"({"a": 1} x)"})
        EXPECT_THROW(HandlerServiceMetaData("abc", text), nlohmann::json::parse_error) << text;
    // A parse error comes before an invalid ID.
    EXPECT_THROW(HandlerServiceMetaData("ab", ""), nlohmann::json::parse_error);

    // The library's error numbers tell the cases apart: 305 is a lookup by name in something that
    // is not an object, 302 a value of the wrong type. A null flag is an error, unlike a null list
    // or an absent flag.
    const struct {
        const char* text;
        int id;
    } typeErrors[] = {
        {"[]", 305},
        {"\"text\"", 305},
        {"3", 305},
        {R"({"ALMHandlerService.Extensions": ["txt", 3]})", 302},
        {R"({"ALMHandlerService.TaskTypes": [null]})", 302},
        {R"({"ALMHandlerService.ElementTypes": 5})", 302},
        {R"({"ALMHandlerService.ElementResolution": "true"})", 302},
        {R"({"ALMHandlerService.ElementResolution": null})", 302},
    };
    for (const auto& c : typeErrors) {
        try {
            // The ID is valid in every row, so the error can only come from the text.
            HandlerServiceMetaData md("abc", c.text);
            ADD_FAILURE() << c.text << ": no exception";
        } catch (const nlohmann::json::type_error& e) {
            EXPECT_EQ(e.id, c.id) << c.text;
        }
    }
}

}  // namespace
