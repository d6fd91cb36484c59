// The metadata record under a sequence of setter calls, queries, copies and moves decoded from the
// input, checked against a model of the record kept by the byte rules of its keys: every call
// succeeds or raises exactly the message the rules give, and leaves exactly the state they give.
// The extension normal form is checked on every text the input holds.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "alm_utils/Extension.hpp"
#include "foundation/Exception.hpp"
#include "framework/HandlerServiceMetaData.hpp"
#include "fuzz/Check.hpp"

namespace {

using alm::HandlerServiceMetaData;
using fuzzcheck::require;
using Strings = std::vector<std::string>;

// Bounds the work per input; a run ends earlier when the bytes are used up.
constexpr std::size_t kMaxCalls = 64;
constexpr std::size_t kMaxListLength = 8;
// Counted in bytes, like the minimum lengths in the rules below.
constexpr std::size_t kMaxTextLength = 24;

// The length is checked first, then each byte must be alphanumeric or listed in extra. The cast to
// unsigned char is needed because isalnum is undefined for negative values, which a plain char
// above 127 can have.
bool onlyBytes(const std::string& text, std::size_t minimumLength, const std::string& extra) {
    if (text.size() < minimumLength) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && extra.find(c) == std::string::npos) return false;
    return true;
}
// At least three bytes, with underscore and colon allowed: "my:Service" passes, "ab" does not.
bool validId(const std::string& text) { return onlyBytes(text, 3, "_:"); }
// As for an ID but without the colon.
bool validType(const std::string& text) { return onlyBytes(text, 3, "_"); }
// One byte is enough and no punctuation is allowed, so ".txt" is not valid here even though its
// normal form "txt" is.
bool validExtension(const std::string& text) { return onlyBytes(text, 1, ""); }

// The classic locale's lower case: only A to Z change.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
// Drops at most one leading dot before lowering: ".TXT" gives "txt", while "..a" gives ".a".
std::string generic(const std::string& text) { return lower(!text.empty() && text[0] == '.' ? text.substr(1) : text); }

// A failure as the rules give it: the key and, when it has one, the text argument.
struct Failure {
    std::string key;
    // Empty for messages without an argument, such as those for duplicate entries.
    std::optional<std::string> argument;
    bool operator==(const Failure& other) const { return key == other.key && argument == other.argument; }
};

// Runs the call and turns a catalog message into a comparable value; no value means the call
// returned. Any other exception type passes through and ends the run as a crash, so the setters
// and queries may raise nothing else.
template <class Call>
std::optional<Failure> failureOf(Call&& call) {
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        const auto& message = e.GetBaseMsgIDObj();
        require(message.getCatalog() == "alm:handler_services", "a message of another catalog");
        require(message.getArgs().size() <= 1, "a message with more than one argument");
        Failure failure{message.getKey(), std::nullopt};
        if (!message.getArgs().empty()) {
            // get_if returns null when the argument holds another alternative, which the next
            // check reports before the pointer is used.
            const auto* text = std::get_if<std::string>(&message.getArgs()[0]);
            require(text != nullptr, "a message argument that is not UTF-8 text");
            failure.argument = *text;
        }
        return failure;
    }
    return std::nullopt;
}

// The record as the rules say it must be.
struct Model {
    std::string id;
    // A set gives both properties the record's lists must have, sorted order and no duplicates.
    std::array<std::set<std::string>, 4> lists;  // file, element, extension, task
    bool elementResolution = false;

    // Replaces one list; the failure the setter must raise, if any.
    std::optional<Failure> assign(std::size_t which, const Strings& entries) {
        // Index 2 has its own validator, normal form and message keys; the other three lists share
        // the type rules.
        const bool extensions = which == 2;
        auto& set = lists[which];
        // The old entries go before the new ones are checked, so a failure does not restore them.
        // Assigning {"abc", "x!"} leaves {"abc"} and reports "x!", and the record must end in the
        // same state.
        set.clear();
        for (const auto& entry : entries) {
            if (!(extensions ? validExtension(entry) : validType(entry)))
                return Failure{extensions ? "InvalidExtension" : "InvalidTypeName", entry};
            // The normal form is stored, while the failure above reports the entry as it was
            // given.
            set.insert(extensions ? generic(entry) : lower(entry));
        }
        // Duplicates are found after normalising: {"Txt", "txt"} leaves one element for two
        // entries. The merged set stays in place although the assignment fails.
        if (set.size() != entries.size())
            return Failure{extensions ? "NonUniqueListOfExtensions" : "NonUniqueListOfTypes", std::nullopt};
        return std::nullopt;
    }
};

