// The synchronous Korvel call through the hooks of the host-language factory and handler: the
// function's name and arguments, and the conversion of its first output. This executable builds
// its own copy of the host-language classes, so that their hooks can be called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <iostream>
#include "custom/CallFixture.hpp"
#include "custom/CustomKArtifactFactory.hpp"
#include "custom/CustomKArtifactHandler.hpp"
#include "engine/RuntimeException.hpp"
#include "engine/VQNoOutputStreamBuffer.hpp"
#include "foundation/I18n.hpp"
#include "framework/Messages.hpp"
#include "model/Slot.hpp"
#include "pelk/BindingRegistry.hpp"
#include "support/Messages.hpp"

namespace {

using namespace testsupport;
using cmddistributor::Outputs;

// The using declarations republish the hooks as public members and inherit the constructors.
// Nothing is overridden, so a test runs the base class's own code.
class OpenFactory : public alm::services::CustomKArtifactFactory {
public:
    using CustomKArtifactFactory::createElementImpl;
    using CustomKArtifactFactory::createFileImpl;
    using CustomKArtifactFactory::CustomKArtifactFactory;
    using CustomKArtifactFactory::getDirtyArtifactsImpl;
    using CustomKArtifactFactory::getElementTypeImpl;
    using CustomKArtifactFactory::getFileTypeImpl;
};

// Opens the handler's hooks in the same way as OpenFactory does for the factory.
class OpenHandler : public alm::services::CustomKArtifactHandler {
public:
    using CustomKArtifactHandler::analyzeImpl;
    using CustomKArtifactHandler::closeFileImpl;
    using CustomKArtifactHandler::CustomKArtifactHandler;
    using CustomKArtifactHandler::hasUnsavedChangesImpl;
    using CustomKArtifactHandler::isFileLoadedImpl;
    using CustomKArtifactHandler::loadFileImpl;
    using CustomKArtifactHandler::openElementImpl;
    using CustomKArtifactHandler::openFileImpl;
    using CustomKArtifactHandler::redirectElementAddressesImpl;
    using CustomKArtifactHandler::resolveElementAddressesImpl;
    using CustomKArtifactHandler::saveImpl;
};

std::string utf8(const std::u16string& text) { return fl::i18n::to_string(text); }
// The brackets make an empty list visible as "[]", so that it differs from a hook that gave an
// empty text; two entries read "[a|b]".
std::string joined(const std::vector<std::u16string>& list) {
    std::string out;
    for (const auto& text : list) out += (out.empty() ? "" : "|") + utf8(text);
    return "[" + out + "]";
}

class KorvelCallTest : public CallFixture {
protected:
    // Has to be owned by a shared_ptr: the hooks obtain a shared owner of their object and throw
    // std::bad_weak_ptr if there is none.
    std::shared_ptr<OpenFactory> factory = std::make_shared<OpenFactory>(metaData, storage, graph, "K");
    // Makes a new handler on each call, so a test that compares the recorded self with its handler
    // has to keep the pointer.
    std::shared_ptr<OpenHandler> handler() {
        return std::make_shared<OpenHandler>(metaData, fileArtifact(), graph, "K");
    }
};

// One row of a conversion table. expected is the hook's result written as text, or "!" followed by
// the identifier or message of the error it raised.
struct Answer {
    const char* what;
    KorvelBody outputs;  // what the function answers, given its arguments
    const char* expected;
};
// Builds a list of exactly one output, which may be null. one(nullptr) is an output without a
// value and Outputs{} is no output at all; the tables expect different outcomes for them.
Outputs one(qvArray* value) {
    Outputs out;
    out.emplace_back(value);
    return out;
}
qvArray* number(double value) { return qvCreateDoubleScalar(value); }
// The function answers its own argument i.
KorvelBody ownArgumentOf(std::size_t i) {
    // Argument 0 is the factory or handler itself and the operation's inputs follow from 1. The
    // array is duplicated because args still holds its own.
    return [i](const cmddistributor::Arguments& args) { return one(qvDuplicateArray(args[i].get())); };
}

using drev::OutputForm;
// The text names the form in failure messages, since a table's case runs once in each form.
const std::pair<OutputForm, const char*> kForms[] = {
    {OutputForm::Direct, "direct"}, {OutputForm::Serialized, "serialized"}, {OutputForm::DataArray, "data arrays"}};

// Every case's answer, given by the function op, checked against what the hook made of it: the same
// whether the outputs come back directly or serialized; in the data-array form, refused as not
// convertible into the result type.
template <class Hook>
void checkAnswers(KorvelClass& korvel, const char* op, const char* resultType, const std::vector<Answer>& cases,
                  Hook hook) {
    // For resultType "bool" this is "!bool not convertible from serialized value."
    const std::string refused = std::string("!") + resultType + " not convertible from serialized value.";
    for (const auto& [form, formName] : kForms) {
        korvel.form = form;
        for (const auto& c : cases) {
            // The function is defined anew for each case and replaces the previous answer, so the
            // hook passed in must call exactly the operation op.
            korvel.define(op, c.outputs);
            // In the data-array form the refusal is expected for every case, even one without
            // output or with a wrong type, so the form is judged before the content.
            EXPECT_EQ(outcomeOf(hook), form == OutputForm::DataArray ? refused : c.expected)
                << c.what << " (" << formName << ")";
        }
    }
    // The loop ends in the data-array form, in which a later call that reads a result would be
    // refused.
    korvel.form = OutputForm::Direct;
}

TEST_F(KorvelCallTest, TextResults) {
    // A text result is lower-cased, so "TXT_File" becomes "txt_file". A cell counts as text only
    // if it holds exactly one text; two, none or a number are a wrong type. A 0x0 char array is
    // the empty text, but a 2x2 one has the wrong size. A missing value is an error here, while
    // the logical and artifact results accept it.
    const std::vector<Answer> cases = {
        {"char row, lower-cased", [](auto&) { return one(charRow("TXT_File")); }, "txt_file"},
        {"one-element cell", [](auto&) { return one(cellOf({charRow("Abc")})); }, "abc"},
        {"empty char", [](auto&) { return one(qvCreateCharMatrix(0, 0)); }, ""},
        {"two-element cell",
         [](auto&) {
             return one(cellOf({charRow("a"), charRow("b")}));
         },
         "!Korvel:cmddistributor:wrongType"},
        {"empty cell", [](auto&) { return one(qvCreateCellMatrix(0, 0)); }, "!Korvel:cmddistributor:wrongType"},
        {"cell holding a number", [](auto&) { return one(cellOf({number(1)})); }, "!Korvel:cmddistributor:wrongType"},
        {"number", [](auto&) { return one(number(3)); }, "!Korvel:cmddistributor:wrongType"},
        {"char matrix", [](auto&) { return one(qvCreateCharMatrix(2, 2)); }, "!Korvel:cmddistributor:wrongSize"},
        {"missing value", [](auto&) { return one(nullptr); }, "!feval returned null."},
        {"no output", [](auto&) { return Outputs{}; }, "!Korvel:cmddistributor:tooFewOutputs"},
    };
    // Both type hooks share one table, because they convert their result alike; the inputs do not
    // matter, as these answers ignore their arguments.
    checkAnswers(korvel, "getFileType", "std::u16string", cases, [&] { return factory->getFileTypeImpl(u"a.txt"); });
    checkAnswers(korvel, "getElementType", "std::u16string", cases,
                 [&] { return factory->getElementTypeImpl(u"p", fileArtifact()); });
}

TEST_F(KorvelCallTest, TextListResults) {
    // A single char row is taken as a list of one text, and an empty cell as an empty list. One
    // element that is not text refuses the whole list, so no partial result comes back.
    const std::vector<Answer> cases = {
        {"cell of texts",
         [](auto&) {
             return one(cellOf({charRow("a"), charRow("b")}));
         },
         "[a|b]"},
        {"one char row", [](auto&) { return one(charRow("only")); }, "[only]"},
        {"empty cell", [](auto&) { return one(qvCreateCellMatrix(1, 0)); }, "[]"},
        {"nested one-element cell",
         [](auto&) {
             // The inner cell holds one text and is unwrapped like a text result, which gives x
             // and y on one level.
             return one(cellOf({cellOf({charRow("x")}), charRow("y")}));
         },
         "[x|y]"},
        {"cell with a number",
         [](auto&) {
             return one(cellOf({charRow("a"), number(1)}));
         },
         "!Korvel:cmddistributor:wrongType"},
        {"number", [](auto&) { return one(number(1)); }, "!Korvel:cmddistributor:wrongType"},
        {"missing value", [](auto&) { return one(nullptr); }, "!feval returned null."},
    };
    const auto h = handler();
    const std::vector<alm::Slot> slots{alm::Slot::create(graph->getModel(), u"s")};
    // Only one slot goes in, yet answers with two texts or none are accepted as they are.
    checkAnswers(korvel, "resolveElementAddresses", "std::vector<std::u16string>", cases,
                 [&] { return joined(h->resolveElementAddressesImpl(slots)); });
    // Nothing compares the answer with the number of inputs.
    checkAnswers(korvel, "redirectElementAddresses", "std::vector<std::u16string>", cases, [&] {
        return joined(h->redirectElementAddressesImpl({u"1", u"2", u"3"}));
    });
}

TEST_F(KorvelCallTest, LogicalResults) {
    // Builds a 1xn logical array. The caller gets the raw array and passes it on through one().
    const auto logicalRow = [](std::initializer_list<bool> values) {
        qvArray* row = qvCreateLogicalMatrix(1, values.size());
        std::size_t i = 0;
        for (bool v : values) qvSetNumber(row, i++, v);
        return row;
    };
    // A missing value and an empty array both mean false. A number is cut towards zero after a
    // range check, so it must lie strictly between -1 and 2: 0.5 becomes 0 and gives false, 1.7
    // becomes 1 and gives true, -0.5 becomes 0, while 2 and -1 are overflows. A char is taken by
    // its code, which makes "a", code 97, too large.
    const std::vector<Answer> cases = {
        {"missing value", [](auto&) { return one(nullptr); }, "false"},
        {"empty array", [](auto&) { return one(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS)); }, "false"},
        {"true", [](auto&) { return one(qvCreateLogicalScalar(true)); }, "true"},
        {"logical row, first decides",
         [&](auto&) {
             // The row contains a true, but only its first element is read, so the result is
             // false.
             return one(logicalRow({false, true}));
         },
         "false"},
        {"1", [](auto&) { return one(number(1)); }, "true"},
        {"0.4", [](auto&) { return one(number(0.4)); }, "false"},
        {"0.5", [](auto&) { return one(number(0.5)); }, "false"},
        {"1.7", [](auto&) { return one(number(1.7)); }, "true"},
        {"-0.5", [](auto&) { return one(number(-0.5)); }, "false"},
        {"int8 1",
         [](auto&) {
             // An integer class goes through the same conversion as a double and must not be
             // refused for its type.
             qvArray* v = qvCreateNumericMatrix(1, 1, qvINT8_CLASS);
             qvSetNumber(v, 0, 1);
             return one(v);
         },
         "true"},
        {"char code 1", [](auto&) { return one(charRow("\x01")); }, "true"},
        {"char a", [](auto&) { return one(charRow("a")); }, "!bad numeric conversion: positive overflow"},
        {"2", [](auto&) { return one(number(2)); }, "!bad numeric conversion: positive overflow"},
        {"3", [](auto&) { return one(number(3)); }, "!bad numeric conversion: positive overflow"},
        {"-1", [](auto&) { return one(number(-1)); }, "!bad numeric conversion: negative overflow"},
        {"Inf", [](auto&) { return one(number(HUGE_VAL)); }, "!bad numeric conversion: positive overflow"},
        {"-Inf", [](auto&) { return one(number(-HUGE_VAL)); }, "!bad numeric conversion: negative overflow"},
        {"NaN", [](auto&) { return one(number(std::numeric_limits<double>::quiet_NaN())); },
         "!bad numeric conversion: overflow"},
        {"cell", [](auto&) { return one(cellOf({number(1)})); }, "!qvArray contained matrix::cell but expected bool"},
        {"struct", [](auto&) { return one(qvCreateStructMatrix(1, 1, 0, nullptr)); },
         "!qvArray contained matrix::structure but expected bool"},
        {"function handle", [](auto&) { return one(qvCreateFunctionHandle("f")); },
         "!qvArray contained matrix::functionhandle but expected bool"},
        {"string", [](auto&) { return one(qvCreateStringMatrix(1, 1)); }, "!Korvel:cmddistributor:wrongType"},
        {"matrix", [](auto&) { return one(qvCreateNumericMatrix(2, 2, qvDOUBLE_CLASS)); },
         "!Korvel:cmddistributor:wrongSize"},
        {"no output", [](auto&) { return Outputs{}; }, "!Korvel:cmddistributor:tooFewOutputs"},
    };
    const auto h = handler();
    // Turns the result into text, so that it can be compared with the expected column in the same
    // way as an error.
    const auto text = [](bool b) { return std::string(b ? "true" : "false"); };
    checkAnswers(korvel, "isFileLoaded", "bool", cases, [&] { return text(h->isFileLoadedImpl()); });
    checkAnswers(korvel, "hasUnsavedChanges", "bool", cases, [&] { return text(h->hasUnsavedChangesImpl()); });
}

