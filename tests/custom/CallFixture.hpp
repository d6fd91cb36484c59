#pragma once
// A storage folder with a file, a graph, the metadata of a host-language service registered under
// it (a handler asks the registry for its service's factory), and a Korvel class "K".
#include <gtest/gtest.h>

#include <memory>

#include "custom/KorvelClass.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "model/Graph.hpp"
#include "support/TempFolder.hpp"

namespace testsupport {

class CallFixture : public ::testing::Test {
protected:
    CallFixture() {
        loadBrimvale();
        folder.writeFile("store/a.txt");
        registry->registerCustomKORVELService(metaData, "K", "K");
    }
    ~CallFixture() override { registry->unregisterCustomService(metaData.getID()); }

    alm::Artifact fileArtifact() { return graph->try_createArtifact(u"a.txt", storage).first; }

    TempFolder folder;
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"test", false);
    alm::ArtifactStorage storage = alm::ArtifactStorage::create(graph->getModel(), folder.text("store"));
    alm::HandlerServiceMetaData metaData{"k:call", {"ktext"}, {"kpara"}, {"txt"}, {}, false};
    std::shared_ptr<alm::HandlerServiceManager> registry = alm::HandlerServiceManager::get();
    KorvelClass korvel{"K"};
};

}  // namespace testsupport
