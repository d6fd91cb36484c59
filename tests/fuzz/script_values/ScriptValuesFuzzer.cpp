// Script values decoded from the input, handed to the library through the script host as a Korvel
// script hands them: property writes of a metadata record, task creation with option lists,
// user notifications with message-ID structs and address lists. Whatever the values, the host
// survives, every failure is the host's script error, a library message or a refused message ID,
// the record reads back in its normal forms, and an option list becomes the map its pairs give.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "alm_utils/MsgIDConversion.hpp"
#include "alm_utils/UserMessage.hpp"
#include "foundation/Exception.hpp"
#include "foundation/I18n.hpp"
#include "framework/ArtifactHandler.hpp"
#include "framework/HandlerServiceManager.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "framework/IHandlerService.hpp"
#include "framework/TaskFactory.hpp"
#include "fuzz/Check.hpp"
#include "model/ArtifactStorage.hpp"
#include "model/Graph.hpp"
#include "pelk/BindingRegistry.hpp"
#include "pelk/InternedName.hpp"
#include "pelk/References.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/ScriptHost.hpp"
#include "qv/Array.hpp"
#include "qv/Text.hpp"
#include "support/RecordingTaskFactory.hpp"

namespace {

using fuzzcheck::require;

// Nesting stops here because cell() then gives zero columns and structure() leaves its fields
// unset. A value from next() at depth 0 can so hold children down to depth 4.
constexpr int kMaxDepth = 4;            // cells and structs inside cells and structs
// Depth alone would not bound the work: with 4 x 4 cells at every level, the fourth level has 16^4
// = 65536 elements. The count is of next() calls that get past its first check, so a call that
// yields null uses it up too.
constexpr std::size_t kMaxValues = 96;  // arrays made for one input
constexpr std::size_t kMaxSide = 4;     // rows and columns of a decoded array
constexpr std::size_t kMaxText = 32;
constexpr std::size_t kMaxCalls = 12;

// structure() takes each name at most once, so no struct gets a duplicate field. "catalog" differs
// from "Catalog" in case alone.
const char* const kFieldNames[] = {"Catalog", "Key", "Arguments", "Other", "catalog"};
const char* const kClassNames[] = {
    "alm.TaskFactory", "alm.HandlerServiceMetaData", "alm.ArtifactHandler", "alm.Graph", "double", ""};
// The order matters: readBack() pairs entries 1 to 4 with the record's four lists by position, and
// reads "Id" and "ElementResolution" by name.
const char* const kProperties[] = {"Id", "FileTypes", "ElementTypes", "Extensions", "TaskTypes", "ElementResolution"};
const char* const kTaskMethods[] = {"createTask", "try_createTask"};
// The fuzzer's last case calls these with one argument after the handler, notifyUser included; its
// own case gives notifyUser two.
const char* const kHandlerMethods[] = {"notifyUser", "redirectElementAddresses", "resolveElementAddresses"};

// Numbers that sit on the edges of the conversions to whole numbers.
const double kEdgeNumbers[] = {0,
                               -0.0,
                               1,
                               -1,
                               0.5,
                               2147483648.0,
                               9223372036854775807.0,
                               -9223372036854775808.0,
                               18446744073709551616.0,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min()};

// The range includes both ends, and NaN fails both comparisons.
template <class T>
bool within(double value) {
    // In long double, whose 64-bit mantissa holds every 64-bit integer exactly.
    const long double v = value;
    // The edge number 9223372036854775807.0 is 2^63 as a double, one above the int64 maximum.
    // Compared in double, the maximum would itself round up to 2^63 and the number would pass; in
    // long double it stays 2^63 - 1 and the number is rejected.
    return v >= static_cast<long double>(std::numeric_limits<T>::lowest()) &&
           v <= static_cast<long double>(std::numeric_limits<T>::max());
}

// Whether an element of the class may hold the number: integer classes only whole numbers in their range.
bool holdable(qvClassID classID, double value) {
    // False for NaN, which equals nothing, but true for the infinities, since trunc leaves them as
    // they are. It is the range check that turns those away.
    const bool whole = std::trunc(value) == value;
    switch (classID) {
        case qvINT8_CLASS:
            return whole && within<std::int8_t>(value);
        case qvUINT8_CLASS:
            return whole && within<std::uint8_t>(value);
        case qvINT16_CLASS:
            return whole && within<std::int16_t>(value);
        case qvUINT16_CLASS:
            return whole && within<std::uint16_t>(value);
        case qvINT32_CLASS:
            return whole && within<std::int32_t>(value);
        case qvUINT32_CLASS:
            return whole && within<std::uint32_t>(value);
        case qvINT64_CLASS:
            return whole && within<std::int64_t>(value);
        case qvUINT64_CLASS:
            return whole && within<std::uint64_t>(value);
        case qvLOGICAL_CLASS:
            return value == 0 || value == 1;
        // The remaining classes, such as qvDOUBLE_CLASS, may hold any number, NaN and infinities
        // included.
        default:
            return true;
    }
}

// Builds host arrays from the input: a bounded number of arrays, each small, nested a few levels.
class ValueDecoder {
public:
    // The decoder draws from the same provider as its caller, so their reads interleave in call
    // order. The object pointers are borrowed and must outlive the decoder.
    ValueDecoder(FuzzedDataProvider& input, std::vector<const qvArray*> objects)
        : fInput(input), fObjects(std::move(objects)) {}

