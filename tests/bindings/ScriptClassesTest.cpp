// The six script classes of package alm side by side: the surface each shows a script (the kinds,
// names and signatures of its members), and the self check that refuses an object bound to
// nothing in every method and property read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ServiceFixture.hpp"
#include "model/Graph.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/COSClass.hpp"
#include "pelk/Method.hpp"
#include "pelk/Package.hpp"
#include "pelk/Property.hpp"

namespace {

using namespace testsupport;
using Lines = std::vector<std::string>;
namespace script = pelk::script;

// Prints lower-case digits without leading zeros, so 0 becomes 0x0 and 33554432 becomes 0x2000000,
// the spelling the golden lines use. The cast gives the type that %x expects.
std::string hex(std::uint32_t word) {
    // The longest result is 0x, eight digits and the terminator, 11 characters in all, so nothing
    // is cut off.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(word));
    return text;
}

// The golden lines carry no quoted text, so a member that gains a description makes its line
// differ.
std::string described(const std::string& description) { return description.empty() ? "" : " '" + description + "'"; }

// "output Self::name(inputs)", written as a declaration; "Self::" only where the signature has a
// self type.
std::string declaration(const std::string& name, const pelk::factory::Signature& signature) {
    // Nothing separates the prefix from the output type; a space between them has to be part of
    // the prefix itself.
    std::string text = signature.prefix + signature.outputType + " ";
    // For example, analyze of the handler reads "void alm.ArtifactHandler::analyze()". Where the
    // target takes the object first, the object shows up as the first input type instead, as in
    // "getFileType(alm.ArtifactFactory, ...".
    if (signature.hasSelfType) text += signature.selfType + "::";
    text += name + "(";
    // The comma goes before an input rather than after it, so no inputs give "name()" and two give
    // "name(a, b)".
    for (std::size_t i = 0; i < signature.inputTypes.size(); ++i)
        text += (i == 0 ? "" : ", ") + signature.inputTypes[i];
    return text + ")";
}

// A line per member of a class, in the order the class object holds them.
Lines surfaceOf(const pelk::COSClass& classObject) {
    // Superclasses come first, then constructors and methods as they are mixed in one list, then
    // properties. Since the result is compared as a vector, changing the order in which a class
    // holds its members fails the test just as a changed signature does.
    Lines lines;
    for (const auto& superclass : classObject.getSuperclasses()) lines.push_back("superclass " + superclass.str());
    for (const auto* method : classObject.getMethods())
        lines.push_back((method->isConstructor() ? "constructor " : "method ") + hex(method->getAttributes()) + " " +
                        declaration(method->getName(), method->getSignature()) + described(method->getDescription()));
    // The getter is used without a null check, because the property's type is read from it; only
    // the setter may be missing, and that is what makes a property "read-only" here.
    for (const auto* property : classObject.getProperties())
        lines.push_back("property " + hex(property->getFlags()) + " " + property->getGetter()->getValueClassName() +
                        " " + property->getName() + (property->getSetter() ? " settable" : " read-only") +
                        described(property->getDescription()));
    return lines;
}

// The class name is the key for the lookup, and the lines must equal the result of surfaceOf
// completely, order included.
struct Surface {
    const char* className;
    Lines lines;
};

// What each class shows a script. Every constructor but the metadata record's carries the access
// code 2 (kAccess2, 0x100); 0x1000 (kObjectFirst) marks a target that takes the object first, 0x8
// (kStatic) a static method.
const Surface kSurfaces[] = {
    {"alm.ArtifactFactory",
     {
         "constructor 0x100 alm.ArtifactFactory alm.ArtifactFactory()",
         "method 0x1000 char getFileType(alm.ArtifactFactory, PelkFactoryString scalar)",
         "method 0x1000 char getElementType(alm.ArtifactFactory, PelkFactoryString scalar, alm.Artifact)",
         "method 0x1000 alm.Artifact createFile(alm.ArtifactFactory, char, PelkFactoryString scalar)",
         "method 0x1000 alm.Artifact try_createFile(alm.ArtifactFactory, char, PelkFactoryString scalar)",
         "method 0x1000 alm.Artifact createElement(alm.ArtifactFactory, char, PelkFactoryString scalar, alm.Artifact)",
         "method 0x1000 alm.Artifact try_createElement(alm.ArtifactFactory, char, PelkFactoryString scalar, "
         "alm.Artifact)",
         "method 0x1000 alm.Artifact createOrGetDirtyFiles(alm.ArtifactFactory)",
         "property 0x2000000 alm.Graph Graph read-only",
         "property 0x2000000 alm.ArtifactStorage Storage read-only",
         "property 0x2000000 alm.StorageHandler StorageHandler read-only",
     }},
    {"alm.ArtifactHandler",
     {
         "constructor 0x100 alm.ArtifactHandler alm.ArtifactHandler()",
         "method 0x0 void alm.ArtifactHandler::analyze()",
         "method 0x0 logical scalar alm.ArtifactHandler::isFileLoaded()",
         "method 0x0 void alm.ArtifactHandler::loadFile()",
         "method 0x0 logical scalar alm.ArtifactHandler::hasUnsavedChanges()",
         "method 0x0 void alm.ArtifactHandler::save()",
         "method 0x0 void alm.ArtifactHandler::closeFile()",
         "method 0x0 void alm.ArtifactHandler::open()",
         "method 0x1000 void notifyUser(alm.ArtifactHandler, char, any)",
         "method 0x1000 PelkFactoryString vector resolveElementAddresses(alm.ArtifactHandler, alm.Slot)",
         "method 0x1000 PelkFactoryString vector redirectElementAddresses(alm.ArtifactHandler, PelkFactoryString "
         "vector)",
         "property 0x2000000 alm.Graph Graph read-only",
         "property 0x2000000 alm.ArtifactStorage Storage read-only",
         "property 0x2000000 alm.StorageHandler StorageHandler read-only",
         "property 0x2000000 alm.ArtifactFactory Factory read-only",
         "property 0x2000000 alm.Artifact Artifact read-only",
         "property 0x2000000 alm.Artifact ParentArtifact read-only",
     }},
    {"alm.TaskFactory",
     {
         "constructor 0x100 alm.TaskFactory alm.TaskFactory()",
         "method 0x1000 alm.TaskEvidence createTask(alm.TaskFactory, char)",
         "method 0x1000 alm.TaskEvidence createTask(alm.TaskFactory, char, char)",
         "method 0x1000 alm.TaskEvidence createTask(alm.TaskFactory, char, PelkFactoryString vector)",
         "method 0x1000 alm.TaskEvidence createTask(alm.TaskFactory, char, char, PelkFactoryString vector)",
         "method 0x1000 alm.TaskEvidence try_createTask(alm.TaskFactory, char, char)",
         "method 0x1000 alm.TaskEvidence try_createTask(alm.TaskFactory, char, char, PelkFactoryString vector)",
         "property 0x2000000 alm.Graph Graph read-only",
     }},
    {"alm.HandlerService",
     {
         "superclass korvel.mixin.Heterogeneous",
         "constructor 0x100 alm.HandlerService alm.HandlerService()",
         "method 0x1000 alm.ArtifactFactory createArtifactFactory(alm.HandlerService, alm.ArtifactStorage)",
         "method 0x1000 alm.ArtifactFactory createArtifactFactory(alm.HandlerService, alm.ArtifactStorage, alm.Graph)",
         "method 0x1000 alm.ArtifactHandler createArtifactHandler(alm.HandlerService, alm.Artifact)",
         "method 0x1000 alm.ArtifactHandler createArtifactHandler(alm.HandlerService, alm.Artifact, alm.Graph)",
         "method 0x1000 alm.TaskFactory createTaskFactory(alm.HandlerService)",
         "method 0x1000 alm.TaskFactory createTaskFactory(alm.HandlerService, alm.Graph)",
         "property 0x2000000 char ID read-only",
         "property 0x2000000 alm.HandlerServiceMetaData MetaData read-only",
     }},
    {"alm.HandlerServiceManager",
     {
         "constructor 0x100 alm.HandlerServiceManager alm.HandlerServiceManager()",
         "method 0x8 alm.HandlerServiceManager get()",
         "method 0x1000 alm.HandlerServiceMetaData vector getInstalledServicesMetaData(alm.HandlerServiceManager)",
         "method 0x0 logical scalar alm.HandlerServiceManager::isService(char)",
         "method 0x0 logical scalar alm.HandlerServiceManager::isServiceByType(char)",
         "method 0x0 logical scalar alm.HandlerServiceManager::isServiceByExtension(char)",
         "method 0x0 alm.HandlerService alm.HandlerServiceManager::getService(char)",
         "method 0x0 alm.HandlerService alm.HandlerServiceManager::getServiceByType(char)",
         "method 0x0 alm.HandlerService vector alm.HandlerServiceManager::getServicesByExtension(char)",
         "method 0x0 void alm.HandlerServiceManager::registerCustomKORVELService(alm.HandlerServiceMetaData, char, "
         "char)",
         "method 0x1000 logical scalar unregisterCustomService(alm.HandlerServiceManager, char)",
     }},
    {"alm.HandlerServiceMetaData",
     {
         "superclass korvel.mixin.Heterogeneous",
         "constructor 0x0 alm.HandlerServiceMetaData alm.HandlerServiceMetaData()",
         "property 0x0 char Id settable",
         "property 0x0 cell FileTypes settable",
         "property 0x0 cell ElementTypes settable",
         "property 0x0 cell Extensions settable",
         "property 0x0 cell TaskTypes settable",
         "property 0x0 logical ElementResolution settable",
     }},
};

// Written in the form errorOf returns: the identifier, a colon and a space, then the text. It is
// compared whole, so a change of wording fails as well as a change of identifier.
const std::string kInvalidObject = "pelk:invalidObject: Invalid or deleted object.";

// Adds to the service fixture one valid script value for each kind of argument the calls need.
// With valid arguments a call gets past conversion, so the error that remains is the one about the
// object.
class ScriptClasses : public ServiceScriptTest {
protected:
    // One call to try, without the object: the test puts the unbound object in front of the
    // arguments when it makes the call.
    struct Call {
        const char* method;
        // Borrowed pointers. The values belong to the fixture's members, so a Call must not be
        // used after the fixture is gone.
        std::vector<const qvArray*> arguments;
        // Methods declared void are called with 0 outputs, and so are isFileLoaded and
        // hasUnsavedChanges, although these two have a result.
        int outputs = 1;
    };
    // A call whose arguments are converted, and refused, before the object is checked.
    struct EarlyRefusal {
        Call call;
        // Only the beginning is compared, so the identifier is enough and the message behind it
        // may vary.
        std::string errorStart;
    };
    // What to try on one class. The names in calls and properties are also checked against the
    // class object, so a member added to a class has to be added here too.
    struct SelfCheck {
        const char* className;
        bool constructorBindsNothing;  // else only the empty array of the class is bound to nothing
        std::vector<Call> calls;       // every instance method at least once
        // Must name exactly the properties of the class, settable ones included; the order is
        // free.
        std::vector<const char*> properties;
        std::vector<EarlyRefusal> earlyRefusals;
    };

