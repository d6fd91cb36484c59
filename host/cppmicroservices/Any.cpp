/*
 * Turns the contents of an Any into plain text or JSON and words the errors of failed casts. The
 * public conversions each set up a WriteFormat and pass it to WriteAny, which lets the held
 * content write itself or settles what an empty Any gives. The remaining writers are helpers for
 * strings, numbers and line breaks in that output.
 */
#include "cppmicroservices/Any.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace cppmicroservices {
namespace detail {

// __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling fails,
// the raw type name is used.
std::string GetDemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ThrowBadAnyCastException(const std::string& funcName, const std::type_info& source, const std::type_info& target) {
    throw BadAnyCastException("cppmicroservices::BadAnyCastException: " + funcName +
                              ": Failed to convert from cppmicroservices::Any type " + GetDemangledName(source) +
                              " to target type " + GetDemangledName(target));
}

void WriteJSONString(std::ostream& os, const std::string& text) {
    os << '"';
    for (char c : text) {
        switch (c) {
            case '"':
                os << "\\\"";
                break;
            case '\\':
                os << "\\\\";
                break;
            case '\b':
                os << "\\b";
                break;
            case '\f':
                os << "\\f";
                break;
            case '\n':
                os << "\\n";
                break;
            case '\r':
                os << "\\r";
                break;
            case '\t':
                os << "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    os << escaped;
                } else {
                    os << c;
                }
        }
    }
    os << '"';
}

void WriteNumber(std::ostream& os, long long value) { os << value; }

void WriteNumber(std::ostream& os, unsigned long long value) { os << value; }

void WriteNumber(std::ostream& os, long double value, bool json) {
    // JSON has no notation for NaN or infinity.
    if (json && !std::isfinite(value)) {
        os << "null";
        return;
    }
    // The shortest text that reads back as the same double.
    char text[64];
    // Narrowing to double drops any extra long double precision. A value widened from the float
    // 0.1f shows its real double value, 0.10000000149011612.
    auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    os << std::string(text, end);
}

// An indent of 0 writes nothing, which keeps the output on one line. Indent 4 at level 2 gives a
// line break and 8 spaces.
void WriteBreak(std::ostream& os, const WriteFormat& format) {
    if (format.indent <= 0) return;
    os << '\n';
    for (int i = 0; i < format.indent * format.level; ++i) os << ' ';
}

// JSON is tested before strict, so an empty Any becomes null there and does not throw. In plain
// text it throws when strict is set and writes nothing otherwise.
void WriteAny(std::ostream& os, const Any& value, const WriteFormat& format) {
    if (value.fContent) {
        value.fContent->Write(os, format);
    } else if (format.json) {
        os << "null";
    } else if (format.strict) {
        throw std::logic_error("empty any");
    }
}

}  // namespace detail

const char* BadAnyCastException::what() const noexcept {
    return fMessage.empty()
               ? "cppmicroservices::BadAnyCastException: failed conversion using cppmicroservices::any_cast"
               : fMessage.c_str();
}

std::string Any::ToString() const {
    std::ostringstream text;
    detail::WriteAny(text, *this, detail::WriteFormat{});
    return text.str();
}

// Any exception, including one from the held content's own writer, gives an empty string, and text
// written up to then is dropped. The caller cannot tell this from an empty Any, which also gives
// an empty string because strict is off.
std::string Any::ToStringNoExcept() const noexcept {
    try {
        std::ostringstream text;
        detail::WriteFormat format;
        format.strict = false;
        detail::WriteAny(text, *this, format);
        return text.str();
    } catch (...) {
        return {};
    }
}

std::string Any::ToJSON(bool prettyPrint) const {
    std::ostringstream text;
    detail::WriteFormat format;
    format.json = true;
    format.indent = prettyPrint ? 4 : 0;
    detail::WriteAny(text, *this, format);
    return text.str();
}

}  // namespace cppmicroservices
