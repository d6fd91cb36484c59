// The protocol's mechanics on a class of the test's own, defined through the library's class
// definition and conversions (this executable builds its own copy of them).
#include <gtest/gtest.h>

#include "ScriptFixture.hpp"
#include "bindings/ClassDefinition.hpp"
#include "bindings/Conversions.hpp"
#include "bindings/ScriptTypes.hpp"
#include "model/Graph.hpp"
#include "model/TaskEvidence.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"
#include "pelk/Package.hpp"

namespace protocol {

// The sharing type given at construction is what the host gets from getSharingType, so one class
// serves both kinds: with the default 0 the host holds references to the object, with 1 it holds
// none.
class Counter : public pelk::factory::full::StdShareable {
public:
    explicit Counter(int sharingType = 0) : fSharingType(sharingType) {}
    int getSharingType() const override { return fSharingType; }
    // This name, the ScriptName value below and the package and class name used at registration
    // must agree, since values are made and native objects looked up by it.
    const char* getFullyQualifiedPelkTypeName() const override { return "protocol.Counter"; }
    void bump() { ++count; }
    bool isEven() const { return count % 2 == 0; }
    int count = 0;

private:
    int fSharingType;
};

}  // namespace protocol

// The specialization must come before the first use that would instantiate ScriptName for Counter,
// so it stands ahead of the class definition.
template <>
struct alm::ki::ScriptName<protocol::Counter> {
    static constexpr const char* value = "protocol.Counter";
};