    // A member function because the calls point into the fixture's values. Completeness is checked
    // by method name, not by signature: createTask has four overloads and one entry satisfies the
    // check, while the overloads of the service's three methods are written out one by one.
    std::vector<SelfCheck> selfChecks() {
        return {
            {"alm.ArtifactFactory",
             true,
             {{"getFileType", {path.get()}},
              {"getElementType", {path.get(), fileValue.get()}},
              {"createFile", {type.get(), path.get()}},
              {"try_createFile", {type.get(), path.get()}},
              {"createElement", {type.get(), path.get(), fileValue.get()}},
              {"try_createElement", {type.get(), path.get(), fileValue.get()}},
              {"createOrGetDirtyFiles", {}}},
             {"Graph", "Storage", "StorageHandler"},
             {{{"getFileType", {number.get()}}, "pelk:mustBeStringScalar"}}},
            {"alm.ArtifactHandler",
             true,
             {{"analyze", {}, 0},
              {"isFileLoaded", {}, 0},
              {"loadFile", {}, 0},
              {"hasUnsavedChanges", {}, 0},
              {"save", {}, 0},
              {"closeFile", {}, 0},
              {"open", {}, 0},
              {"notifyUser", {level.get(), nothing.get()}, 0},
              {"resolveElementAddresses", {noSlots.get()}},
              {"redirectElementAddresses", {addresses.get()}}},
             {"Graph", "Storage", "StorageHandler", "Factory", "Artifact", "ParentArtifact"},
             {}},
            {"alm.TaskFactory",
             true,
             {{"createTask", {taskType.get()}}, {"try_createTask", {taskType.get(), taskId.get()}}},
             {"Graph"},
             {}},
            {"alm.HandlerService",
             true,
             {{"createArtifactFactory", {storageValue.get()}},
              {"createArtifactFactory", {storageValue.get(), graphValue.get()}},
              {"createArtifactHandler", {fileValue.get()}},
              {"createArtifactHandler", {fileValue.get(), graphValue.get()}},
              {"createTaskFactory", {}},
              {"createTaskFactory", {graphValue.get()}}},
             {"ID", "MetaData"},
             {{{"createTaskFactory", {unownedGraphValue.get()}}, "other: bad_weak_ptr"}}},
            {"alm.HandlerServiceManager",
             false,
             {{"getInstalledServicesMetaData", {}},
              {"isService", {key.get()}},
              {"isServiceByType", {key.get()}},
              {"isServiceByExtension", {key.get()}},
              {"getService", {key.get()}},
              {"getServiceByType", {key.get()}},
              {"getServicesByExtension", {key.get()}},
              {"registerCustomKORVELService", {record.get(), key.get(), key.get()}, 0},
              {"unregisterCustomService", {key.get()}}},
             {},
             {}},
            {"alm.HandlerServiceMetaData",
             false,
             {},
             {"Id", "FileTypes", "ElementTypes", "Extensions", "TaskTypes", "ElementResolution"},
             {}},
        };
    }

