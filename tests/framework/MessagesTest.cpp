/*
 * Pins down the messages the library raises, so that a changed catalog, key, argument or wording
 * shows up as a failure. One test walks a table of message objects, comparing each with its
 * expected parts and then formatting it through the catalog to check how the text begins. The
 * other raises a message and catches it by its exact exception type, which ties the thrown id and
 * text to the same message class. A new message needs a row in the table to be covered.
 */
#include <gtest/gtest.h>

#include "foundation/MessageCatalog.hpp"
#include "framework/Messages.hpp"
#include "support/Messages.hpp"

namespace {

using resource_core::MsgArg;
using Args = std::vector<MsgArg>;

// Every message the library raises: catalog, key, the kinds of its arguments and a readable text.
TEST(Messages, CatalogKeyArgumentsAndText) {
    namespace hs = alm::handler_services;
    struct Case {
        // Held by value as the base type, so a derived message is cut down to its base part here.
        // The checks therefore rely only on what the base stores.
        resource_core::BaseMsgID message;
        const char* catalog;
        const char* key;
        // The kind of string counts as well as its content: identifiers are std::string while
        // paths are std::u16string, so a message that switches kind no longer matches its row.
        Args args;
        const char* textStart;
    };
    // UniquenessConstraintViolation appears twice because it takes either kind of string.
    // FileNotExisting lists an empty second argument, which has to be kept even though the
    // expected text does not show it.
    const Case cases[] = {
        {hs::InvalidServiceID("ab"),
         "alm:handler_services",
         "InvalidServiceID",
         {std::string("ab")},
         "Invalid service ID 'ab'"},
        {hs::InvalidServiceID(""),
         "alm:handler_services",
         "InvalidServiceID",
         {std::string("")},
         "Invalid service ID ''"},
        {hs::AlreadyExistingService("txt"),
         "alm:handler_services",
         "AlreadyExistingService",
         {std::string("txt")},
         "A handler service for 'txt'"},
        {hs::InvalidTypeName("x"),
         "alm:handler_services",
         "InvalidTypeName",
         {std::string("x")},
         "Invalid type name 'x'"},
        {hs::NonUniqueListOfTypes(), "alm:handler_services", "NonUniqueListOfTypes", {}, "The list of types"},
        {hs::InvalidExtension(".t"),
         "alm:handler_services",
         "InvalidExtension",
         {std::string(".t")},
         "Invalid extension '.t'"},
        {hs::NonUniqueListOfExtensions(),
         "alm:handler_services",
         "NonUniqueListOfExtensions",
         {},
         "The list of extensions"},
        {hs::UnsupportedType("Abc"), "alm:handler_services", "UnsupportedType", {std::string("Abc")}, "The type 'Abc'"},
        {hs::UnsupportedExtension("md"),
         "alm:handler_services",
         "UnsupportedExtension",
         {std::string("md")},
         "The extension 'md'"},
        {hs::UnsavedChanges(u"a/b.txt"),
         "alm:handler_services",
         "UnsavedChanges",
         {std::u16string(u"a/b.txt")},
         "The file 'a/b.txt' has unsaved changes"},
        {hs::AlreadyAnalyzed(), "alm:handler_services", "AlreadyAnalyzed", {}, "The artifact has already"},
        {alm::gdbmsg::InvalidElement("Storage"),
         "alm:gdbmsg",
         "InvalidElement",
         {std::string("Storage")},
         "The Storage is not"},
        {alm::gdbmsg::InvalidExternalElement("Parent Artifact"),
         "alm:gdbmsg",
         "InvalidExternalElement",
         {std::string("Parent Artifact")},
         "The external element 'Parent Artifact'"},
        {alm::gdbmsg::InvalidAddressForStorage(u"../x", u"/root"),
         "alm:gdbmsg",
         "InvalidAddressForStorage",
         {std::u16string(u"../x"), std::u16string(u"/root")},
         "The address '../x' does not belong to the storage '/root'"},
        {alm::gdbmsg::UniquenessConstraintViolation(u"a.txt"),
         "alm:gdbmsg",
         "UniquenessConstraintViolation",
         {std::u16string(u"a.txt")},
         "An element identified by 'a.txt'"},
        {alm::gdbmsg::UniquenessConstraintViolation(std::string("Review + 1")),
         "alm:gdbmsg",
         "UniquenessConstraintViolation",
         {std::string("Review + 1")},
         "An element identified by 'Review + 1'"},
        {alm::artifacts::FileNotExisting(u"gone.txt", ""),
         "alm:artifacts",
         "FileNotExisting",
         {std::u16string(u"gone.txt"), std::string("")},
         "The file 'gone.txt' does not exist."},
        {alm::artifacts::InvalidParentArtifact(u"elem"),
         "alm:artifacts",
         "InvalidParentArtifact",
         {std::u16string(u"elem")},
         "The artifact 'elem' has no valid parent"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(testsupport::isMessage(c.message, c.catalog, c.key, c.args));
        const std::string text = fl::i18n::to_string(foundation::catalog::format(c.message));
        // Only the start is compared, so a row may give just enough text to prove that the
        // arguments were filled in. For InvalidElement that is "The Storage is not".
        EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << text;
    }
}

TEST(Messages, RaiseThrowsTheTemplateInstanceWithTheMessageId) {
    try {
        alm::raise<alm::handler_services::InvalidServiceID>("ab");
    } catch (const foundation::core::except::Exception<alm::handler_services::InvalidServiceID>& e) {
        EXPECT_EQ(e.GetID(), foundation::core::except::IMsgIDException::get_error_id(
                                 alm::handler_services::InvalidServiceID("ab")));
        EXPECT_EQ(std::string(e.what()).rfind("Invalid service ID 'ab'", 0), 0u);
        // Binding to the standard base proves that a handler for std::exception gets the same
        // text.
        const std::exception& asStd = e;
        EXPECT_STREQ(asStd.what(), e.what());
        // Leaves the test on success, so the failure after the handler is reached only when
        // nothing was thrown. An exception of another type escapes and fails the test by itself.
        return;
    }
    FAIL() << "nothing was thrown";
}

}  // namespace
