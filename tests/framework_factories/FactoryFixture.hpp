/*
 * Lets tests decide how an artifact factory's hooks answer and read back what those hooks were
 * given. Tests set the public switches, call the factory's public methods, and the base class then
 * reaches the protected overrides, which note their arguments before they answer. The fixture
 * supplies the matching surroundings, with fresh files, graph and storage for each test.
 */
#pragma once
// A storage folder with a few files, a graph, the metadata of a service serving them, and an
// artifact factory whose hooks record their calls.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ArtifactFactory.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "model/Graph.hpp"
#include "support/TempFolder.hpp"

namespace testsupport {

class RecordingFactory : public alm::ArtifactFactory {
public:
    using ArtifactFactory::ArtifactFactory;

    // What the hooks answer: the artifact they were given, unless told otherwise.
    bool fileHookGivesEmpty = false;
    bool fileHookThrows = false;
    bool recordsThrow = false;
    // While this is empty, the creation hooks return the artifact they were given. For files,
    // fileHookThrows wins over fileHookGivesEmpty, and that wins over the replacement.
    alm::Artifact replacement;
    std::string typeAnswer = "Mixed_Case";
    std::vector<alm::AddressAndType> records;

    // What the hooks saw.
    int fileHookCalls = 0;
    int elementHookCalls = 0;
    std::string typeAtHook;
    alm::AttributeMap attributesAtHook;
    // Mutable because the type hooks that record the address are const.
    mutable std::u16string addressAtHook;

protected:
    alm::Artifact createFileImpl(const alm::Artifact& file, const alm::AttributeMap& attributes) override {
        ++fileHookCalls;
        seen(file, attributes);
        // The throw comes after the recording, so the counter and the seen values are valid for a
        // failing call too.
        if (fileHookThrows) throw std::runtime_error("file hook failed");
        if (fileHookGivesEmpty) return alm::Artifact();
        return replacement ? replacement : file;
    }
    alm::Artifact createElementImpl(const alm::Artifact& element, const alm::AttributeMap& attributes) override {
        ++elementHookCalls;
        seen(element, attributes);
        return replacement ? replacement : element;
    }
    std::string getFileTypeImpl(const std::u16string& address) const override {
        addressAtHook = address;
        return typeAnswer;
    }
    std::string getElementTypeImpl(const std::u16string& address, const alm::Artifact&) const override {
        addressAtHook = address;
        return typeAnswer;
    }
    std::vector<alm::AddressAndType> getDirtyArtifactsImpl() const override {
        if (recordsThrow) throw std::runtime_error("no records");
        return records;
    }

private:
    void seen(const alm::Artifact& artifact, const alm::AttributeMap& attributes) {
        typeAtHook = artifact->getType();
        attributesAtHook = attributes;
    }
};

class FactoryFixture : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the storage is created while its
    // folder is still without files.
    FactoryFixture() {
        folder.writeFile("store/a.txt");
        folder.writeFile("store/sub/b.txt");
        folder.writeFile("outside.txt");
    }

    // Pass alm::ArtifactFactory to test the default hooks; both classes take the same constructor
    // arguments.
    template <class Factory = RecordingFactory>
    std::shared_ptr<Factory> makeFactory() {
        return std::make_shared<Factory>(metaData, storage, graph);
    }
    std::size_t elementsInGraph() const { return graph->getModel()->size(); }

    TempFolder folder;
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"test", false);
    // Must stay below folder and graph, since members are initialised in declaration order and
    // this one uses both.
    alm::ArtifactStorage storage = alm::ArtifactStorage::create(graph->getModel(), folder.text("store"));
    alm::HandlerServiceMetaData metaData{"svc", {"txt", "csv"}, {"para"}, {"txt"}, {"review"}, false};
    const alm::AttributeMap noAttributes;
};

}  // namespace testsupport