// Indexed like the model's lists, to name the one that differs.
const char* const kListNames[] = {"file types", "element types", "extensions", "task types"};

// Maps the model's list index to the matching getter; the default branch stands for index 3, so
// callers must stay within 0 to 3.
Strings listOf(const HandlerServiceMetaData& record, std::size_t which) {
    switch (which) {
        case 0:
            return record.getFileTypes();
        case 1:
            return record.getElementTypes();
        case 2:
            return record.getExtensions();
        default:
            return record.getTaskTypes();
    }
}

// Uses the same index mapping as listOf; the two must change together.
void setList(HandlerServiceMetaData& record, std::size_t which, const Strings& entries) {
    switch (which) {
        case 0:
            return record.setFileTypes(entries);
        case 1:
            return record.setElementTypes(entries);
        case 2:
            return record.setExtensions(entries);
        default:
            return record.setTaskTypes(entries);
    }
}

void requireSame(const HandlerServiceMetaData& record, const Model& model) {
    require(record.getID() == model.id, "the ID differs from the model");
    for (std::size_t which = 0; which < 4; ++which) {
        // Iterating the set gives ascending order, so this comparison checks the order of the
        // record's list as well as its content.
        const Strings expected(model.lists[which].begin(), model.lists[which].end());
        require(listOf(record, which) == expected, kListNames[which]);
    }
    require(record.getElementResolution() == model.elementResolution, "the flag differs from the model");
}

std::string textFrom(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(kMaxTextLength);
    // Every text also checks the validators and the extension normal form.
    require(HandlerServiceMetaData::isValidID(text) == validId(text), "isValidID");
    require(HandlerServiceMetaData::isValidType(text) == validType(text), "isValidType");
    require(HandlerServiceMetaData::isValidExtension(text) == validExtension(text), "isValidExtension");
    const std::string normal = alm::utils::makeGenericExtension(text);
    require(normal == generic(text), "makeGenericExtension");
    // Written as an implication: it demands something only of valid extensions, since an invalid
    // text may have an invalid normal form.
    require(!validExtension(text) || validExtension(normal), "a valid extension's normal form is invalid");
    return text;
}

Strings listFrom(FuzzedDataProvider& input) {
    // Creates the chosen number of empty strings, from 0 to 8, which the loop then fills.
    Strings list(input.ConsumeIntegralInRange<std::size_t>(0, kMaxListLength));
    for (auto& entry : list) entry = textFrom(input);
    return list;
}

// A query and its throwing form agree with the model.
void query(const HandlerServiceMetaData& record, const Model& model, std::size_t which, const std::string& text) {
    bool expected = false;
    std::optional<Failure> failure;
    switch (which) {
        case 0:
            expected = model.lists[0].count(lower(text)) != 0;
            require(record.isFileType(text) == expected, "isFileType");
            failure = failureOf([&] { record.throwIfNotFileType(text); });
            break;
        case 1:
            expected = model.lists[1].count(lower(text)) != 0;
            require(record.isElementType(text) == expected, "isElementType");
            failure = failureOf([&] { record.throwIfNotElementType(text); });
            break;
        case 2:
            // Looked up by normal form, so ".TXT" finds a stored "txt" even though the setter
            // would refuse ".TXT".
            expected = model.lists[2].count(generic(text)) != 0;
            require(record.isExtension(text) == expected, "isExtension");
            failure = failureOf([&] { record.throwIfNotExtension(text); });
            break;
        case 3:
            expected = model.lists[3].count(lower(text)) != 0;
            require(record.isTaskType(text) == expected, "isTaskType");
            failure = failureOf([&] { record.throwIfNotTaskType(text); });
            break;
        default:
            // Artifact types are file types and element types together; extensions and task types
            // do not count.
            expected = model.lists[0].count(lower(text)) != 0 || model.lists[1].count(lower(text)) != 0;
            require(record.isAnyArtifactType(text) == expected, "isAnyArtifactType");
            failure = failureOf([&] { record.throwIfNotAnyArtifactType(text); });
            break;
    }
    // The message carries the text as it was asked for, not its lower-case form.
    const Failure unsupported{which == 2 ? "UnsupportedExtension" : "UnsupportedType", text};
    // A known text must raise nothing, and an unknown one must raise exactly this message.
    require(expected ? !failure : failure == unsupported, "a throwIfNot query raised the wrong message");
}