TEST_F(KorvelCallTest, ArtifactResults) {
    const auto file = fileArtifact();
    // An empty artifact handle must not be dereferenced, so it is shown as the word "empty".
    const auto artifactText = [](const alm::Artifact& a) { return a ? utf8(a->getAddress()) : std::string("empty"); };
    // No artifact is a valid answer and can be given as an empty array of numbers, an empty object
    // array or a missing value. Argument 1 is the file handed in and comes back as the same
    // artifact; argument 0 is the factory, an object of the wrong class, and its class is named in
    // the error.
    const std::vector<Answer> cases = {
        {"the artifact given", ownArgumentOf(1), "a.txt"},
        {"empty array", [](auto&) { return one(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS)); }, "empty"},
        {"empty object array", [](auto&) { return one(qvCreateObjectMatrix(1, 0, "alm.Artifact")); }, "empty"},
        {"missing value", [](auto&) { return one(nullptr); }, "empty"},
        {"no output", [](auto&) { return Outputs{}; }, "!Korvel:cmddistributor:tooFewOutputs"},
        {"number", [](auto&) { return one(number(1)); },
         "!qvArray contained matrix::numeric but expected alm.Artifact"},
        {"object of another class", ownArgumentOf(0),
         "!qvArray contained an object of class alm.ArtifactFactory but expected alm.Artifact"},
    };
    checkAnswers(korvel, "createFile", "alm::Artifact", cases,
                 [&] { return artifactText(factory->createFileImpl(file, {})); });
    checkAnswers(korvel, "createElement", "alm::Artifact", cases,
                 [&] { return artifactText(factory->createElementImpl(file, {})); });
}