    // Returns null for a missing value, and also once the budget or the input is used up. Callers
    // must take null anywhere: it becomes an unset element in a container and a null argument in a
    // script call. The recursion through cell() and structure() passes depth + 1.
    qvArrayPtr next(int depth = 0) {
        if (fMade >= kMaxValues || fInput.remaining_bytes() == 0) return nullptr;
        ++fMade;
        switch (fInput.ConsumeIntegralInRange<int>(0, 12)) {
            case 0:
                return nullptr;
            case 1:
                // c_str() makes the text end at its first NUL; chars() and strings() are the ways
                // to get NULs inside a text.
                return qvArrayPtr(qvCreateString_UTF8(fInput.ConsumeRandomLengthString(kMaxText).c_str()));
            case 2:
                return chars();
            case 3:
                return qvArrayPtr(qvCreateDoubleScalar(number()));
            case 4:
                // The cast relies on the numeric classes being consecutive enumerators from double
                // to uint64. Logical lies outside that range and has its own case.
                return numbers(
                    static_cast<qvClassID>(fInput.ConsumeIntegralInRange<int>(qvDOUBLE_CLASS, qvUINT64_CLASS)));
            case 5:
                return numbers(qvLOGICAL_CLASS);
            case 6:
                return strings();
            case 7:
                return cell(depth);
            case 8:
                return structure(depth);
            case 9:
                return messageId(depth);
            case 10:
                // Without this check, size() - 1 would wrap around for an empty list and the index
                // would be out of bounds.
                if (fObjects.empty()) return nullptr;
                return qvArrayPtr(
                    qvDuplicateArray(fObjects[fInput.ConsumeIntegralInRange<std::size_t>(0, fObjects.size() - 1)]));
            case 11:
                // The names include "double" and the empty string besides the alm classes, and no
                // element is given an object here.
                return qvArrayPtr(qvCreateObjectMatrix(side(), side(), fInput.PickValueInArray(kClassNames)));
            default:
                return fInput.ConsumeBool() ? qvArrayPtr(qvCreateFunctionHandle("f")) : qvArrayPtr(qvCreateOpaque("o"));
        }
    }

private:
    // Zero is allowed, so arrays with no elements come up often.
    std::size_t side() { return fInput.ConsumeIntegralInRange<std::size_t>(0, kMaxSide); }

