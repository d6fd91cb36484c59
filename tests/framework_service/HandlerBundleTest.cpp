// The framework used exactly as the registry uses it: the service folder installed below the
// installation root, the manifests read into metadata, services found by filter and fetched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bundles/BundleFolder.hpp"
#include "cppmicroservices/BundleContext.h"
#include "cppmicroservices/LDAPFilter.h"
#include "cppmicroservices/ServiceObjects.h"
#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/IHandlerService.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace access = foundation::cppmicroservices;
using Strings = std::vector<std::string>;

// The folder, the started bundle and the framework are shared by the tests of this class, so
// service objects and their activation state carry over from one test to the next. A test that
// changes shared state has to put it back.
class HandlerBundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testsupport::BundleFolder();
        folder->add("bin/plurnix/alm_services", HANDLER_SERVICE_BUNDLE);
        // The root has to be set before installAndStart, which is given only the relative path
        // bin/plurnix/alm_services. That path must match the one used in the add call above.
        access::setInstallationRoot(fl::i18n::to_ustring(folder->root().string()));
        bundles = access::installAndStart(fl::filesystem::upath() / u"bin" / u"plurnix" / u"alm_services");
    }
    static void TearDownTestSuite() { delete folder; }

    // Answers null both when there is no framework and when no service matches. With several
    // matches the first reference wins, so the filter must be narrow enough to single out the
    // wanted service.
    static alm::IHandlerService::SharedPtr fetch(const std::string& filterText) {
        auto fw = access::getFramework();
        if (!fw) return nullptr;
        cppmicroservices::LDAPFilter filter(filterText);
        auto ctx = fw->GetBundleContext();
        auto refs = ctx.GetServiceReferences<alm::IHandlerService>(filter.ToString());
        if (refs.empty()) return nullptr;
        auto objs = ctx.GetServiceObjects(refs.front());
        std::shared_ptr<alm::IHandlerService> s = objs.GetService();
        return s;
    }

    static inline testsupport::BundleFolder* folder = nullptr;
    static inline std::vector<cppmicroservices::Bundle> bundles;
};

TEST_F(HandlerBundleTest, TheManifestComponentsReadIntoMetaData) {
    ASSERT_EQ(bundles.size(), 1u);
    // The compound key walks nested manifest headers: the member scr first, then its member
    // components.
    cppmicroservices::Any v = bundles[0].GetHeaders().AtCompoundKey("scr.components");
    const auto components = nlohmann::json::parse(v.ToJSON());
    ASSERT_TRUE(components.is_array());
    ASSERT_EQ(components.size(), 2u);
    const auto& text = components[0];
    // The metadata comes from the manifest alone, without fetching the service: the implementation
    // class serves as the ID, and the properties object goes in as JSON text.
    const alm::HandlerServiceMetaData md(text["implementation-class"].get<std::string>(), text["properties"].dump());
    EXPECT_EQ(md.getID(), "TextHandlerService");
    EXPECT_EQ(md.getFileTypes(), Strings{"txt"});
    EXPECT_EQ(md.getExtensions(), (Strings{"text", "txt"}));
    EXPECT_TRUE(md.getElementResolution());
}

TEST_F(HandlerBundleTest, AServiceFoundByTypeIsActivatedWithItsComponentProperties) {
    // The tabs and blanks between the clauses are deliberate: the filter must still parse and
    // match. The manifest lists only txt as a file type, so it is the element type clause that
    // finds the service.
    const std::string byType =
        "(|\t\t\t\t(ALMHandlerService.FileTypes=txt_line)\t\t\t\t    (ALMHandlerService.ElementTypes=txt_line)"
        "            )";
    auto service = fetch(byType);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->isActivated());
    EXPECT_EQ(service->getMetaData().getID(), "TextHandlerService");
    EXPECT_EQ(service->getMetaData().getElementTypes(), Strings{"txt_line"});
    EXPECT_EQ(fetch("(component.name=TextHandlerService)"), service) << "one object for every request";
}

TEST_F(HandlerBundleTest, AServiceWhoseHookFailsIsObtainedButNotActivated) {
    // The capture must exist before the fetch, because the service is activated, and its failure
    // logged, while it is being obtained.
    testsupport::LogCapture log;
    auto service = fetch("(component.name=FailingHandlerService)");
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->isActivated());
    const auto entries = log.entriesAt(alm::utils::kFatal);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].line, 35);
    EXPECT_EQ(entries[0].message(), "Error during service activation: FailingHandlerService, no licence");
}

TEST_F(HandlerBundleTest, AnExtensionFindsEveryServiceThatDeclaresIt) {
    auto fw = access::getFramework();
    // Only references are taken here, so neither service is fetched. Their order matters to fetch,
    // which takes the front one: for this filter that would be TextHandlerService.
    auto refs = fw->GetBundleContext().GetServiceReferences<alm::IHandlerService>("(ALMHandlerService.Extensions=txt)");
    ASSERT_EQ(refs.size(), 2u);
    // Declarative Services adds the interface of its component factories.
    EXPECT_EQ(refs[0].GetProperty("objectclass").ToJSON(), ZQ_REAL_FRAMEWORK
                                                              ? R"(["alm::IHandlerService","org.cppmicroservices.factory"])"
                                                              : R"(["alm::IHandlerService"])");
    EXPECT_EQ(refs[0].GetProperty("component.name").ToString(), "TextHandlerService");
    EXPECT_EQ(refs[1].GetProperty("component.name").ToString(), "FailingHandlerService");
    EXPECT_EQ(fetch("(component.name=NoSuchService)"), nullptr);
}

TEST_F(HandlerBundleTest, WithoutAFrameworkNothingIsFound) {
    // The switch outlives the test, so it is turned on again before the last check. The services
    // are then found without a second installation.
    access::setFrameworkEnabled(false);
    EXPECT_EQ(fetch("(component.name=TextHandlerService)"), nullptr);
    access::setFrameworkEnabled(true);
    EXPECT_NE(fetch("(component.name=TextHandlerService)"), nullptr);
}

}  // namespace