TEST_F(KorvelCallTest, DirtyArtifactRecords) {
    // Builds a 1xn struct array with one element per row of texts. Each row needs at least as many
    // values as there are fields, because values are picked by field index; a test that leaves out
    // a field has to pass its own shorter field list.
    const auto records = [](std::initializer_list<std::vector<const char*>> elements,
                            std::vector<const char*> fields = {"Type", "Address", "ParentType", "ParentAddress"}) {
        qvArray* array = qvCreateStructMatrix(1, elements.size(), fields.size(), fields.data());
        std::size_t i = 0;
        for (const auto& values : elements) {
            for (std::size_t f = 0; f < fields.size(); ++f) qvSetField(array, i, fields[f], charRow(values[f]));
            ++i;
        }
        return array;
    };
    // The expected text is "Type Address in ParentType ParentAddress;" for each record. An empty
    // array or a missing value stands for no records and gives an empty text.
    const std::vector<Answer> cases = {
        {"empty numeric array", [](auto&) { return one(qvCreateNumericMatrix(0, 0, qvDOUBLE_CLASS)); }, ""},
        {"missing value", [](auto&) { return one(nullptr); }, ""},
        {"an element, then a file",
         [&](auto&) {
             // The second record has empty parent texts, as for a file without a parent, which
             // leaves two blanks before its semicolon.
             return one(records({{"KPara", "p1", "KText", "a.txt"}, {"KText", "b.txt", "", ""}}));
         },
         "KPara p1 in KText a.txt;KText b.txt in  ;"},
        {"a field as a one-element cell",
         [&](auto&) {
             // A field is read like a text result, so a cell around one text is accepted here too.
             qvArray* array = records({{"t", "a", "pt", "pa"}});
             qvSetField(array, 0, "Address", cellOf({charRow("celled")}));
             return one(array);
         },
         "t celled in pt pa;"},
        {"no ParentType field",
         [&](auto&) {
             return one(records({{"t", "a", "pa"}}, {"Type", "Address", "ParentAddress"}));
         },
         "!qvArray does not have a field named ParentType"},
        {"a field without value",
         [&](auto&) {
             // The four fields exist but have no values. That is reported in the same words as an
             // absent field, and Type is named because it is the first one read.
             const char* fields[] = {"Type", "Address", "ParentType", "ParentAddress"};
             return one(qvCreateStructMatrix(1, 1, 4, fields));
         },
         "!qvArray does not have a field named Type"},
        {"a number in a field",
         [&](auto&) {
             qvArray* array = records({{"t", "a", "pt", "pa"}});
             qvSetField(array, 0, "ParentAddress", number(1));
             return one(array);
         },
         "!Korvel:cmddistributor:wrongType"},
        {"a cell array", [](auto&) { return one(cellOf({charRow("x")})); }, "!qvArray is not a struct"},
        {"an object array", ownArgumentOf(0), "!qvArray does not have a field named Type"},
    };
    checkAnswers(korvel, "getDirtyArtifacts", "std::vector<alm::AddressAndType>", cases, [&] {
        std::string out;
        // Addresses are UTF-16 while the types are narrow strings, hence the conversion of only
        // two of the four members.
        for (const auto& r : factory->getDirtyArtifactsImpl())
            out += r.Type + " " + utf8(r.Address) + " in " + r.ParentType + " " + utf8(r.ParentAddress) + ";";
        return out;
    });
}