    // Mixes three sources: the edge numbers, small whole numbers, and arbitrary bit patterns,
    // which can be any double, including NaNs with odd payloads.
    double number() {
        switch (fInput.ConsumeIntegralInRange<int>(0, 2)) {
            case 0:
                return fInput.PickValueInArray(kEdgeNumbers);
            case 1:
                return fInput.ConsumeIntegralInRange<int>(-1000, 1000);
            default: {
                // Near the end of the input this gives fewer than eight bytes. The bytes that are
                // not copied keep the zeros of the initial value.
                const auto bytes = fInput.ConsumeBytes<std::uint8_t>(sizeof(double));
                double value = 0;
                // An empty vector may have a null data(), which memcpy must not be given even for
                // a length of zero.
                if (!bytes.empty()) std::memcpy(&value, bytes.data(), bytes.size());
                return value;
            }
        }
    }

    // Half the time the text comes from a UTF-8 conversion; otherwise each unit is an arbitrary
    // 16-bit value, so unpaired surrogates and NULs occur. Once the input runs out, the remaining
    // units are zero.
    std::u16string units() {
        if (fInput.ConsumeBool()) return fl::i18n::utf8_to_ustring(fInput.ConsumeRandomLengthString(kMaxText));
        std::u16string text(fInput.ConsumeIntegralInRange<std::size_t>(0, kMaxText), u'\0');
        for (auto& unit : text) unit = fInput.ConsumeIntegral<std::uint16_t>();
        return text;
    }

    qvArrayPtr chars() {
        const std::u16string text = units();
        // side() can be 0, and the maximum with 1 keeps the division below from dividing by zero.
        const std::size_t rows = fInput.ConsumeBool() ? 1 : std::max<std::size_t>(1, side());
        // The division drops the units that do not fill a column, so text[i] stays in range. With
        // 10 units and 3 rows the matrix is 3 x 3 and the tenth unit is left out; with fewer units
        // than rows it has no columns.
        qvArrayPtr array(qvCreateCharMatrix(rows, text.size() / rows));
        for (std::size_t i = 0; i < qvGetNumberOfElements(array.get()); ++i) qvSetNumber(array.get(), i, text[i]);
        return array;
    }

    qvArrayPtr numbers(qvClassID classID) {
        const std::size_t rows = side(), cols = side();
        qvArrayPtr array(classID == qvLOGICAL_CLASS ? qvCreateLogicalMatrix(rows, cols)
                                                    : qvCreateNumericMatrix(rows, cols, classID));
        for (std::size_t i = 0; i < rows * cols; ++i) {
            // The number is stored whatever the class, then read back, so the host's own
            // conversion is under test. Storing 1000 in an int8 array must read back as some whole
            // number from -128 to 127; which one is not checked.
            qvSetNumber(array.get(), i, number());
            require(holdable(classID, qvGetNumber(array.get(), i)), "an element holds a number outside its class");
        }
        return array;
    }

    qvArrayPtr strings() {
        const std::size_t rows = side(), cols = side();
        qvArrayPtr array(qvCreateStringMatrix(rows, cols));
        for (std::size_t i = 0; i < rows * cols; ++i) qvSetString(array.get(), i, units());
        return array;
    }

    qvArrayPtr cell(int depth) {
        // At the depth limit the cell has no columns, so the loop below makes no further calls to
        // next().
        const std::size_t rows = side(), cols = depth < kMaxDepth ? side() : 0;
        qvArrayPtr array(qvCreateCellMatrix(rows, cols));
        // release() hands the child over to the cell, which owns it from then on. A null child
        // leaves the element without a value.
        for (std::size_t i = 0; i < rows * cols; ++i) qvSetCell(array.get(), i, next(depth + 1).release());
        return array;
    }

    qvArrayPtr structure(int depth) {
        std::vector<const char*> names;
        for (const char* name : kFieldNames)
            if (fInput.ConsumeBool()) names.push_back(name);
        // Each side is 1 at least half the time, so that scalar structs are common while empty
        // ones and struct arrays still occur.
        const std::size_t rows = fInput.ConsumeBool() ? 1 : side(), cols = fInput.ConsumeBool() ? 1 : side();
        qvArrayPtr array(qvCreateStructMatrix(rows, cols, names.size(), names.data()));
        // At the limit the struct keeps its shape and field names, but its fields stay unset.
        if (depth >= kMaxDepth) return array;
        for (std::size_t i = 0; i < rows * cols; ++i)
            for (const char* name : names) qvSetField(array.get(), i, name, next(depth + 1).release());
        return array;
    }

