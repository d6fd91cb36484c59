/*
 * Writes the properties of a handler service metadata record through the script host and checks
 * what can be read back, after successful writes and after failed ones. Each test starts with a
 * new record; set writes a property and returns the error text or "none", and list reads a list
 * property back as strings. A write passes two stages: the script value is converted first, and
 * then the record's setter normalises and checks it. A failure in the first stage changes nothing,
 * while a failing list setter keeps the entries it had accepted before the bad one. The last two
 * tests look at the native record and at the property's getter object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScriptFixture.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/Package.hpp"
#include "pelk/Property.hpp"

namespace {

using namespace testsupport;
using Strings = std::vector<std::string>;
namespace script = pelk::script;

class MetaDataClass : public ScriptTest {
protected:
    void SetUp() override { record = script::newObject("alm.HandlerServiceMetaData"); }
    Strings list(const char* property) { return columnOf(script::get(record.get(), property).get()); }
    // Turns a write into a string that can be compared, so that tests can go on after a refused
    // value. A null value is allowed and stands for no value.
    std::string set(const char* property, const qvArray* value) {
        return errorOf([&] { script::set(record.get(), property, value); });
    }
    qvArrayPtr record;
};

TEST_F(MetaDataClass, ANewRecordReadsEmpty) {
    qvArrayPtr id = script::get(record.get(), "Id");
    EXPECT_TRUE(qvIsChar(id.get()));
    EXPECT_TRUE(qvIsEmpty(id.get()));
    for (const char* property : {"FileTypes", "ElementTypes", "Extensions", "TaskTypes"}) {
        qvArrayPtr value = script::get(record.get(), property);
        EXPECT_TRUE(qvIsCell(value.get()));
        // An empty list is a 0 by 1 cell, that is, a column without rows, and not a 0 by 0 one.
        EXPECT_EQ(qvGetM(value.get()), 0u) << property;
        EXPECT_EQ(qvGetN(value.get()), 1u) << property;
    }
    EXPECT_FALSE(logicalOf(script::get(record.get(), "ElementResolution").get()));
}

TEST_F(MetaDataClass, ListsReadBackInTheirNormalForms) {
    // Entries are lower-cased and sorted, so "Zeta_Type", "alpha" reads back as "alpha",
    // "zeta_type".
    EXPECT_EQ(set("FileTypes", cell({"Zeta_Type", "alpha"}).get()), "none");
    EXPECT_EQ(list("FileTypes"), (Strings{"alpha", "zeta_type"}));
    EXPECT_EQ(set("Extensions", cell({"TXT", "md"}).get()), "none");
    EXPECT_EQ(list("Extensions"), (Strings{"md", "txt"}));
    EXPECT_EQ(list("ElementTypes"), Strings{});  // the other lists are untouched
}

TEST_F(MetaDataClass, FailedWritesLeaveWhatTheSettersLeave) {
    struct Case {
        const char* property;
        std::vector<std::string> written;
        std::string error;
        // What the property must hold after the failed write.
        Strings left;
    };
    // Entries are taken in order until one fails. "ABC" becomes "abc", which is already there, so
    // {"abc"} is left; "x" stops the second case after "good_one", and "other" is never reached.
    // ".txt" fails as the first entry and leaves nothing, since the setter does not strip the dot
    // as the registry's lookup does.
    const Case cases[] = {
        {"FileTypes", {"abc", "ABC"}, "alm:handler_services:NonUniqueListOfTypes", {"abc"}},
        {"TaskTypes", {"good_one", "x", "other"}, "alm:handler_services:InvalidTypeName", {"good_one"}},
        {"ElementTypes", {"ok_type", "bad-type"}, "alm:handler_services:InvalidTypeName", {"ok_type"}},
        {"Extensions", {".txt"}, "alm:handler_services:InvalidExtension", {}},
        {"Extensions", {"txt", "TXT"}, "alm:handler_services:NonUniqueListOfExtensions", {"txt"}},
    };
    for (const Case& c : cases) {
        qvArrayPtr value(qvCreateCellMatrix(1, c.written.size()));
        // release hands each text over to the cell, which owns it from then on.
        for (std::size_t i = 0; i < c.written.size(); ++i) qvSetCell(value.get(), i, text(c.written[i]).release());
        const std::string error = set(c.property, value.get());
        // Only the identifier at the start is compared, so the message may name the bad entry.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(list(c.property), c.left) << c.property;
    }
}

TEST_F(MetaDataClass, TheIdIsCheckedAndAFailedWriteKeepsThePreviousOne) {
    EXPECT_EQ(set("Id", text("my:service_1").get()), "none");
    EXPECT_EQ(textOf(script::get(record.get(), "Id").get()), "my:service_1");
    // "ab" has two characters, one fewer than an ID needs. Unlike the lists, the Id has no partial
    // result, so the earlier value must survive.
    EXPECT_EQ(set("Id", text("ab").get()).rfind("alm:handler_services:InvalidServiceID: Invalid service ID 'ab'.", 0),
              0u);
    EXPECT_EQ(set("Id", text("").get()).rfind("alm:handler_services:InvalidServiceID", 0), 0u);
    EXPECT_EQ(textOf(script::get(record.get(), "Id").get()), "my:service_1");
    // A value without text is refused before the setter sees it.
    qvArrayPtr number(qvCreateDoubleScalar(3));
    EXPECT_EQ(set("Id", number.get()), "pelk:mustBeCharacterVector: Value must be a character vector.");
    EXPECT_EQ(textOf(script::get(record.get(), "Id").get()), "my:service_1");
}

TEST_F(MetaDataClass, ConversionErrorsComeFirstAndChangeNothing) {
    ASSERT_EQ(set("TaskTypes", cell({"keep_me"}).get()), "none");
    qvArrayPtr mixed = cell({"first", "second"});
    qvSetCell(mixed.get(), 1, qvCreateDoubleScalar(2));
    // "first" is a good entry, yet it is not stored either, because the whole cell is converted
    // before the setter runs. The index in the message counts from 0.
    EXPECT_EQ(set("TaskTypes", mixed.get()), "pelk:mustBeString: Cell element at index 1 must be a character vector.");
    qvArrayPtr number(qvCreateDoubleScalar(2));
    EXPECT_EQ(set("TaskTypes", number.get()).rfind("pelk:mustBeCellArray", 0), 0u);
    qvArrayPtr unset(qvCreateCellMatrix(1, 1));  // a cell without value counts as no text
    EXPECT_EQ(set("TaskTypes", unset.get()).rfind("pelk:mustBeString", 0), 0u);
    EXPECT_EQ(list("TaskTypes"), Strings{"keep_me"});
}

TEST_F(MetaDataClass, EmptyCellsNoValueAndStringVectorsAreLists) {
    ASSERT_EQ(set("FileTypes", cell({"abc"}).get()), "none");
    EXPECT_EQ(set("FileTypes", cell({}).get()), "none");
    EXPECT_EQ(list("FileTypes"), Strings{});
    // Fills the list again, as it would otherwise be empty already and the next write could not
    // show that it clears anything.
    ASSERT_EQ(set("FileTypes", cell({"abc"}).get()), "none");
    EXPECT_EQ(set("FileTypes", nullptr), "none");
    EXPECT_EQ(list("FileTypes"), Strings{});
    qvArrayPtr strings(qvCreateStringMatrix(2, 1));
    // The umlaut is not an accepted letter in a type name, so the text converts but the setter
    // refuses it. With "Green" in its place the same array is accepted.
    qvSetString(strings.get(), 0, u"Gr\u00fcn_Typ");
    qvSetString(strings.get(), 1, u"blue");
    EXPECT_EQ(set("FileTypes", strings.get()).rfind("alm:handler_services:InvalidTypeName", 0), 0u);
    qvSetString(strings.get(), 0, u"Green");
    EXPECT_EQ(set("FileTypes", strings.get()), "none");
    EXPECT_EQ(list("FileTypes"), (Strings{"blue", "green"}));
}

TEST_F(MetaDataClass, ElementResolutionTakesAnyNonZeroAsTrue) {
    const double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        // A raw pointer, because the cases sit in an initialiser list; the loop body takes
        // ownership of each one.
        qvArray* value;
        bool expected;
    };
    // The values are chosen to catch a detour through an integer: -0.5 would be cut to 0, and 2 to
    // the power of 64, 1e300 and the infinities do not fit into 64 bits. All of them must read as
    // true.
    for (const Case c : {Case{qvCreateDoubleScalar(5), true}, Case{qvCreateDoubleScalar(0), false},
                         Case{qvCreateLogicalScalar(true), true}, Case{qvCreateDoubleScalar(-0.5), true},
                         Case{qvCreateLogicalScalar(false), false}, Case{qvCreateDoubleScalar(1e300), true},
                         Case{qvCreateDoubleScalar(0x1p64), true}, Case{qvCreateDoubleScalar(kInf), true},
                         Case{qvCreateDoubleScalar(-kInf), true}}) {
        qvArrayPtr value(c.value);
        EXPECT_EQ(set("ElementResolution", value.get()), "none");
        EXPECT_EQ(logicalOf(script::get(record.get(), "ElementResolution").get()), c.expected);
    }
    EXPECT_EQ(set("ElementResolution", cell({"x"}).get()), "pelk:mustBeLogicalScalar: Value must be a logical scalar.");
    // NaN is neither zero nor a usable truth value, so it is refused with a message of its own.
    qvArrayPtr nan(qvCreateDoubleScalar(std::nan("")));
    EXPECT_EQ(set("ElementResolution", nan.get()), "pelk:mustBeLogicalScalar: NaN cannot be converted to logical.");
}

TEST_F(MetaDataClass, TheConstructorBindsANewRecordWithOneHostReference) {
    // Asks for 0 outputs and must still get the new object back.
    script::Result made = script::construct("alm.HandlerServiceMetaData", 0);
    EXPECT_EQ(made.outputCount, 1);
    auto* native = nativeOf(made.outputs.at(0).get(), "alm.HandlerServiceMetaData");
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(pelk::factory::full::referenceCount(native), 1u);
    // The record from SetUp is still alive, so a different pointer proves that a new one was made.
    EXPECT_NE(native, nativeOf(record.get(), "alm.HandlerServiceMetaData"));
}

TEST_F(MetaDataClass, TheGetterObjectsCheckTheRecordWhenAskedForObjects) {
    const auto* property = pelk::findClass("alm.HandlerServiceMetaData")->findProperty("TaskTypes");
    auto element = pelk::omGetArrayElement(record.get(), 0);
    // TaskTypes holds texts and not objects, so a bound record gives an empty enumeration instead
    // of an error.
    EXPECT_FALSE(property->getGetter()->getObjects(*element).hasMoreElements());
    // Carries only the class name and has no record behind it. The getter must check this first
    // and raise the error, not return the same empty enumeration.
    pelk::COSInterface unbound(pelk::internal::makeInterned("alm.HandlerServiceMetaData"));
    EXPECT_EQ(errorOf([&] { property->getGetter()->getObjects(unbound); }),
              "pelk:invalidObject: Invalid or deleted object.");
}

}  // namespace