TEST_F(KorvelCallTest, ObjectFirstThenTheOperationsInputs) {
    std::vector<std::string> seen;
    // The body runs inside the hook call below and leaves what it saw in seen, which is compared
    // after the hook has returned.
    korvel.define("getElementType", [&](const cmddistributor::Arguments& args) {
        seen = {qvGetClassName(args[1].get()), matrix::get_string(args[1].get()), qvGetClassName(args[2].get())};
        // Compares addresses, not contents: the script object must refer to the very artifact of
        // the graph, not to a copy.
        EXPECT_EQ(elementOf(args[2].get(), "alm.Artifact"), fileArtifact().get());
        return one(charRow("PARA"));
    });
    EXPECT_EQ(factory->getElementTypeImpl(u"p1", fileArtifact()), "para");
    ASSERT_EQ(korvel.calls.size(), 1u);
    EXPECT_EQ(korvel.calls[0].function, "K.getElementType");
    // Three arguments are the factory itself plus the two inputs, address and parent file.
    EXPECT_EQ(korvel.calls[0].argumentCount, 3u);
    EXPECT_EQ(korvel.calls[0].outputCount, 1);
    EXPECT_EQ(korvel.calls[0].selfClass, "alm.ArtifactFactory");
    EXPECT_EQ(korvel.calls[0].self, factory.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"char", "p1", "alm.Artifact"}));

    const auto h = handler();
    const std::vector<alm::Slot> slots{alm::Slot::create(graph->getModel(), u"s1"),
                                       alm::Slot::create(graph->getModel(), u"s2")};
    // A list of slots arrives as one argument, a 1x2 cell row with one object per slot in the
    // given order, and not as two separate arguments.
    korvel.define("resolveElementAddresses", [&](const cmddistributor::Arguments& args) {
        EXPECT_TRUE(qvIsCell(args[1].get()));
        EXPECT_EQ(qvGetM(args[1].get()), 1u);
        EXPECT_EQ(qvGetN(args[1].get()), 2u);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(elementOf(qvGetCell(args[1].get(), i), "alm.Slot"), slots[i].get());
        return one(cellOf({charRow("x")}));
    });
    // Answers with its own input, so the texts are converted to script values and back again, and
    // the order has to survive both ways.
    korvel.define("redirectElementAddresses", [&](const cmddistributor::Arguments& args) {
        EXPECT_EQ(qvGetN(args[1].get()), 2u);
        return one(qvDuplicateArray(args[1].get()));
    });
    EXPECT_EQ(h->resolveElementAddressesImpl(slots), std::vector<std::u16string>{u"x"});
    EXPECT_EQ(h->redirectElementAddressesImpl({u"one", u"two"}), (std::vector<std::u16string>{u"one", u"two"}));
    // back() is the latest call, the redirect; earlier entries belong to the factory and to the
    // resolve call.
    EXPECT_EQ(korvel.calls.back().selfClass, "alm.ArtifactHandler");
    EXPECT_EQ(korvel.calls.back().self, h.get());
}

