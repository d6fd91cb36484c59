// alm.HandlerServiceManager through the script host, in a process without installed services:
// the one registry, its lookups and their normal forms, the service and metadata rows and the
// removal of run-time services.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServiceFixture.hpp"
#include "registry/NativeService.hpp"

namespace {

using namespace testsupport;
namespace script = pelk::script;

class HandlerServiceManagerClass : public ServiceScriptTest {
protected:
    // Keeps the base SetUp from running. The tests that expect empty rows or an exact list of IDs
    // count on no other service being registered.
    void SetUp() override {}  // each test registers what it needs

    // The text made from key is a temporary that lives until the full expression ends, so its raw
    // pointer stays valid throughout the call.
    static bool ask(const char* predicate, const qvArray* manager, const std::string& key) {
        return logicalOf(result(predicate, manager, {text(key).get()}).get());
    }
    // Returns the ID behind each element of a service or record row. The native object is tried as
    // a service first and then as a record, and an element with neither gives "(none)", so a hole
    // in the row fails the comparison instead of vanishing. Sorting makes the result independent
    // of the registry's order, while duplicates stay visible.
    static std::vector<std::string> idsOf(const qvArray* row, const char* className) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < qvGetNumberOfElements(row); ++i) {
            auto element = pelk::omGetArrayElement(row, i);
            auto* native = element ? element->getSharedObject(pelk::internal::makeInterned(className)) : nullptr;
            if (auto* service = dynamic_cast<alm::IHandlerService*>(native))
                ids.push_back(service->getMetaData().getID());
            else if (auto* record = dynamic_cast<alm::HandlerServiceMetaData*>(native))
                ids.push_back(record->getID());
            else
                ids.push_back("(none)");
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // An empty answer must be 1 by 0 and keep its class, so that scripts can treat it like a
    // filled row. A 0 by 0 value would fail here.
    static void expectEmptyRow(const qvArray* row, const char* className) {
        EXPECT_STREQ(qvGetClassName(row), className);
        EXPECT_EQ(qvGetM(row), 1u);
        EXPECT_EQ(qvGetN(row), 0u);
    }

    // Fetched anew for each test through the static method. It holds one host reference on the
    // registry, which the counts below include.
    qvArrayPtr manager = outputOf(script::callStatic("alm.HandlerServiceManager", "get", {}));
};

TEST_F(HandlerServiceManagerClass, WithoutServicesTheMetaDataListIsAnEmptyRowOfItsClass) {
    expectEmptyRow(result("getInstalledServicesMetaData", manager.get()).get(), "alm.HandlerServiceMetaData");
    expectEmptyRow(result("getServicesByExtension", manager.get(), {text("txt").get()}).get(), "alm.HandlerService");
}

TEST_F(HandlerServiceManagerClass, EveryWayToTheRegistryGivesTheOneRegistry) {
    // Asks for 0 outputs, as a call written as a plain statement does, and must still get the one
    // value back.
    script::Result again = script::callStatic("alm.HandlerServiceManager", "get", {}, 0);
    EXPECT_EQ(again.outputCount, 1);
    // The constructor must wrap the existing registry too, not create a second one.
    qvArrayPtr constructed = script::newObject("alm.HandlerServiceManager");
    for (const qvArray* value : {manager.get(), again.outputs.at(0).get(), constructed.get()})
        EXPECT_EQ(nativeOf(value, "alm.HandlerServiceManager"), registry.get());
    // The three references belong to manager, again.outputs[0] and constructed. Releasing
    // constructed brings the count down to 2, so each script value gives back exactly its own.
    EXPECT_EQ(pelk::factory::full::referenceCount(registry.get()), 3u);
    constructed.reset();
    EXPECT_EQ(pelk::factory::full::referenceCount(registry.get()), 2u);
}

TEST_F(HandlerServiceManagerClass, LookupsNormaliseTheirKeysAndAnswerEmptyForInvalidOrUnknownOnes) {
    registry->registerCustomService(NativeService::make("doc:svc", {"text_doc"}, {"txt"}));
    // Pairs a predicate with the lookup that takes the same key, so that the two can be checked
    // against each other.
    struct Case {
        const char* predicate;
        const char* lookup;
        std::string key;
        bool found;
    };
    // Types are lower-cased before the search, so "TEXT_DOC" finds "text_doc", but IDs are
    // compared as given. "ab" is below the three characters an ID needs and must give a plain
    // false, just like a well-formed ID that nobody registered.
    const Case cases[] = {
        {"isService", "getService", "doc:svc", true},
        {"isService", "getService", "DOC:SVC", false},  // IDs are not lower-cased
        {"isService", "getService", "ab", false},
        {"isService", "getService", "other:svc", false},
        {"isServiceByType", "getServiceByType", "TEXT_DOC", true},
        {"isServiceByType", "getServiceByType", "xx", false},
        {"isServiceByType", "getServiceByType", "no_such_type", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask(c.predicate, manager.get(), c.key), c.found) << c.key;
        // A failed lookup raises no error. It returns an object of the service class without a
        // native service behind it.
        qvArrayPtr service = result(c.lookup, manager.get(), {text(c.key).get()});
        EXPECT_STREQ(qvGetClassName(service.get()), "alm.HandlerService");
        auto* native = nativeOf(service.get(), "alm.HandlerService");
        EXPECT_EQ(native != nullptr, c.found) << c.key;
        // Only a found service has an ID to read, as reading a property of an empty object raises
        // an error.
        if (native != nullptr) {
            EXPECT_EQ(textOf(script::get(service.get(), "ID").get()), "doc:svc");
        }
    }
    // The lookup drops the leading dot and lower-cases the rest, so ".TXT" becomes "txt". An empty
    // extension is answered with false and not with an error.
    EXPECT_TRUE(ask("isServiceByExtension", manager.get(), ".TXT"));
    EXPECT_FALSE(ask("isServiceByExtension", manager.get(), "md"));
    EXPECT_FALSE(ask("isServiceByExtension", manager.get(), ""));
}

TEST_F(HandlerServiceManagerClass, ServicesAndRecordsComeAsRowsOfTheirClasses) {
    registry->registerCustomService(NativeService::make("one:svc", {"type_one"}, {"txt"}));
    registry->registerCustomService(NativeService::make("two:svc", {"type_two"}, {"txt", "md"}));
    // ".Txt" is looked up as "txt", which both services list, so both must come back in one row.
    qvArrayPtr services = result("getServicesByExtension", manager.get(), {text(".Txt").get()});
    EXPECT_STREQ(qvGetClassName(services.get()), "alm.HandlerService");
    EXPECT_EQ(qvGetM(services.get()), 1u);
    EXPECT_EQ(idsOf(services.get(), "alm.HandlerService"), (std::vector<std::string>{"one:svc", "two:svc"}));
    expectEmptyRow(result("getServicesByExtension", manager.get(), {text("csv").get()}).get(), "alm.HandlerService");
    // An extension with a dot inside gives the same empty row as the unknown "csv".
    expectEmptyRow(result("getServicesByExtension", manager.get(), {text("no.ext").get()}).get(), "alm.HandlerService");

    qvArrayPtr records = result("getInstalledServicesMetaData", manager.get());
    EXPECT_STREQ(qvGetClassName(records.get()), "alm.HandlerServiceMetaData");
    EXPECT_EQ(qvGetM(records.get()), 1u);
    EXPECT_EQ(idsOf(records.get(), "alm.HandlerServiceMetaData"), (std::vector<std::string>{"one:svc", "two:svc"}));
}

TEST_F(HandlerServiceManagerClass, RecordsAreCopiesThatTheRegistryDoesNotSee) {
    auto native = NativeService::make("copy:svc", {"copy_type"});
    registry->registerCustomService(native);
    qvArrayPtr records = result("getInstalledServicesMetaData", manager.get());
    // Makes sure that there is an element 0 to take below.
    ASSERT_EQ(qvGetNumberOfElements(records.get()), 1u);
    // Moves on from the row to a 1 by 1 value with its first element, so that the Id property can
    // be written on a single record.
    qvArrayPtr record(pelk::omCreatePELKMatrix(1, 1, pelk::internal::makeInterned("alm.HandlerServiceMetaData")));
    pelk::omSetArrayElement(record.get(), 0, pelk::omGetArrayElement(records.get(), 0));
    script::set(record.get(), "Id", text("renamed:svc").get());
    EXPECT_EQ(textOf(script::get(record.get(), "Id").get()), "renamed:svc");

    // Asks the registry again after the rename. The new row must still say "copy:svc", which shows
    // that the written record is not the one the registry keeps.
    qvArrayPtr fresh = result("getInstalledServicesMetaData", manager.get());
    EXPECT_EQ(idsOf(fresh.get(), "alm.HandlerServiceMetaData"), std::vector<std::string>{"copy:svc"});
    EXPECT_EQ(native->getMetaData().getID(), "copy:svc");
    EXPECT_TRUE(registry->isService("copy:svc"));
}

TEST_F(HandlerServiceManagerClass, OnlyRunTimeServicesCanBeUnregistered) {
    registry->registerCustomService(NativeService::make("gone:svc", {"gone_type"}));
    EXPECT_TRUE(logicalOf(result("unregisterCustomService", manager.get(), {text("gone:svc").get()}).get()));
    EXPECT_FALSE(registry->isService("gone:svc"));
    // The service is already gone, so the second attempt reports false. The next line does the
    // same for "x", which is too short to be an ID, and neither case is an error.
    EXPECT_FALSE(logicalOf(result("unregisterCustomService", manager.get(), {text("gone:svc").get()}).get()));
    EXPECT_FALSE(logicalOf(result("unregisterCustomService", manager.get(), {text("x").get()}).get()));
}

TEST_F(HandlerServiceManagerClass, ServicesHandedOutKeepTheirServiceAliveAndReleaseBalances) {
    auto native = NativeService::make("held:svc", {"held_type"});
    registry->registerCustomService(native);
    // Observes the service without owning it, so that its end can be seen once the test, the
    // registry and the script have let go.
    std::weak_ptr<alm::IHandlerService> watch = native;
    qvArrayPtr first = result("getService", manager.get(), {text("held:svc").get()});
    qvArrayPtr second = result("getServiceByType", manager.get(), {text("held_type").get()});
    // Two lookups by different keys lead to the same service, and each script object adds one host
    // reference. The count must be read before native is reset below.
    EXPECT_EQ(pelk::factory::full::referenceCount(native.get()), 2u);
    native.reset();
    // With the test's pointer and the registry's entry both gone, only the two script objects are
    // left as owners.
    registry->unregisterCustomService("held:svc");
    EXPECT_FALSE(watch.expired());  // the script objects hold it
    first.reset();
    second.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(HandlerServiceManagerClass, AKorvelServiceIsRegisteredFromACopyOfTheScriptsRecord) {
    qvArrayPtr record = script::newObject("alm.HandlerServiceMetaData");
    qvArrayPtr factoryClass = text("MyFactory"), handlerClass = text("MyHandler");
    // Takes record by reference, so each call registers whatever the script has written to it by
    // then.
    auto registerRecord = [&](int outputs = 1) {
        return call("registerCustomKORVELService", manager.get(),
                    {record.get(), factoryClass.get(), handlerClass.get()}, outputs);
    };
    // The record is still new and its Id is empty, which is why the message quotes ''.
    EXPECT_EQ(errorOf([&] { registerRecord(); }),
              "alm:handler_services:InvalidServiceID: Invalid service ID ''. A service ID has at least 3 characters, "
              "each a letter, a digit, '_' or ':'.");
    script::set(record.get(), "Id", text("korvel:svc").get());
    script::set(record.get(), "FileTypes", cell({"K_Type"}).get());
    // With 0 outputs asked for, the method must return nothing at all, unlike the static get,
    // which still gives its value.
    const script::Result registered = registerRecord(0);
    EXPECT_EQ(registered.outputCount, 0);
    EXPECT_TRUE(registered.outputs.empty());

    // Changes the script's record after it was registered. The registry works on its own copy, so
    // "k_type", the lower-cased "K_Type", is still found and "later_type" is not.
    script::set(record.get(), "FileTypes", cell({"later_type"}).get());
    EXPECT_TRUE(ask("isServiceByType", manager.get(), "k_type"));
    EXPECT_FALSE(ask("isServiceByType", manager.get(), "later_type"));
    qvArrayPtr service = result("getServiceByType", manager.get(), {text("K_TYPE").get()});
    EXPECT_EQ(textOf(script::get(service.get(), "ID").get()), "korvel:svc");

    // The ID is new this time but the type is taken. The registration must fail as a whole, so
    // "other:svc" may not be known afterwards.
    script::set(record.get(), "Id", text("other:svc").get());
    script::set(record.get(), "FileTypes", cell({"k_type"}).get());
    EXPECT_EQ(errorOf([&] { registerRecord(); }),
              "alm:handler_services:AlreadyExistingService: A handler service for 'k_type' already exists.");
    EXPECT_FALSE(registry->isService("other:svc"));
}

TEST_F(HandlerServiceManagerClass, ARegistrationWithoutARecordNeverReachesTheRegistry) {
    qvArrayPtr none = noObject("alm.HandlerServiceMetaData");
    qvArrayPtr otherClass = handToScript(service);
    // Tries a value of the right class without a record and a real object of another class. Both
    // must fail with the same message.
    for (const qvArray* notARecord : {none.get(), otherClass.get()})
        EXPECT_EQ(
            errorOf([&] {
                call("registerCustomKORVELService", manager.get(), {notARecord, text("F").get(), text("H").get()});
            }),
            "alm:mustBeObject: Value must be an object of class 'alm.HandlerServiceMetaData'.");
    // An empty list shows that neither attempt left an entry behind.
    EXPECT_TRUE(registry->getInstalledServicesMetaData().empty());
}

}  // namespace
