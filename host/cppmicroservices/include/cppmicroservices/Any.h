#pragma once
// A value of any copyable type, as service properties and bundle headers carry them, with its
// text form (ToString) and its JSON form (ToJSON), and the casts that take the value out again.
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/Export.hpp"

namespace cppmicroservices {

class Any;

namespace detail {

// The readable name of a type, for example "std::vector<cppmicroservices::Any>".
HOST_EXPORT std::string GetDemangledName(const std::type_info& type);
// Raises BadAnyCastException naming the cast and both types.
[[noreturn]] HOST_EXPORT void ThrowBadAnyCastException(const std::string& funcName, const std::type_info& source,
                                                       const std::type_info& target);
// A JSON string literal: quotes, backslashes and control characters escaped, UTF-8 kept.
HOST_EXPORT void WriteJSONString(std::ostream& os, const std::string& text);
// Numbers in both forms; a float that JSON cannot hold (NaN, infinity) is written as null in JSON.
HOST_EXPORT void WriteNumber(std::ostream& os, long long value);
HOST_EXPORT void WriteNumber(std::ostream& os, unsigned long long value);
HOST_EXPORT void WriteNumber(std::ostream& os, long double value, bool json);

// How a value is written: its text form, or its JSON form, compact or indented by a number of
// blanks a level. The text form of an empty Any raises std::logic_error when strict, else is empty.
struct WriteFormat {
    bool json = false;
    bool strict = true;
    int indent = 0;
    int level = 0;
    WriteFormat Inner() const {
        WriteFormat inner = *this;
        ++inner.level;
        return inner;
    }
};

// In the indented JSON form, a line break and the indentation of the format's level; else nothing.
HOST_EXPORT void WriteBreak(std::ostream& os, const WriteFormat& format);
// Writes an Any in place, so that nested values are written in one pass.
HOST_EXPORT void WriteAny(std::ostream& os, const Any& value, const WriteFormat& format);

template <class T, class = void>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<T, std::void_t<typename T::key_type, typename T::mapped_type>> : std::true_type {};

template <class T, class = void>
struct IsRange : std::false_type {};
template <class T>
struct IsRange<T, std::void_t<decltype(std::begin(std::declval<const T&>())), typename T::value_type>>
    : std::true_type {};

template <class T, class = void>
struct IsStreamable : std::false_type {};
template <class T>
struct IsStreamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

template <class T, class = void>
struct IsEqualityComparable : std::false_type {};
template <class T>
struct IsEqualityComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type {};

template <class T>
void WriteValue(std::ostream& os, const T& value, const WriteFormat& format);

// Writes the elements of a map or a range between its brackets, each through writeOne.
template <class Container, class WriteOne>
void WriteContainer(std::ostream& os, const Container& container, const WriteFormat& format, char open, char close,
                    WriteOne writeOne) {
    os << open;
    const WriteFormat inner = format.Inner();
    bool first = true;
    for (const auto& element : container) {
        if (!first) os << (format.json ? "," : ", ");
        if (format.json) WriteBreak(os, inner);
        first = false;
        writeOne(element, inner);
    }
    if (!first && format.json) WriteBreak(os, format);
    os << close;
}

// Maps are written with their keys in text form; JSON keys are always strings.
template <class Map>
void WriteMap(std::ostream& os, const Map& map, const WriteFormat& format) {
    WriteContainer(os, map, format, '{', '}', [&os](const auto& entry, const WriteFormat& inner) {
        using Key = std::decay_t<decltype(entry.first)>;
        if (!inner.json) {
            WriteValue(os, entry.first, inner);
            os << " : ";
        } else {
            if constexpr (std::is_same_v<Key, std::string>) {
                WriteJSONString(os, entry.first);
            } else {
                std::ostringstream key;
                WriteValue(key, entry.first, WriteFormat{});
                WriteJSONString(os, key.str());
            }
            os << (inner.indent > 0 ? ": " : ":");
        }
        WriteValue(os, entry.second, inner);
    });
}

// Writes one value in its text or JSON form. Types without a form of their own are written as
// their stream output, or their type name, and as a JSON string of that text.
template <class T>
void WriteValue(std::ostream& os, const T& value, const WriteFormat& format) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (format.json) {
            WriteJSONString(os, value);
        } else {
            os << value;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        os << (value ? "true" : "false");
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        WriteNumber(os, static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        WriteNumber(os, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        WriteNumber(os, static_cast<long double>(value), format.json);
    } else if constexpr (std::is_same_v<T, Any>) {
        WriteAny(os, value, format);
    } else if constexpr (IsMap<T>::value) {
        WriteMap(os, value, format);
    } else if constexpr (IsRange<T>::value) {
        WriteContainer(os, value, format, '[', ']',
                       [&os](const auto& element, const WriteFormat& inner) { WriteValue(os, element, inner); });
    } else {
        std::ostringstream text;
        if constexpr (IsStreamable<T>::value) {
            text << value;
        } else {
            text << GetDemangledName(typeid(T));
        }
        if (format.json) {
            WriteJSONString(os, text.str());
        } else {
            os << text.str();
        }
    }
}

}  // namespace detail

class HOST_EXPORT Any {
public:
    Any() = default;
    template <typename ValueType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<ValueType>, Any>>>
    Any(const ValueType& value) : fContent(new Holder<ValueType>(value)) {}
    // Takes a temporary value over without copying it (a whole tree of nested values, for example).
    template <typename ValueType, typename = std::enable_if_t<!std::is_reference_v<ValueType> &&
                                                              !std::is_same_v<std::remove_cv_t<ValueType>, Any>>>
    Any(ValueType&& value) : fContent(new Holder<ValueType>(std::forward<ValueType>(value))) {}
    Any(const Any& other) : fContent(other.fContent ? other.fContent->Clone() : nullptr) {}
    Any(Any&& other) noexcept = default;
    ~Any() = default;