TEST_F(KorvelCallTest, OperationsWithoutResultAskForNoOutput) {
    const auto h = handler();
    // The lambdas refer to the local h, so they may run only inside this test.
    const std::vector<std::pair<const char*, std::function<void()>>> hooks = {
        {"loadFile", [&] { h->loadFileImpl(); }},   {"save", [&] { h->saveImpl(); }},
        {"closeFile", [&] { h->closeFileImpl(); }}, {"analyze", [&] { h->analyzeImpl(); }},
        {"openFile", [&] { h->openFileImpl(); }},   {"openElement", [&] { h->openElementImpl(); }},
    };
    for (const auto& [op, hook] : hooks) {
        // An answer that is not asked for is not read.
        korvel.define(op, [](auto&) { return one(cellOf({})); });
        // Forgets the previous operation, so that a size of 1 proves that this hook called exactly
        // once.
        korvel.calls.clear();
        hook();
        ASSERT_EQ(korvel.calls.size(), 1u) << op;
        EXPECT_EQ(korvel.calls[0].function, std::string("K.") + op);
        EXPECT_EQ(korvel.calls[0].outputCount, 0) << op;
        // The single argument is the handler itself; these operations have no inputs.
        EXPECT_EQ(korvel.calls[0].argumentCount, 1u) << op;
        EXPECT_EQ(korvel.calls[0].self, h.get()) << op;
    }
}

