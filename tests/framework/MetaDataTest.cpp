/*
 * Tests the record that describes a handler service: its id, its lists of file, element and task
 * types, its extensions and a flag. The validators come first, then the setters that use those
 * rules, then the queries, construction, and copying and moving. The list setters store entries as
 * they go, so a failure leaves the accepted ones behind, whereas a refused id leaves the old one
 * in place. Stored entries are lower-cased, but errors quote the text as it was passed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/HandlerServiceMetaData.hpp"
#include "support/Messages.hpp"

namespace {

using alm::HandlerServiceMetaData;
using Strings = std::vector<std::string>;
const char* const kCatalog = "alm:handler_services";

TEST(MetaDataValidators, KeysFollowTheirByteRules) {
    struct Case {
        std::string text;
        // The three rules differ: "ab" passes only as an extension, "a:b" only as an id, and "a_1"
        // as an id or a type but not as an extension.
        bool id, type, extension;
    };
    const Case cases[] = {
        {"ab", false, false, true},      {"abc", true, true, true},          {"a:b", true, false, false},
        {"a_1", true, true, false},      {"x_1", true, true, false},         {"a-b", false, false, false},
        {"a b", false, false, false},    {"a.b", false, false, false},       {"", false, false, false},
        {"c", false, false, true},       {".txt", false, false, false},      {"tar.gz", false, false, false},
        {"ab\x80", false, false, false}, {"My:Service", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandlerServiceMetaData::isValidID(c.text), c.id) << c.text;
        EXPECT_EQ(HandlerServiceMetaData::isValidType(c.text), c.type) << c.text;
        EXPECT_EQ(HandlerServiceMetaData::isValidExtension(c.text), c.extension) << c.text;
    }
}

TEST(MetaDataSetters, TypesAreLowerCasedSortedAndChecked) {
    HandlerServiceMetaData md;
    md.setFileTypes({"zzz", "AAA"});
    EXPECT_EQ(md.getFileTypes(), (Strings{"aaa", "zzz"}));

    // The two names collide only after lower-casing. The first is already stored by then, and the
    // earlier list is gone.
    EXPECT_MESSAGE(md.setFileTypes({"Foo", "foo"}), kCatalog, "NonUniqueListOfTypes");
    EXPECT_EQ(md.getFileTypes(), (Strings{"foo"}));

    // Stops at "x": "abc" before it stays and "def" after it is never taken.
    EXPECT_MESSAGE(md.setFileTypes({"abc", "x", "def"}), kCatalog, "InvalidTypeName", {std::string("x")});
    EXPECT_EQ(md.getFileTypes(), (Strings{"abc"}));

    md.setTaskTypes({"one_task"});
    // An empty list is valid and clears the earlier entries.
    md.setTaskTypes({});
    EXPECT_TRUE(md.getTaskTypes().empty());

    // A failing setter touches no other field.
    md.setID("svc");
    md.setElementTypes({"elem"});
    EXPECT_MESSAGE(md.setTaskTypes({"Ok_1", "a:b"}), kCatalog, "InvalidTypeName", {std::string("a:b")});
    EXPECT_EQ(md.getTaskTypes(), (Strings{"ok_1"}));
    EXPECT_EQ(md.getElementTypes(), (Strings{"elem"}));
    EXPECT_EQ(md.getID(), "svc");
}

TEST(MetaDataSetters, ExtensionsTakeTheirGenericForm) {
    HandlerServiceMetaData md;
    md.setExtensions({"TXT", "md"});
    EXPECT_EQ(md.getExtensions(), (Strings{"md", "txt"}));
    EXPECT_MESSAGE(md.setExtensions({"txt", "TXT"}), kCatalog, "NonUniqueListOfExtensions");
    EXPECT_EQ(md.getExtensions(), (Strings{"txt"}));
    EXPECT_MESSAGE(md.setExtensions({"c", ".txt"}), kCatalog, "InvalidExtension", {std::string(".txt")});
    EXPECT_EQ(md.getExtensions(), (Strings{"c"}));
    // Queries accept a leading dot and any case, though the setter has just refused ".txt" with
    // its dot.
    EXPECT_TRUE(md.isExtension(".C"));
    EXPECT_MESSAGE(md.throwIfNotExtension(".Md"), kCatalog, "UnsupportedExtension", {std::string(".Md")});
}

TEST(MetaDataSetters, IdIsKeptAsPassedAndFailureKeepsThePrevious) {
    HandlerServiceMetaData md;
    md.setID("My:Service");
    EXPECT_EQ(md.getID(), "My:Service");
    // The id is checked before it is stored, unlike the lists, which change entry by entry.
    EXPECT_MESSAGE(md.setID("ab"), kCatalog, "InvalidServiceID", {std::string("ab")});
    EXPECT_EQ(md.getID(), "My:Service");
    EXPECT_MESSAGE(md.setID(""), kCatalog, "InvalidServiceID", {std::string("")});
}

TEST(MetaDataQueries, CompareLowerCasedAndReportTheTextAsPassed) {
    HandlerServiceMetaData md("svc", {"txt", "abc"}, {"abc"}, {}, {"Review"}, true);
    EXPECT_TRUE(md.isFileType("TXT"));
    EXPECT_TRUE(md.isElementType("ABC"));
    // An artifact type is a file type or an element type. "Txt" below is only a file type and
    // still passes.
    EXPECT_TRUE(md.isAnyArtifactType("ABC"));
    EXPECT_FALSE(md.isElementType("txt"));
    EXPECT_TRUE(md.isTaskType("REVIEW"));
    EXPECT_TRUE(md.getElementResolution());
    EXPECT_NO_THROW(md.throwIfNotAnyArtifactType("Txt"));
    EXPECT_MESSAGE(md.throwIfNotFileType("XYZ"), kCatalog, "UnsupportedType", {std::string("XYZ")});
    EXPECT_MESSAGE(md.throwIfNotElementType("Txt"), kCatalog, "UnsupportedType", {std::string("Txt")});
    EXPECT_MESSAGE(md.throwIfNotAnyArtifactType("nope"), kCatalog, "UnsupportedType", {std::string("nope")});
    EXPECT_MESSAGE(md.throwIfNotTaskType("other"), kCatalog, "UnsupportedType", {std::string("other")});
}

TEST(MetaDataConstruction, ValueConstructorChecksIdFirstThenEachListInOrder) {
    // Both the id and the file type "x" are invalid, and the error names the id. The next two
    // cases likewise show element types checked before extensions, and extensions before task
    // types.
    EXPECT_MESSAGE(HandlerServiceMetaData("ab", {"x"}, {}, {}, {}, false), kCatalog, "InvalidServiceID",
                   {std::string("ab")});
    EXPECT_MESSAGE(HandlerServiceMetaData("abc", {"ok_type"}, {"y"}, {"."}, {}, false), kCatalog, "InvalidTypeName",
                   {std::string("y")});
    EXPECT_MESSAGE(HandlerServiceMetaData("abc", {}, {}, {"."}, {"z"}, false), kCatalog, "InvalidExtension",
                   {std::string(".")});
    HandlerServiceMetaData defaults;
    EXPECT_EQ(defaults.getID(), "");
    EXPECT_FALSE(defaults.getElementResolution());
    EXPECT_EQ(defaults.getSharingType(), 0);
    EXPECT_STREQ(defaults.getFullyQualifiedPelkTypeName(), "alm.HandlerServiceMetaData");
}

TEST(MetaDataCopyMove, FieldsTravelButNeverTheWeakSelf) {
    // The lists are spelled out as Strings because make_shared cannot deduce a type from bare
    // braces.
    auto owned = std::make_shared<HandlerServiceMetaData>("svc", Strings{"txt"}, Strings{}, Strings{"txt"},
                                                          Strings{"task"}, true);
    HandlerServiceMetaData copy(*owned);
    // The copy lives on the stack with no shared owner. Had the weak pointer been copied, it would
    // lead to the original record.
    EXPECT_TRUE(copy.weak_from_this().expired());
    EXPECT_EQ(copy.getID(), "svc");
    EXPECT_EQ(copy.getExtensions(), (Strings{"txt"}));
    EXPECT_TRUE(copy.getElementResolution());

    auto target = std::make_shared<HandlerServiceMetaData>();
    *target = copy;
    // Assignment replaces the fields but must leave the target's link to its own owner alone.
    EXPECT_EQ(target->weak_from_this().lock(), target);
    EXPECT_EQ(target->getTaskTypes(), (Strings{"task"}));

    HandlerServiceMetaData moved(std::move(copy));
    EXPECT_EQ(moved.getID(), "svc");
    // The test relies on a moved-from record having an empty id and empty lists, not merely an
    // unspecified state.
    EXPECT_EQ(copy.getID(), "");
    EXPECT_TRUE(copy.getFileTypes().empty());
    EXPECT_TRUE(copy.getExtensions().empty());
    EXPECT_TRUE(copy.getElementResolution());  // the flag is copied, not moved

    *target = std::move(moved);
    EXPECT_EQ(target->weak_from_this().lock(), target);
    EXPECT_EQ(target->getFileTypes(), (Strings{"txt"}));
    EXPECT_EQ(moved.getID(), "");
    EXPECT_TRUE(moved.getTaskTypes().empty());
    EXPECT_TRUE(moved.getElementResolution());

    auto& self = *target;  // the same record under a second name
    *target = self;
    // Moving a record onto itself must not empty it, so the id is checked afterwards.
    self = std::move(*target);
    EXPECT_EQ(target->getID(), "svc");
}

}  // namespace