    // The storage, file and graph used by these initializers are members of the base class and
    // therefore exist already. The members below are initialized in the order they are declared,
    // so a value must stay behind whatever it is made from.
    qvArrayPtr storageValue = elementToScript(storage);
    qvArrayPtr fileValue = elementToScript(file);
    qvArrayPtr graphValue = handToScript(graph);
    // A graph held by value, with no shared_ptr owning it. Asking it for a shared pointer to
    // itself throws std::bad_weak_ptr, which errorOf reports as "other: bad_weak_ptr"; the early
    // refusal of createTaskFactory relies on this. It is declared before its script value so that
    // it is also destroyed after it.
    alm::gdb::Graph unownedGraph{u"unowned", false};
    // Announced directly and not through handToScript, which needs a shared_ptr and would take a
    // reference for the host.
    qvArrayPtr unownedGraphValue{
        pelk::factory::basic::BindingRegistry::announce(&unownedGraph, pelk::internal::makeInterned("alm.Graph"))};
    qvArrayPtr type = text("txt"), path = text("a.txt"), taskType = text("review"), taskId = text("i");
    // The number stands in for a path in the early refusal of getFileType, where a string scalar
    // is required.
    qvArrayPtr key = text("doc:svc"), level = text("info"), number{qvCreateDoubleScalar(1)};
    // An empty double matrix is enough for the second argument of notifyUser, whose declared type
    // is any.
    qvArrayPtr nothing{qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS)};
    // Empty, but of the class the signature asks for, so the slot argument does not get in the way
    // of the object check.
    qvArrayPtr noSlots = noObject("alm.Slot"), addresses = cell({"a"});
    // Making a script object needs the module's classes. They are there because the suite's set-up
    // loads the module before the first fixture object is constructed.
    qvArrayPtr record = script::newObject("alm.HandlerServiceMetaData");
};