TEST_F(KorvelCallTest, HostReferencesAreHeldDuringTheCallAndReleasedAfter) {
    const auto file = fileArtifact();
    // The base count includes the references that the graph and this local already hold; the
    // checks below look only at the difference from it.
    const int fileReferences = file->getRefCount();
    // Lives outside the function body, so a script-side copy of the factory can survive the call
    // that created it.
    qvArrayPtr kept;
    // Serialized outputs hold their script objects beside the bytes until they are read.
    for (const auto form : {OutputForm::Direct, OutputForm::Serialized}) {
        korvel.form = form;
        korvel.calls.clear();
        korvel.define("createFile", [&](const cmddistributor::Arguments& args) {
            EXPECT_EQ(file->getRefCount(), fileReferences + 1);  // the host's, for its script object
            kept.reset(qvDuplicateArray(args[0].get()));         // the function keeps the factory
            return one(qvDuplicateArray(args[1].get()));
        });
        // The returned handle is a temporary and is gone at the end of this statement, before the
        // count is checked below.
        EXPECT_EQ(factory->createFileImpl(file, {}), file);
        EXPECT_EQ(korvel.calls.at(0).hostReferences, 1u);
        // Back at the base count: neither the argument nor the result may leave a reference
        // behind, in either form.
        EXPECT_EQ(file->getRefCount(), fileReferences);
        // The call is over, but the copy in kept still counts as one host reference. Only when it
        // is released does the count fall to 0 and the binding disappear.
        EXPECT_EQ(pelk::factory::full::referenceCount(factory.get()), 1u);
        kept.reset();
        EXPECT_EQ(pelk::factory::full::referenceCount(factory.get()), 0u);
        EXPECT_FALSE(pelk::factory::basic::BindingRegistry::isBound(factory.get()));
    }
}

