#include <gtest/gtest.h>

#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/ServiceObjects.h"
#include "cppmicroservices/Constants.h"
#include "cppmicroservices/Framework.h"
#include "cppmicroservices/FrameworkFactory.h"

namespace shapes {

struct Shape {
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};
struct Named {
    virtual ~Named() = default;
};
// Two polymorphic bases give a Square two different base addresses, so a service handed out as
// Named must carry a converted pointer, not the Shape one.
struct Square : Shape, Named {
    int corners() const override { return 4; }
};

}  // namespace shapes

namespace {

using cppmicroservices::Any;
using cppmicroservices::ServiceProperties;
using shapes::Named;
using shapes::Shape;
using shapes::Square;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework.Start();
        context = framework.GetBundleContext();
    }
    // Also runs after tests that have stopped the framework themselves, so a second Stop has to be
    // harmless.
    void TearDown() override { framework.Stop(); }

    // The registration handle is dropped on return without unregistering, so the service stays in
    // the registry. The caller gets the service.id that the registry assigned.
    long registerSquare(int ranking, const std::string& name) {
        ServiceProperties properties{{"name", Any(name)}};
        // Ranking 0 is left out of the properties, so such a service shows how a missing ranking
        // sorts: below 5 and above -1.
        if (ranking != 0) properties[cppmicroservices::Constants::SERVICE_RANKING] = ranking;
        auto registration = context.RegisterService<Shape, Named>(std::make_shared<Square>(), properties);
        return cppmicroservices::any_cast<long>(registration.GetReference().GetProperty("service.id"));
    }

    // Needs services registered with a std::string name, since any_cast throws on another type.
    std::vector<std::string> names(const std::string& filter = {}) {
        std::vector<std::string> out;
        for (auto& reference : context.GetServiceReferences<Shape>(filter))
            out.push_back(cppmicroservices::any_cast<std::string>(reference.GetProperty("name")));
        return out;
    }

    cppmicroservices::Framework framework = cppmicroservices::FrameworkFactory().NewFramework();
    cppmicroservices::BundleContext context;
};

TEST_F(FrameworkTest, ReferencesComeHighestRankingFirstThenInRegistrationOrder) {
    registerSquare(0, "first");
    registerSquare(5, "ranked");
    registerSquare(0, "second");
    registerSquare(-1, "low");
    EXPECT_EQ(names(), (std::vector<std::string>{"ranked", "first", "second", "low"}));
    EXPECT_EQ(names("(|(name=second)(name=first))"), (std::vector<std::string>{"first", "second"}));
    // The single lookup has to agree with the head of the list, here the service ranked 5.
    EXPECT_EQ(context.GetServiceReference<Shape>().GetProperty("name").ToString(), "ranked");
}

TEST_F(FrameworkTest, OrderAndObjectsFollowRankingChangesRemovalsAndStop) {
    std::vector<cppmicroservices::ServiceRegistration<Shape>> registrations;
    // Weak pointers show whether the framework still owns an object; the local shared pointer is
    // gone after each round of the loop.
    std::vector<std::weak_ptr<Square>> objects;
    for (int k = 0; k < 40; ++k) {
        auto square = std::make_shared<Square>();
        objects.push_back(square);
        registrations.push_back(context.RegisterService<Shape>(square, {{"name", Any("s" + std::to_string(k))}}));
    }
    // Removed out of order, more than half of them, so that the framework's lists are compacted;
    // the framework keeps no removed service.
    auto remove = [&](int k) {
        registrations[k].Unregister();
        // The handle is emptied before the check, so it cannot be what keeps the object alive.
        registrations[k] = {};
        EXPECT_TRUE(objects[k].expired()) << k;
    };
    std::vector<std::string> expected;
    // Takes the 20 odd ones from the back, then 2, 6, ... 38 from the front. s0, s4, ... s36
    // remain, ten services in registration order.
    for (int k = 39; k >= 0; k -= 2) remove(k);
    for (int k = 0; k < 40; k += 2) {
        if (k % 4 == 2) remove(k);
        if (k % 4 == 0) expected.push_back("s" + std::to_string(k));
    }
    EXPECT_EQ(names(), expected);
    // Ranking 2 lifts s8 above the unranked services. It stood at index 2, after s0 and s4, hence
    // the erase at begin() + 2 and the insert at the front.
    registrations[8].SetProperties({{"name", Any(std::string("s8"))}, {"service.ranking", Any(2)}});
    expected.erase(expected.begin() + 2);
    expected.insert(expected.begin(), "s8");
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(names("(name=s8)"), std::vector<std::string>{"s8"});
    EXPECT_EQ(context.GetServiceReferences<Shape>().at(1).GetInterfaceId(), "shapes::Shape");
    framework.Stop();
    // The handles outlive Stop here. Afterwards no object may be left, including the ten that were
    // still registered.
    registrations.clear();
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(objects[k].expired()) << k;
}