// Compares what the loaded classes report with the table, which has to be edited whenever a
// member, flag, signature or description changes on purpose.
TEST_F(ScriptClasses, ShowTheSurfacesOfTheGoldenTable) {
    const pelk::Package* package = pelk::omGetGlobalPackage("alm");
    // An assertion rather than an expectation, since the next statement goes through the pointer.
    ASSERT_NE(package, nullptr);
    // The loop below visits only classes named in the table; this count is what catches a class
    // registered without an entry there.
    ASSERT_EQ(package->getClassCount(), std::size(kSurfaces));
    for (const Surface& surface : kSurfaces) {
        const pelk::COSClass* classObject = pelk::findClass(surface.className);
        ASSERT_NE(classObject, nullptr) << surface.className;
        // An expectation, so a difference in one class does not hide differences in the classes
        // after it.
        EXPECT_EQ(surfaceOf(*classObject), surface.lines) << surface.className;
    }
}

// First proves that the tables name the complete set of instance methods and properties, then
// tries them on objects without a native object behind them, and finally checks that none of those
// calls had an effect on the service or the registry.
TEST_F(ScriptClasses, RefuseObjectsBoundToNothingInEveryMethodAndPropertyRead) {
    for (const SelfCheck& check : selfChecks()) {
        SCOPED_TRACE(check.className);
        const pelk::COSClass* classObject = pelk::findClass(check.className);
        ASSERT_NE(classObject, nullptr);
        // Sets of names, so overloads fall together and order does not matter. Constructors and
        // static methods are left out because they are not called on an object.
        std::set<std::string> instanceMethods, called, properties;
        for (const auto* method : classObject->getMethods())
            if (!method->isConstructor() && !method->isStatic()) instanceMethods.insert(method->getName());
        for (const Call& c : check.calls) called.insert(c.method);
        // Equality works both ways: a method missing from the calls fails, and so does an entry
        // for a method the class no longer has.
        EXPECT_EQ(called, instanceMethods);
        for (const auto* property : classObject->getProperties()) properties.insert(property->getName());
        // The same two-way check for properties; both sides are empty for the service manager.
        EXPECT_EQ(std::set<std::string>(check.properties.begin(), check.properties.end()), properties);

        std::vector<qvArrayPtr> unbound;
        // The helper itself checks that the constructed object has no native object. The manager
        // and the metadata record skip this step and are tried with the empty array only.
        if (check.constructorBindsNothing) unbound.push_back(unboundObject(check.className));
        unbound.push_back(noObject(check.className));
        for (const qvArrayPtr& object : unbound) {
            // Only the empty array has zero elements, so the count tells the two kinds apart in a
            // failure message.
            SCOPED_TRACE(qvGetNumberOfElements(object.get()) == 0 ? "the empty array" : "the constructor's object");
            for (const Call& c : check.calls)
                EXPECT_EQ(errorOf([&] { call(c.method, object.get(), c.arguments, c.outputs); }), kInvalidObject)
                    << c.method << " with " << c.arguments.size();
            for (const char* property : check.properties)
                EXPECT_EQ(errorOf([&] { script::get(object.get(), property); }), kInvalidObject) << property;
            // Here the argument is wrong as well as the object. Getting the argument's error, not
            // the invalid-object one, shows that conversion runs first.
            for (const EarlyRefusal& refusal : check.earlyRefusals) {
                const Call& c = refusal.call;
                const std::string error = errorOf([&] { call(c.method, object.get(), c.arguments, c.outputs); });
                // Searching backwards from position 0 can match only at the very start, so 0 means
                // the error begins with the expected text; anything else gives npos.
                EXPECT_EQ(error.rfind(refusal.errorStart, 0), 0u) << c.method << ": " << error;
            }
        }
    }
    // The hooks only count upwards from 0, so a sum of 0 means that neither was reached.
    EXPECT_EQ(service->factoryHookCalls + service->handlerHookCalls, 0);
    EXPECT_TRUE(service->handlerLog.calls.empty());
    // The refused calls include registering and unregistering a service; a count of 1 shows that
    // the first added nothing and the second removed nothing.
    EXPECT_EQ(registry->getInstalledServicesMetaData().size(), 1u);  // the fixture's service only
}

}  // namespace