TEST_F(KorvelCallTest, OnlyTheReadingOfSerializedOutputsHoldsTheLibraryLock) {
    const auto h = handler();
    for (const auto& [form, formName] : kForms) {
        korvel.form = form;
        korvel.calls.clear();
        korvel.define("redirectElementAddresses",
                      [](const cmddistributor::Arguments& args) { return one(qvDuplicateArray(args[1].get())); });
        korvel.silent("save");
        // Errors are caught into text here, so that the refused data-array form does not end the
        // test before save is called.
        const auto outcome = outcomeOf([&] { return joined(h->redirectElementAddressesImpl({u"a", u"b"})); });
        h->saveImpl();  // nothing is read, whatever the form
        // Two calls even in the data-array form: the function has already run when its outputs are
        // refused.
        ASSERT_EQ(korvel.calls.size(), 2u) << formName;
        // A function that runs elsewhere runs without the lock; its bytes are read under it (the
        // host's reader refuses to run without it).
        EXPECT_EQ(korvel.calls[0].libraryLocked, form == OutputForm::Direct) << formName;
        EXPECT_EQ(outcome, form == OutputForm::DataArray
                               ? "!std::vector<std::u16string> not convertible from serialized value."
                               : "[a|b]")
            << formName;
        // The lock must be given back after each round, including the one in which the conversion
        // failed.
        EXPECT_FALSE(vqutil::cmddistributor::LockBFLHelper::isHeldByCurrentThread()) << formName;
    }
}

TEST_F(KorvelCallTest, ErrorStreamIsDroppedAndOutputStreamIsTheHosts) {
    // The streams are inspected from inside the function, because their redirection matters while
    // the call runs; the flags carry the findings out.
    bool discarding = false;
    bool hostOutput = false;
    korvel.define("getFileType", [&](auto&) {
        // The cast gives null for another kind of buffer, so true means that text written to the
        // error stream goes into the discarding buffer.
        discarding = dynamic_cast<services::io::VQNoOutputStreamBuffer*>(drev::DREV::err().rdbuf()) != nullptr;
        // Equal buffers mean that both streams write to the same place, even though they are
        // different stream objects.
        hostOutput = drev::DREV::out().rdbuf() == std::cout.rdbuf();
        drev::DREV::err() << "a warning nobody sees";
        return one(charRow("t"));
    });
    factory->getFileTypeImpl(u"a.txt");
    EXPECT_TRUE(discarding);
    EXPECT_TRUE(hostOutput);
}

TEST_F(KorvelCallTest, FunctionErrorsPassUnchanged) {
    // The return type has to be spelled out: the body only raises, so it would otherwise be
    // deduced as void and not fit the expected function type.
    korvel.define("getFileType", [](auto&) -> Outputs { alm::raise<alm::handler_services::AlreadyAnalyzed>(); });
    EXPECT_MESSAGE(factory->getFileTypeImpl(u"a.txt"), "alm:handler_services", "AlreadyAnalyzed", {});
    // getElementType is not defined in this test, so the call reaches the host and its own error
    // comes back, with its identifier unchanged.
    EXPECT_EQ(outcomeOf([&] { return factory->getElementTypeImpl(u"e", fileArtifact()); }),
              "!Korvel:UndefinedFunction");
}

// Every hook of the factory and the handler, each with inputs it accepts.
std::vector<std::pair<std::string, std::function<void()>>> everyHook(const std::shared_ptr<OpenFactory>& f,
                                                                     const std::shared_ptr<OpenHandler>& h,
                                                                     const alm::Artifact& file) {
    // The lambdas capture by value, which copies the shared pointers although the parameters are
    // references. A hook therefore keeps a temporary handler alive until it has run. The names
    // must equal the operations' names, since the tests define the functions from them.
    return {
        {"createFile", [=] { f->createFileImpl(file, {}); }},
        {"createElement", [=] { f->createElementImpl(file, {}); }},
        {"getFileType", [=] { f->getFileTypeImpl(u"a.txt"); }},
        {"getElementType", [=] { f->getElementTypeImpl(u"e", file); }},
        {"getDirtyArtifacts", [=] { f->getDirtyArtifactsImpl(); }},
        {"isFileLoaded", [=] { h->isFileLoadedImpl(); }},
        {"loadFile", [=] { h->loadFileImpl(); }},
        {"hasUnsavedChanges", [=] { h->hasUnsavedChangesImpl(); }},
        {"save", [=] { h->saveImpl(); }},
        {"closeFile", [=] { h->closeFileImpl(); }},
        {"analyze", [=] { h->analyzeImpl(); }},
        {"openFile", [=] { h->openFileImpl(); }},
        {"openElement", [=] { h->openElementImpl(); }},
        {"resolveElementAddresses", [=] { h->resolveElementAddressesImpl({alm::Slot()}); }},
        {"redirectElementAddresses", [=] { h->redirectElementAddressesImpl({u"a"}); }},
    };
}