// The value constructor: its setters in order, the first failure leaving it.
void construct(FuzzedDataProvider& input) {
    // All arguments are decoded before the constructor runs, so the bytes consumed do not depend
    // on whether it fails.
    const std::string id = textFrom(input);
    std::array<Strings, 4> lists;
    for (auto& list : lists) list = listFrom(input);
    const bool flag = input.ConsumeBool();
    Model model;
    std::optional<Failure> expected;
    if (!validId(id)) expected = Failure{"InvalidServiceID", id};
    model.id = id;
    // Stops at the first failure, which fixes the expected order: ID, file types, element types,
    // extensions, task types.
    for (std::size_t which = 0; which < 4 && !expected; ++which) expected = model.assign(which, lists[which]);
    model.elementResolution = flag;
    // Stays empty when the constructor throws, so the state is compared only for a record that was
    // really built.
    std::optional<HandlerServiceMetaData> record;
    const auto failure = failureOf([&] { record.emplace(id, lists[0], lists[1], lists[2], lists[3], flag); });
    require(failure == expected, "the value constructor raised the wrong message");
    if (record) requireSame(*record, model);
}

}  // namespace

// Keeps one record and one model side by side and applies each decoded call to both. Both start
// empty, and they must agree again after every step, so a difference is caught at the call that
// caused it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    HandlerServiceMetaData record;
    Model model;
    for (std::size_t call = 0; call < kMaxCalls && input.remaining_bytes() > 0; ++call) {
        switch (input.ConsumeIntegralInRange<int>(0, 8)) {
            case 0: {
                const std::string id = textFrom(input);
                const auto failure = failureOf([&] { record.setID(id); });
                if (validId(id)) {
                    require(!failure, "setID refused a valid ID");
                    model.id = id;
                } else {
                    // The model keeps its old ID here, so the comparison after the switch also
                    // proves that a refused ID changes nothing.
                    require(failure == Failure{"InvalidServiceID", id}, "setID raised the wrong message");
                }
                break;
            }
            case 1: {
                const std::size_t which = input.ConsumeIntegralInRange<std::size_t>(0, 3);
                const Strings entries = listFrom(input);
                const auto failure = failureOf([&] { setList(record, which, entries); });
                // The model's assignment must run even when the setter failed, because it also
                // reproduces the partly filled list.
                require(failure == model.assign(which, entries), "a list setter raised the wrong message");
                break;
            }
            case 2:
                model.elementResolution = input.ConsumeBool();
                record.setElementResolution(model.elementResolution);
                break;
            case 3:
                query(record, model, input.ConsumeIntegralInRange<std::size_t>(0, 4), textFrom(input));
                break;
            case 4: {
                HandlerServiceMetaData copy(record);
                requireSame(copy, model);
                // A second record that starts empty, so copy assignment is tested apart from copy
                // construction.
                HandlerServiceMetaData assigned;
                assigned = copy;
                requireSame(assigned, model);
                break;
            }
            case 5: {
                HandlerServiceMetaData moved(std::move(record));
                requireSame(moved, model);
                // A moved-from record has an empty ID and empty lists but keeps its flag; the
                // rules cover this state, so it is compared like any other.
                requireSame(record, Model{{}, {}, model.elementResolution});
                // Gives the content back, without which the comparison after the switch would fail
                // against the unchanged model.
                record = std::move(moved);
                requireSame(moved, Model{{}, {}, model.elementResolution});
                break;
            }
            case 6:
                construct(input);
                break;
            case 7: {
                // Assigning a record to itself keeps it.
                HandlerServiceMetaData& self = record;
                record = self;
                break;
            }
            default:
                // The text is dropped; decoding it is enough to run the validator and normal form
                // checks.
                textFrom(input);
                break;
        }
        // Runs after refused calls too, so the state left by a failure is checked as strictly as
        // that of a success.
        requireSame(record, model);
    }
    return 0;
}