    Any& operator=(const Any& rhs) {
        Any(rhs).Swap(*this);
        return *this;
    }
    Any& operator=(Any&& rhs) noexcept = default;
    template <typename ValueType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<ValueType>, Any>>>
    Any& operator=(const ValueType& rhs) {
        Any(rhs).Swap(*this);
        return *this;
    }
    template <typename ValueType, typename = std::enable_if_t<!std::is_reference_v<ValueType> &&
                                                              !std::is_same_v<std::remove_cv_t<ValueType>, Any>>>
    Any& operator=(ValueType&& rhs) {
        Any(std::forward<ValueType>(rhs)).Swap(*this);
        return *this;
    }

    Any& Swap(Any& rhs) noexcept {
        std::swap(fContent, rhs.fContent);
        return *this;
    }

    bool Empty() const { return !fContent; }
    // typeid(void) when empty.
    const std::type_info& Type() const { return fContent ? fContent->Type() : typeid(void); }

    // The text form; std::logic_error when this or a value nested in it is empty.
    std::string ToString() const;
    // The text form, empty for empty values; never throws (an empty text when writing fails).
    std::string ToStringNoExcept() const noexcept;
    // The JSON form; "null" when empty. With prettyPrint the text is indented by four blanks a level.
    std::string ToJSON(bool prettyPrint = false) const;

    // True when this holds a value of the same type that compares equal (an Any: the same type and
    // an equal value, or both empty).
    template <typename ValueType>
    bool operator==(const ValueType& value) const;
    template <typename ValueType>
    bool operator!=(const ValueType& value) const {
        return !operator==(value);
    }

private:
    struct Placeholder {
        virtual ~Placeholder() = default;
        virtual const std::type_info& Type() const = 0;
        virtual std::unique_ptr<Placeholder> Clone() const = 0;
        virtual void Write(std::ostream& os, const detail::WriteFormat& format) const = 0;
        virtual bool Equals(const Any& other) const = 0;
    };

    template <typename ValueType>
    struct Holder : Placeholder {
        explicit Holder(const ValueType& value) : held(value) {}
        explicit Holder(ValueType&& value) : held(std::move(value)) {}
        const std::type_info& Type() const override { return typeid(ValueType); }
        std::unique_ptr<Placeholder> Clone() const override { return std::make_unique<Holder>(held); }
        void Write(std::ostream& os, const detail::WriteFormat& format) const override {
            detail::WriteValue(os, held, format);
        }
        bool Equals(const Any& other) const override {
            if constexpr (detail::IsEqualityComparable<ValueType>::value) {
                return other == held;
            } else {
                return false;
            }
        }
        ValueType held;
    };

    template <typename ValueType>
    friend ValueType* any_cast(Any* operand);
    friend void detail::WriteAny(std::ostream& os, const Any& value, const detail::WriteFormat& format);

    std::unique_ptr<Placeholder> fContent;
};

// Raised by the throwing casts when the Any holds another type (or nothing).
class HOST_EXPORT BadAnyCastException : public std::bad_cast {
public:
    BadAnyCastException(std::string message = "") : fMessage(std::move(message)) {}
    const char* what() const noexcept override;

private:
    std::string fMessage;
};

// Pointer casts: nullptr when the types differ.
template <typename ValueType>
ValueType* any_cast(Any* operand) {
    if (operand == nullptr || !operand->fContent || operand->Type() != typeid(ValueType)) return nullptr;
    return &static_cast<Any::Holder<ValueType>*>(operand->fContent.get())->held;
}

template <typename ValueType>
const ValueType* any_cast(const Any* operand) {
    return any_cast<ValueType>(const_cast<Any*>(operand));
}

// Value casts: a copy of the held value, BadAnyCastException when the types differ.
template <typename ValueType>
ValueType any_cast(const Any& operand) {
    using Plain = std::remove_cv_t<std::remove_reference_t<ValueType>>;
    const Plain* result = any_cast<Plain>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("any_cast", operand.Type(), typeid(ValueType));
}

template <typename ValueType>
ValueType any_cast(Any& operand) {
    using Plain = std::remove_cv_t<std::remove_reference_t<ValueType>>;
    Plain* result = any_cast<Plain>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("any_cast", operand.Type(), typeid(ValueType));
}

// Reference casts: the held value itself, BadAnyCastException when the types differ.
template <typename ValueType>
const ValueType& ref_any_cast(const Any& operand) {
    const ValueType* result = any_cast<ValueType>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("ref_any_cast", operand.Type(), typeid(ValueType));
}

template <typename ValueType>
ValueType& ref_any_cast(Any& operand) {
    ValueType* result = any_cast<ValueType>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("ref_any_cast", operand.Type(), typeid(ValueType));
}

template <typename ValueType>
bool Any::operator==(const ValueType& value) const {
    if constexpr (std::is_same_v<ValueType, Any>) {
        if (Empty() || value.Empty()) return Empty() && value.Empty();
        return value.fContent->Equals(*this);
    } else {
        const ValueType* held = any_cast<ValueType>(this);
        return held != nullptr && *held == value;
    }
}

// The text form, as ToStringNoExcept gives it. A template, so that no other value reaches it by
// converting to Any (which would write that value again, without end).
template <typename T, typename = std::enable_if_t<std::is_same_v<T, Any>>>
std::ostream& operator<<(std::ostream& os, const T& any) {
    return os << any.ToStringNoExcept();
}

}  // namespace cppmicroservices