TEST_F(KorvelCallTest, WithoutCommandDistributorEveryOperationFailsAndNothingIsCalled) {
    const auto h = handler();
    // Defines a function for each operation first, so that a failure below cannot come from an
    // undefined function.
    for (const auto& [op, hook] : everyHook(factory, h, fileArtifact())) korvel.answer(op, [] { return nullptr; });
    // Switches the distributor off for the current local DREV, after the functions have been
    // defined.
    drev::Factory::getCurrentLocalDREV()->setCmdDistributorEnabled(false);
    for (const auto& [op, hook] : everyHook(factory, h, fileArtifact())) {
        try {
            hook();
            ADD_FAILURE() << op << " did not fail";
        } catch (const cmddistributor::RuntimeException& e) {
            // The status and the text are the same for every operation, including those that
            // return nothing, so a missing distributor is never passed over in silence.
            EXPECT_EQ(e.getExecutionStatus(), 2) << op;
            EXPECT_STREQ(e.what(), "No CmdDistributor available") << op;
        }
    }
    // The setting belongs to the DREV and not to this fixture, so it is switched on again for
    // whatever runs later in the process.
    drev::Factory::getCurrentLocalDREV()->setCmdDistributorEnabled(true);
    EXPECT_TRUE(korvel.calls.empty());
    EXPECT_EQ(pelk::factory::full::referenceCount(factory.get()), 0u);  // nothing was handed to the host
}

TEST_F(KorvelCallTest, ObjectWithoutSharedOwnerFailsBeforeAnythingIsSent) {
    // Owned by nothing but the aliasing pointers below, which share no ownership with it.
    OpenFactory unownedFactory(metaData, storage, graph, "K");
    OpenHandler unownedHandler(metaData, fileArtifact(), graph, "K");
    // The aliasing constructor with an empty owner gives a pointer that is not null but has a use
    // count of 0. It does not register itself as the object's owner, so asking the object for a
    // shared pointer throws std::bad_weak_ptr.
    const std::shared_ptr<OpenFactory> f(std::shared_ptr<void>(), &unownedFactory);
    const std::shared_ptr<OpenHandler> h(std::shared_ptr<void>(), &unownedHandler);
    // The properly owned objects only supply the operation names here; their hooks are not run.
    for (const auto& [op, hook] : everyHook(factory, handler(), fileArtifact()))
        korvel.answer(op, [] { return nullptr; });
    for (const auto& [op, hook] : everyHook(f, h, fileArtifact())) EXPECT_THROW(hook(), std::bad_weak_ptr) << op;
    // No recorded call and no binding show that the missing owner is noticed before an argument is
    // built for the host. The binding count covers the whole registry, so bindings left over from
    // elsewhere would fail this check too.
    EXPECT_TRUE(korvel.calls.empty());
    EXPECT_EQ(pelk::factory::basic::BindingRegistry::size(), 0u);
}

TEST_F(KorvelCallTest, EmptyClassNameGivesFunctionNamesThatBeginWithThePoint) {
    // The function name is the class name, a point and the operation; with an empty class name the
    // point still stays in front.
    const auto unnamed = std::make_shared<OpenFactory>(metaData, storage, graph, "");
    try {
        unnamed->getFileTypeImpl(u"a.txt");
        ADD_FAILURE() << "no error";
    } catch (const pelk::ScriptError& e) {
        EXPECT_EQ(e.identifier(), "Korvel:UndefinedFunction");
        EXPECT_STREQ(e.what(), "Undefined function '.getFileType'.");
    }
    // Created only after the first attempt, so that the same factory object first meets the
    // undefined function and then finds it.
    KorvelClass nameless("");
    nameless.answer("getFileType", [] { return charRow("T"); });
    EXPECT_EQ(unnamed->getFileTypeImpl(u"a.txt"), "t");
    EXPECT_EQ(nameless.calls.at(0).function, ".getFileType");
}

}  // namespace