    // A struct with the fields a message ID has, which random structs seldom get.
    qvArrayPtr messageId(int depth) {
        const char* names[] = {"Catalog", "Key", "Arguments"};
        // A count of 2 takes just the first two names, giving a message ID without Arguments. That
        // is why Arguments must stay last in the list.
        qvArrayPtr array(qvCreateStructMatrix(1, 1, fInput.ConsumeBool() ? 3 : 2, names));
        qvSetField(array.get(), 0, "Catalog", qvCreateString_UTF8(fInput.ConsumeRandomLengthString(kMaxText).c_str()));
        qvSetField(array.get(), 0, "Key", qvCreateString_UTF8(fInput.ConsumeRandomLengthString(kMaxText).c_str()));
        // The field is set only if it was created above. cell() is called directly, so this cell
        // does not count against kMaxValues, though its elements do.
        if (qvGetNumberOfFields(array.get()) == 3) qvSetField(array.get(), 0, "Arguments", cell(depth).release());
        return array;
    }

    FuzzedDataProvider& fInput;
    std::vector<const qvArray*> fObjects;
    // Runs over the decoder's whole life, so all calls of one input share one budget.
    std::size_t fMade = 0;
};

// What a script is told of a failure it may see; anything else escapes and ends the run.
template <class Call>
bool succeeds(Call&& call) {
    // The three handlers are empty on purpose: each falls through to the false at the end. An
    // exception of another type passes through to the fuzzer as a finding.
    try {
        call();
        return true;
    } catch (const pelk::ScriptError&) {
    } catch (const foundation::core::except::IMsgIDException&) {
    } catch (const std::invalid_argument&) {
    }
    return false;
}

std::string textOf(const qvArray* value) {
    // The text is the host's allocation, so it is released with qvFree, also when the check below
    // throws or the copy fails.
    std::unique_ptr<char, void (*)(void*)> text(qvArrayToString_UTF8(value), &qvFree);
    require(text != nullptr, "a text property is not a char array");
    return text.get();
}

// The record as a script reads it: what the native record holds, lists as sorted cell columns.
void readBack(const qvArray* object, const alm::HandlerServiceMetaData& record) {
    require(textOf(pelk::script::get(object, "Id").get()) == record.getID(), "Id reads another text");
    const std::vector<std::string> lists[] = {record.getFileTypes(), record.getElementTypes(), record.getExtensions(),
                                              record.getTaskTypes()};
    // Starts at 1 because entry 0 is Id, hence lists[p - 1]: p = 2 is "ElementTypes" and lists[1]
    // is getElementTypes().
    for (std::size_t p = 1; p <= 4; ++p) {
        qvArrayPtr column = pelk::script::get(object, kProperties[p]);
        // An empty list must still have one column, that is, be 0 x 1 and not 0 x 0.
        require(qvIsCell(column.get()) && qvGetN(column.get()) == 1, "a list property is not a cell column");
        std::vector<std::string> read;
        for (std::size_t i = 0; i < qvGetNumberOfElements(column.get()); ++i)
            read.push_back(textOf(qvGetCell(column.get(), i)));
        require(read == lists[p - 1], "a list property reads another list");
        // Looks for a neighbour pair whose left text is not smaller than its right one. {"a", "b"}
        // passes, while {"b", "a"} and {"a", "a"} fail; lists of none or one pass.
        require(std::adjacent_find(read.begin(), read.end(), std::greater_equal<>()) == read.end(),
                "a list property is not sorted and unique");
    }
    qvArrayPtr flag = pelk::script::get(object, "ElementResolution");
    require(qvIsLogical(flag.get()) && (qvGetNumber(flag.get(), 0) != 0) == record.getElementResolution(),
            "ElementResolution reads another flag");
}

// The UTF-16 texts of an option list that the conversion accepts whole, or false.
bool optionTexts(const qvArray* value, std::vector<std::u16string>& texts) {
    // String elements are taken whole, NULs included, unlike the char arrays in a cell below.
    if (qvIsString(value)) {
        for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) texts.push_back(*qvGetString(value, i));
        return true;
    }
    if (!qvIsCell(value)) return false;
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) {
        const qvArray* element = qvGetCell(value, i);
        // One element that is no char array rejects the list. The texts gathered so far stay in
        // the output, so callers must use it only when the result is true.
        if (!qvIsChar(element)) return false;
        // A cell's text is read as the host's NUL-terminated text: it ends at the first NUL.
        const std::u16string chars(qvGetChars(element), qvGetNumberOfElements(element));
        // With no NUL, find gives npos and substr keeps everything. The units a, b, NUL, c give
        // "ab".
        texts.push_back(chars.substr(0, chars.find(u'\0')));
    }
    return true;
}