TEST_F(FrameworkTest, ThePropertiesNameTheServiceAndItsInterfaces) {
    const long first = registerSquare(0, "a");
    const long second = registerSquare(0, "b");
    EXPECT_LT(first, second);
    auto reference = context.GetServiceReferences<Named>("(name=b)").at(0);
    EXPECT_EQ(reference.GetProperty("objectclass").ToJSON(), R"(["shapes::Named","shapes::Shape"])")
        << "interface IDs are the demangled type names, in the order of the interface map";
    // Property names are found whatever their case; this is the same service.id that
    // registerSquare returned.
    EXPECT_EQ(cppmicroservices::any_cast<long>(reference.GetProperty("SERVICE.ID")), second);
    EXPECT_EQ(reference.GetInterfaceId(), "shapes::Named");
    EXPECT_EQ(us_service_interface_iid<Shape>(), "shapes::Shape");
    // Without an interface name the filter alone decides, and a service with two interfaces still
    // counts once.
    EXPECT_EQ(context.GetServiceReferences("", "(name=a)").size(), 1u);
    // Square is the concrete class, not an interface the services were registered under, so the
    // lookup is empty.
    EXPECT_TRUE(context.GetServiceReferences<Square>().empty());
}

TEST_F(FrameworkTest, ServiceObjectsGiveTheRegisteredObjectThroughEachInterface) {
    auto square = std::make_shared<Square>();
    context.RegisterService<Shape, Named>(square);
    auto shape = context.GetServiceObjects(context.GetServiceReference<Shape>()).GetService();
    auto named = context.GetService(context.GetServiceReference<Named>());
    EXPECT_EQ(shape.get(), static_cast<Shape*>(square.get()));
    EXPECT_EQ(named.get(), static_cast<Named*>(square.get()));
    EXPECT_EQ(shape->corners(), 4);
}

TEST_F(FrameworkTest, UnregisteredServicesAreNoLongerFound) {
    auto registration = context.RegisterService<Shape>(std::make_shared<Square>());
    auto reference = context.GetServiceReference<Shape>();
    registration.Unregister();
    EXPECT_FALSE(reference);
    EXPECT_TRUE(context.GetServiceReferences<Shape>().empty());
    // A reference whose service is gone gives a null object, while a default-constructed reference
    // makes the same call throw std::invalid_argument.
    EXPECT_EQ(context.GetServiceObjects(reference).GetService(), nullptr);
    EXPECT_THROW(registration.Unregister(), std::logic_error);
}

TEST_F(FrameworkTest, BadInputRaisesClearly) {
    EXPECT_THROW(context.GetServiceReferences<Shape>("(name=a"), std::invalid_argument);
    EXPECT_THROW(context.GetServiceObjects(cppmicroservices::ServiceReference<Shape>()), std::invalid_argument);
    EXPECT_THROW(context.RegisterService(std::make_shared<cppmicroservices::InterfaceMap>()), std::invalid_argument);
    EXPECT_THROW(cppmicroservices::BundleContext().GetBundles(), std::runtime_error);
}

TEST_F(FrameworkTest, AStoppedFrameworkHasNoValidContext) {
    EXPECT_TRUE(context);
    EXPECT_EQ(framework.GetState(), cppmicroservices::Bundle::STATE_ACTIVE);
    EXPECT_EQ(framework.GetSymbolicName(), "system_bundle");
    framework.Stop();
    EXPECT_FALSE(context);
    EXPECT_FALSE(framework.GetBundleContext());
}

}  // namespace
