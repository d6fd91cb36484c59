#include "cppmicroservices/internal/ManifestReader.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cppmicroservices::zq {
namespace {

// Builds Any values from the parser's events (nlohmann's SAX interface), each value once: a
// finished array or object is moved into its parent. The parser keeps its own nesting on the
// heap, and a nesting deeper than the limit stops it before anything recursive sees the value.
class AnyBuilder {
public:
    // Why the parser stopped, to follow the name of what was parsed.
    std::string failure;
    Any result;

    bool null() { return Add(Any()); }
    bool boolean(bool value) { return Add(Any(value)); }
    bool number_integer(std::int64_t number) {
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return Add(Any(static_cast<int>(number)));
        return Add(Any(static_cast<long long>(number)));
    }
    bool number_unsigned(std::uint64_t number) {
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return Add(Any(static_cast<int>(number)));
        return Add(Any(static_cast<unsigned long long>(number)));
    }
    bool number_float(double number, const std::string&) { return Add(Any(number)); }
    bool string(std::string& text) { return Add(Any(std::move(text))); }
    bool binary(nlohmann::json::binary_t&) {
        failure = "is not valid JSON: binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) { return Open(AnyMap(AnyMap::UNORDERED_MAP_CASEINSENSITIVE_KEYS)); }
    bool key(std::string& name) {
        fFrames.back().key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(std::vector<Any>()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        failure = std::string("is not valid JSON: ") + error.what();
        return false;
    }

private:
    // An open array or object; the pointer reaches into the Any that holds it.
    struct Frame {
        Any value;
        AnyMap* map = nullptr;
        std::vector<Any>* list = nullptr;
        std::string key;
    };

    template <class Container>
    bool Open(Container empty) {
        if (fFrames.size() == kMaxManifestDepth) {
            failure =
                "nests arrays and objects deeper than the limit of " + std::to_string(kMaxManifestDepth) + " levels";
            return false;
        }
        Frame& frame = fFrames.emplace_back();
        frame.value = std::move(empty);
        if constexpr (std::is_same_v<Container, AnyMap>) {
            frame.map = any_cast<AnyMap>(&frame.value);
        } else {
            frame.list = any_cast<std::vector<Any>>(&frame.value);
        }
        return true;
    }
    bool Close() {
        Any finished = std::move(fFrames.back().value);
        fFrames.pop_back();
        return Add(std::move(finished));
    }
    bool Add(Any&& value) {
        if (fFrames.empty()) {
            result = std::move(value);
        } else if (Frame& parent = fFrames.back(); parent.map != nullptr) {
            (*parent.map)[std::move(parent.key)] = std::move(value);
        } else {
            parent.list->push_back(std::move(value));
        }
        return true;
    }

    std::vector<Frame> fFrames;
};

// Parses the text; std::runtime_error naming it by subject and giving the cause.
Any parse(const std::string& text, const std::string& subject) {
    AnyBuilder builder;
    if (!nlohmann::json::sax_parse(text, &builder)) throw std::runtime_error(subject + " " + builder.failure);
    return std::move(builder.result);
}

std::string subjectOf(const std::string& path) { return "Bundle manifest '" + path + "'"; }

[[noreturn]] void throwTooLarge(const std::string& path) {
    throw std::runtime_error(subjectOf(path) + " is larger than the limit of " + std::to_string(kMaxManifestSize) +
                             " bytes");
}

// The file's text, read only as far as the size limit allows. A folder, a device or a pipe is
// refused before it is opened (opening a pipe would wait for a writer).
std::string readFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && status.type() != std::filesystem::file_type::regular)
        throw std::runtime_error(subjectOf(path) + " is not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxManifestSize) throwTooLarge(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(subjectOf(path) + " cannot be read");
    std::string text;
    char buffer[16 * 1024];
    while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        if (text.size() + count > kMaxManifestSize) throwTooLarge(path);
        text.append(buffer, count);
    }
    if (in.bad()) throw std::runtime_error(subjectOf(path) + " cannot be read");
    return text;
}

}  // namespace

AnyMap ReadManifestText(const std::string& text, const std::string& path) {
    Any document = parse(text, subjectOf(path));
    auto* headers = any_cast<AnyMap>(&document);
    if (headers == nullptr) throw std::runtime_error(subjectOf(path) + " is not an object");
    return std::move(*headers);
}

AnyMap ReadManifest(const std::string& path) { return ReadManifestText(readFile(path), path); }

}  // namespace cppmicroservices::zq

namespace cppmicroservices::detail {

Any ParseJSON(const std::string& text) { return zq::parse(text, "JSON text"); }

}  // namespace cppmicroservices::detail
