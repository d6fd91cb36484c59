// Registering host-language services: the registry builds the service from a metadata record and
// two class names. The installation is off in this process, so only run-time services exist.
#include <gtest/gtest.h>

#include <memory>

#include "custom/CustomKHandlerService.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "support/Messages.hpp"

namespace {

using alm::HandlerServiceManager;
using alm::HandlerServiceMetaData;
const char* const kCatalog = "alm:handler_services";

// The registry comes from get() rather than being built here, so TearDown unregisters every ID it
// lists. A service left behind could make a later registration clash on its ID or on one of its
// types.
class KorvelServiceRegistration : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& md : registry->getInstalledServicesMetaData()) registry->unregisterCustomService(md.getID());
    }
    std::shared_ptr<HandlerServiceManager> registry = HandlerServiceManager::get();
};

TEST_F(KorvelServiceRegistration, DefaultRecordIsRefusedAsInvalidID) {
    EXPECT_MESSAGE(registry->registerCustomKORVELService(HandlerServiceMetaData(), "F", "H"), kCatalog,
                   "InvalidServiceID", {std::string("")});
    // The refusal must come before anything is stored, so the list of records stays empty.
    EXPECT_TRUE(registry->getInstalledServicesMetaData().empty());
}

TEST_F(KorvelServiceRegistration, RegisteredServiceIsFoundActivatedUnderItsKeys) {
    // The letter case differs on purpose from the lookups below: "KText" is asked for as "ktext",
    // "kpara" as "KPARA", and the extension "KTX" as ".ktx" with a dot. The last argument is read
    // back through getElementResolution().
    const HandlerServiceMetaData md("k:svc", {"KText"}, {"kpara"}, {"KTX"}, {"kreview"}, true);
    registry->registerCustomKORVELService(md, "FactoryClass", "HandlerClass");

    EXPECT_TRUE(registry->isService("k:svc"));
    const auto service = registry->getServiceByType("ktext");
    ASSERT_NE(service, nullptr);
    // The lookup returns the interface type, so the cast checks that the registry built the
    // host-language service class.
    EXPECT_NE(dynamic_cast<alm::services::CustomKHandlerService*>(service.get()), nullptr);
    EXPECT_EQ(registry->getService("k:svc"), service);
    EXPECT_EQ(registry->getServiceByType("KPARA"), service);
    EXPECT_EQ(registry->getServiceByTaskType("kreview"), service);
    EXPECT_EQ(registry->getServicesByExtension(".ktx"), std::vector<alm::IHandlerService::SharedPtr>{service});
    EXPECT_TRUE(service->isActivated());
    EXPECT_STREQ(service->getFullyQualifiedPelkTypeName(), "alm.HandlerService");
    EXPECT_EQ(service->getSharingType(), 0);
    // The service holds its own copy of the record, owned by a shared pointer that set its weak self.
    EXPECT_EQ(service->getMetaData().getFileTypes(), std::vector<std::string>{"ktext"});
    EXPECT_TRUE(service->getMetaData().getElementResolution());
    EXPECT_EQ(pelk::factory::full::sharedFromThis(service.get()), service);

    const auto records = registry->getInstalledServicesMetaData();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].getID(), "k:svc");
}

TEST_F(KorvelServiceRegistration, ClashesAreRefusedAndKeepNothing) {
    registry->registerCustomKORVELService(HandlerServiceMetaData("first", {"ftype"}, {}, {}, {}, false), "F", "H");
    // Same ID with a different file type, so only the ID can clash, and the message names that ID.
    EXPECT_MESSAGE(
        registry->registerCustomKORVELService(HandlerServiceMetaData("first", {"other"}, {}, {}, {}, false), "F", "H"),
        kCatalog, "AlreadyExistingService", {std::string("first")});
    // The ID is new, but the element type "FTYPE" meets the file type "ftype" of the first
    // service. File and element types therefore share one set of keys compared without case, and
    // the message carries the lower-case type, not the ID.
    EXPECT_MESSAGE(
        registry->registerCustomKORVELService(HandlerServiceMetaData("second", {}, {"FTYPE"}, {}, {}, false), "F", "H"),
        kCatalog, "AlreadyExistingService", {std::string("ftype")});
    // False means that nothing was stored under "second"; the single record left is that of
    // "first".
    EXPECT_FALSE(registry->unregisterCustomService("second"));
    EXPECT_EQ(registry->getInstalledServicesMetaData().size(), 1u);
}

TEST(KorvelServiceObject, IsActivatedBeforeItHasMetaData) {
    // Built directly rather than through the registry, so no record has been given to it when
    // isActivated() is asked.
    alm::services::CustomKHandlerService service("", "");
    EXPECT_TRUE(service.isActivated());
    EXPECT_EQ(service.getMetaData().getID(), "");
}

}  // namespace