// Serves to carry metadata and be registered. Both creation hooks return null, so Host builds its
// handler directly.
class Service : public alm::IHandlerService {
public:
    explicit Service(const alm::HandlerServiceMetaData& metaData) { setMetaData(metaData); }

protected:
    std::shared_ptr<alm::ArtifactFactory> createArtifactFactoryImpl(const alm::HandlerServiceMetaData&,
                                                                    const alm::ArtifactStorage&,
                                                                    std::shared_ptr<alm::gdb::Graph>) override {
        return nullptr;
    }
    std::shared_ptr<alm::ArtifactHandler> createArtifactHandlerImpl(const alm::HandlerServiceMetaData&,
                                                                    const alm::Artifact&,
                                                                    std::shared_ptr<alm::gdb::Graph>) override {
        return nullptr;
    }
};

// announce() gets the raw pointer and the object's own type name; the shared_ptr is then passed to
// acquireReference() so that the script side holds its reference.
qvArrayPtr handToScript(const std::shared_ptr<pelk::factory::full::StdShareable>& object) {
    qvArrayPtr value(pelk::factory::basic::BindingRegistry::announce(
        object.get(), pelk::internal::makeInterned(object->getFullyQualifiedPelkTypeName())));
    pelk::factory::full::acquireReference(object);
    return value;
}

// What every input shares: the library loaded, a registered service, and a handler of a file of
// a storage folder that lives as long as the process.
struct Host {
    // The member initializers have already made the graph and the service when this body starts.
    // Test mode is set before the module loads and before the service manager is first fetched
    // here.
    Host() {
        alm::HandlerServiceManager::setUnitTestingMode();
        pelk::script::loadModule(ZQ_LIBRARY_PATH, "brimvale");
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-fuzz-XXXXXX").string();
        // mkdtemp writes the real name over the X characters in place, so the folder path must be
        // taken from the pattern afterwards.
        require(mkdtemp(pattern.data()) != nullptr, "no temporary folder");
        folder = pattern;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // an artifact is made for it.
        std::ofstream(folder / "a.txt") << "x";
        storage = alm::ArtifactStorage::create(graph->getModel(), folder.generic_u16string());
        file = graph->try_createArtifact(u"a.txt", storage).first;
        alm::HandlerServiceManager::get()->registerCustomService(service);
        handler = std::make_shared<alm::ArtifactHandler>(service->getMetaData(), file, graph);
        handlerObject = handToScript(handler);
        // The callback keeps this, so a Host must not move; host() holds it in a static. The count
        // is what the notifyUser case compares.
        handler->connectUserMessage([this](const alm::UserMessage&) { ++notifications; });
    }
    // Runs at normal process exit. The error_code overload keeps a failed removal from throwing
    // out of a destructor.
    ~Host() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    // Members are destroyed in reverse order, so the handler's script value goes first, then the
    // handler, the service and, after the storage and file, the graph.
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"fuzz", false);
    alm::ArtifactStorage storage;
    alm::Artifact file;
    std::shared_ptr<Service> service = std::make_shared<Service>(
        alm::HandlerServiceMetaData("fuzz:service", {"txt"}, {"para"}, {"txt"}, {"review", "test_run"}, false));
    std::shared_ptr<alm::ArtifactHandler> handler;
    qvArrayPtr handlerObject;
    int notifications = 0;
};