namespace {

using namespace testsupport;
using protocol::Counter;
namespace script = pelk::script;
namespace type = alm::ki::type;

std::shared_ptr<Counter> makeCounter() { return std::make_shared<Counter>(); }
// Taking the object as a shared pointer makes the call depend on shared ownership, which the test
// with an unowned Counter relies on. The list comes back unchanged, so a test sees both
// conversions at once.
std::vector<std::u16string> echo(std::shared_ptr<Counter> self, const std::vector<std::u16string>& list) {
    self->bump();
    return list;
}

class CounterInfo : public pelk::factory::StdShareableHandleClassInfo<Counter> {
public:
    using StdShareableHandleClassInfo::StdShareableHandleClassInfo;
    // The object is created through makeInCalloc, so a delete expression has to give its memory
    // back through utFree and not through the global operator delete.
    static void operator delete(void* memory) noexcept { utFree(memory); }
    // The targets differ on purpose: member functions, a free function taking the object, and one
    // taking nothing. bump and echo get the same word 0x1000, so a difference between them
    // afterwards comes from the kind of target.
    void defineClass(pelk::COSClass& classObject) override {
        alm::ki::ClassDefinition<Counter>(classObject)
            .constructor(0x100, &makeCounter)
            .method<type::Void>("bump", 0x1000, &Counter::bump)
            .method<type::Logical>("isEven", 0, &Counter::isEven)
            .method<type::UStringList, type::UStringList>("echo", 0x1000, &echo)
            .method<type::Object<Counter>>("make", 0, &makeCounter);
    }
};

class Protocol : public ScriptTest {
protected:
    // This hides the base class's function of the same name, so the base version is called
    // explicitly; without that the module would not be loaded.
    static void SetUpTestSuite() {
        ScriptTest::SetUpTestSuite();
        // The static local lets the class be added once per process, even if the suite is set up
        // again in a repeated run.
        static const bool registered = [] {
            pelk::omGetGlobalPackage("protocol")->addClass(alm::ki::makeInCalloc<CounterInfo>("Counter", ""), 2);
            return true;
        }();
        (void)registered;
    }
    // Returns the first method with that name, as a reference into the class's own list. An
    // unknown name throws with the name as its text, so a typo fails the test rather than yielding
    // a null pointer.
    const pelk::factory::PelkMethod& method(const char* name) {
        for (const auto* m : pelk::findClass("protocol.Counter")->getMethods())
            if (m->getName() == name) return *m;
        throw std::logic_error(name);
    }
};

TEST_F(Protocol, TheKindOfTargetSetsWordSelfTypeAndFlag) {
    const auto& bump = method("bump");  // member: 0x1000 cleared, the class as self type
    EXPECT_EQ(bump.getAttributes(), 0u);
    EXPECT_EQ(bump.getSignature().selfType, "protocol.Counter");
    EXPECT_FALSE(bump.takesObjectFirst());
    const auto& echoMethod = method("echo");  // free, object first: the class is the first input
    EXPECT_EQ(echoMethod.getAttributes(), 0x1000u);
    EXPECT_FALSE(echoMethod.getSignature().hasSelfType);
    // The object is an ordinary input here, so it is listed ahead of the string list, whereas bump
    // carries it only as the self type.
    EXPECT_EQ(echoMethod.getSignature().inputTypes,
              (std::vector<std::string>{"protocol.Counter", "PelkFactoryString vector"}));
    EXPECT_TRUE(echoMethod.takesObjectFirst());
    const auto& make = method("make");  // free without object: static
    EXPECT_TRUE(make.isStatic());
    EXPECT_TRUE(make.getSignature().inputTypes.empty());
    // The constructor is listed under the full class name, not under "Counter".
    EXPECT_EQ(method("protocol.Counter").getMemberAccess(), 2);
}

TEST_F(Protocol, VoidMethodsLeaveTheOutputCountAndOthersRaiseItToOne) {
    qvArrayPtr counter = script::newObject("protocol.Counter");
    // Both calls ask for 0 outputs, so the count that comes back shows what the method itself did
    // with it.
    script::Result bumped = script::call("bump", {counter.get()}, 0);
    EXPECT_EQ(bumped.outputCount, 0);
    EXPECT_TRUE(bumped.outputs.empty());
    script::Result even = script::call("isEven", {counter.get()}, 0);
    EXPECT_EQ(even.outputCount, 1);
    // One bump has made the count 1, and 1 % 2 is not 0, so the answer is false.
    EXPECT_FALSE(logicalOf(even.outputs.at(0).get()));
    EXPECT_EQ(static_cast<Counter*>(nativeOf(counter.get(), "protocol.Counter"))->count, 1);
}

TEST_F(Protocol, StaticMethodsNeedNoObjectAndHandEachResultWithAReference) {
    script::Result made = script::callStatic("protocol.Counter", "make", {}, 0);
    EXPECT_EQ(made.outputCount, 1);
    auto* native = nativeOf(made.outputs.at(0).get(), "protocol.Counter");
    ASSERT_NE(native, nullptr);
    // The shared pointer that makeCounter returned is gone by now, so the host's single reference
    // is what keeps the object alive.
    EXPECT_EQ(pelk::factory::full::referenceCount(native), 1u);
    // A weak pointer watches the object without adding an owner, so destroying the script value
    // can still end its life.
    std::weak_ptr<pelk::factory::full::StdShareable> watch = native->weak_from_this();
    made.outputs.clear();
    EXPECT_TRUE(watch.expired());
}

TEST_F(Protocol, ASharedObjectGainsOneHostReferencePerHanding) {
    auto counter = std::make_shared<Counter>();
    qvArrayPtr first(alm::ki::wrapShared(counter, "protocol.Counter"));
    qvArrayPtr second(alm::ki::wrapShared(counter, "protocol.Counter"));
    EXPECT_EQ(pelk::factory::full::referenceCount(counter.get()), 2u);
    // Three owners: the local pointer and one host reference for each of the two values. Releasing
    // the values one by one takes the count from 3 to 2 to 1.
    EXPECT_EQ(counter.use_count(), 3);
    first.reset();
    EXPECT_EQ(counter.use_count(), 2);
    second.reset();
    EXPECT_EQ(counter.use_count(), 1);
    // A null pointer still gives a value of the named class, so a script can ask for its class.
    qvArrayPtr none(alm::ki::wrapShared(nullptr, "protocol.Counter"));
    EXPECT_STREQ(qvGetClassName(none.get()), "protocol.Counter");
}

TEST_F(Protocol, ADestroyedObjectWithdrawsItselfAndItsScriptObjectFailsTheCheck) {
    auto counter = std::make_shared<Counter>(1);  // sharing type 1: the host holds no reference
    qvArrayPtr value(alm::ki::wrapShared(counter, "protocol.Counter"));
    EXPECT_EQ(pelk::factory::full::referenceCount(counter.get()), 0u);
    // With no host reference the local pointer is the sole owner, so this destroys the object
    // while the script value lives on.
    counter.reset();
    EXPECT_EQ(nativeOf(value.get(), "protocol.Counter"), nullptr);
    EXPECT_EQ(errorOf([&] { script::call("bump", {value.get()}); }), "pelk:invalidObject: Invalid or deleted object.");
}

TEST_F(Protocol, AnObjectThatNoSharedPointerOwnsCannotBeTakenAsOne) {
    Counter unowned;
    // Announced directly, because wrapShared needs a shared pointer and a Counter on the stack has
    // none. No host reference is taken either.
    qvArrayPtr value(
        pelk::factory::basic::BindingRegistry::announce(&unowned, pelk::internal::makeInterned("protocol.Counter")));
    // echo needs a shared pointer to its object, and the empty cell is a valid list, so the object
    // is what fails. The standard exception reaches the caller with its type intact.
    EXPECT_THROW(script::call("echo", {value.get(), cell({}).get()}), std::bad_weak_ptr);
}

TEST_F(Protocol, StringListsConvertInBothWidths) {
    qvArrayPtr counter = script::newObject("protocol.Counter");
    qvArrayPtr strings(qvCreateStringMatrix(1, 2));
    qvSetString(strings.get(), 0, u"\u00e4");
    qvSetString(strings.get(), 1, u"");
    qvArrayPtr echoed = std::move(script::call("echo", {counter.get(), strings.get()}).outputs.at(0));
    // The input was a 1-by-2 string array, yet the result is a cell column. U+00E4 becomes the two
    // UTF-8 bytes c3 a4, and the empty string keeps its place.
    EXPECT_EQ(columnOf(echoed.get()), (std::vector<std::string>{"\xc3\xa4", ""}));
    EXPECT_EQ(alm::ki::fromStringList(strings.get()), (std::vector<std::string>{"\xc3\xa4", ""}));
    EXPECT_EQ(alm::ki::fromUStringList(nullptr), std::vector<std::u16string>{});
    // A 2-by-2 cell shows that the shape does not matter: all four elements are read in linear
    // order.
    qvArrayPtr column(qvCreateCellMatrix(2, 2));
    for (std::size_t i = 0; i < 4; ++i) qvSetCell(column.get(), i, text(std::string(1, char('a' + i))).release());
    EXPECT_EQ(alm::ki::fromUStringList(column.get()), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    qvSetCell(column.get(), 2, qvCreateLogicalScalar(true));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // message begins with this text. The index in it counts from 0.
    EXPECT_EQ(
        errorOf([&] { alm::ki::fromUStringList(column.get()); }).rfind("pelk:mustBeString: Cell element at index 2", 0),
        0u);
    // An empty list keeps the column shape, 0-by-1, where an empty object row is 1-by-0.
    qvArrayPtr empty(alm::ki::toStringColumn(std::vector<std::u16string>{}));
    EXPECT_EQ(qvGetM(empty.get()), 0u);
    EXPECT_EQ(qvGetN(empty.get()), 1u);
}

TEST_F(Protocol, ObjectRowsAreOneByNOfTheClass) {
    qvArrayPtr empty(alm::ki::toObjectRowArray({}, "protocol.Counter"));
    EXPECT_EQ(qvGetM(empty.get()), 1u);
    EXPECT_EQ(qvGetN(empty.get()), 0u);
    EXPECT_STREQ(qvGetClassName(empty.get()), "protocol.Counter");
    auto a = std::make_shared<Counter>(), b = std::make_shared<Counter>();
    qvArrayPtr row(alm::ki::toObjectRowArray({a, b}, "protocol.Counter"));
    EXPECT_EQ(qvGetN(row.get()), 2u);
    // Element indices count from 0, so index 1 is the second object, b.
    EXPECT_EQ(pelk::omGetArrayElement(row.get(), 1)->getSharedObject(pelk::internal::makeInterned("protocol.Counter")),
              b.get());
    // The row holds one reference to each object and gives it back when it is destroyed, leaving
    // the local pointer alone.
    EXPECT_EQ(pelk::factory::full::referenceCount(a.get()), 1u);
    row.reset();
    EXPECT_EQ(a.use_count(), 1);
}

TEST_F(Protocol, AnElementGainsOneReferenceWhenTheHostFirstSeesIt) {
    auto graph = std::make_shared<alm::gdb::Graph>(u"g", false);
    alm::TaskEvidence evidence = graph->try_createTaskEvidence("t", "1").first;
    // Taken as a baseline because the graph and the local handle may already hold references; the
    // checks below look only at the difference.
    const int before = evidence->getRefCount();
    qvArrayPtr first(alm::ki::wrapElement(evidence));
    qvArrayPtr second(alm::ki::wrapElement(evidence));
    // Two values but one added reference, unlike shared objects, which gain one for each handing.
    // It is given back once both values are gone.
    EXPECT_EQ(evidence->getRefCount(), before + 1);
    EXPECT_EQ(alm::ki::toHandle<alm::TaskEvidence>(second.get()), evidence);
    EXPECT_FALSE(alm::ki::toHandle<alm::Artifact>(second.get()));  // asked under another class
    first.reset();
    second.reset();
    EXPECT_EQ(evidence->getRefCount(), before);
    qvArrayPtr empty(alm::ki::wrapElement(alm::TaskEvidence()));
    EXPECT_STREQ(qvGetClassName(empty.get()), "alm.TaskEvidence");
    EXPECT_FALSE(alm::ki::toHandle<alm::TaskEvidence>(empty.get()));
    // A value that is no object at all gives an empty handle instead of an exception.
    qvArrayPtr noValue(qvCreateDoubleScalar(1));
    EXPECT_FALSE(alm::ki::toHandle<alm::TaskEvidence>(noValue.get()));
}

}  // namespace
