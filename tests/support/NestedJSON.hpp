#pragma once
// JSON texts nested to a given depth, for the tests of the readers' limits.
#include <cstddef>
#include <string>

namespace testsupport {

// `levels` arrays around the value.
inline std::string nestedArrays(std::size_t levels, const std::string& value = "1") {
    return std::string(levels, '[') + value + std::string(levels, ']');
}

// `levels` objects, each the member "a" of the one around it, around the value.
inline std::string nestedObjects(std::size_t levels, const std::string& value = "1") {
    std::string text;
    text.reserve(levels * 6 + value.size());
    for (std::size_t i = 0; i < levels; ++i) text += "{\"a\":";
    return text + value + std::string(levels, '}');
}

// A manifest whose only other header holds the value.
inline std::string manifestWithHeader(const std::string& name, const std::string& value) {
    return "{\"bundle.symbolic_name\": \"" + name + "\", \"nested\": " + value + "}";
}

// A manifest of one component of the class, whose properties hold the value.
inline std::string manifestWithProperties(const std::string& name, const std::string& implementationClass,
                                          const std::string& value) {
    return "{\"bundle.symbolic_name\": \"" + name + "\", \"scr\": {\"components\": [{\"implementation-class\": \"" +
           implementationClass +
           "\", \"service\": {\"interfaces\": [\"alm::IHandlerService\"]}, \"properties\": {\"nested\": " + value +
           "}}]}}";
}

// A manifest whose component list is the value.
inline std::string manifestWithComponents(const std::string& name, const std::string& value) {
    return "{\"bundle.symbolic_name\": \"" + name + "\", \"scr\": {\"components\": " + value + "}}";
}

}  // namespace testsupport