Host& host() {
    static Host instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Builds the shared state before the first input, so that its cost and any failure in it are
    // not charged to an input.
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host& shared = host();
    FuzzedDataProvider input(data, size);

    auto record = std::make_shared<alm::HandlerServiceMetaData>();
    qvArrayPtr recordObject = handToScript(record);
    // A new graph for each input, so that the tasks of one input do not pile up in the next.
    auto graph = std::make_shared<alm::gdb::Graph>(u"tasks", false);
    auto factory = std::make_shared<testsupport::RecordingTaskFactory>(shared.service->getMetaData(), graph);
    qvArrayPtr factoryObject = handToScript(factory);
    // The three owners are declared earlier or live in the host, so the borrowed pointers stay
    // valid for as long as the decoder does.
    ValueDecoder decode(input, {recordObject.get(), factoryObject.get(), shared.handlerObject.get()});

    for (std::size_t call = 0; call < kMaxCalls && input.remaining_bytes() > 0; ++call) {
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: {
                const char* property = input.PickValueInArray(kProperties);
                qvArrayPtr value = decode.next();
                // The result is ignored, since a refused write is as good as an accepted one. The
                // record must read back in normal form either way, and it carries over to the next
                // calls of this input.
                succeeds([&] { pelk::script::set(recordObject.get(), property, value.get()); });
                readBack(recordObject.get(), *record);
                break;
            }
            case 1: {
                std::vector<qvArrayPtr> arguments;
                const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, 3);
                for (std::size_t i = 0; i < count; ++i) arguments.push_back(decode.next());
                // These are raw pointers into arguments, which owns the arrays until the case
                // ends. The factory goes first as the object the method is called on.
                std::vector<const qvArray*> inputs{factoryObject.get()};
                for (const auto& argument : arguments) inputs.push_back(argument.get());
                // A call may succeed without reaching the hook, and attributesAtHook would then be
                // left from an earlier call. The comparison below therefore needs the count to
                // have grown.
                const int hookCalls = factory->hookCalls;
                const bool created =
                    succeeds([&] { pelk::script::call(input.PickValueInArray(kTaskMethods), inputs); });
                std::vector<std::u16string> options;
                // The last argument counts as an option list only from two arguments on. A list
                // that optionTexts() rejects is not compared.
                if (created && factory->hookCalls > hookCalls && count >= 2 &&
                    optionTexts(arguments.back().get(), options)) {
                    alm::AttributeMap expected;
                    // Stops before an unpaired last text: "a", "1", "b" gives the one pair a and
                    // 1.
                    for (std::size_t i = 0; i + 1 < options.size(); i += 2)
                        expected.emplace(options[i], options[i + 1]);
                    require(factory->attributesAtHook == expected, "an option list gave another attribute map");
                }
                break;
            }
            case 2: {
                qvArrayPtr type = decode.next();
                qvArrayPtr id = decode.next();
                // The counter belongs to the host and grows across inputs, so only the difference
                // tells what this call sent.
                const int before = shared.notifications;
                const bool sent = succeeds([&] {
                    pelk::script::call("notifyUser", {shared.handlerObject.get(), type.get(), id.get()}, 0);
                });
                std::shared_ptr<resource_core::BaseMsgID> message;
                // Converts the same ID directly to learn what notifyUser should have seen. The
                // conversion may succeed and still give a null message, in which case no
                // notification is expected.
                const bool converted = succeeds([&] { message = alm::convertBaseMsgIDFromK(id.get()); });
                // Checked in one direction only: notifyUser may fail for its type argument
                // although the ID converts.
                if (sent) require(converted, "notifyUser took a message ID that does not convert");
                if (sent) require(shared.notifications == before + (message ? 1 : 0), "notifyUser sent another count");
                break;
            }
            default: {
                qvArrayPtr list = decode.next();
                // Nothing is compared here; the call may succeed or fail in one of the accepted
                // ways.
                succeeds([&] {
                    pelk::script::call(input.PickValueInArray(kHandlerMethods),
                                       {shared.handlerObject.get(), list.get()});
                });
                break;
            }
        }
    }
    return 0;
}
