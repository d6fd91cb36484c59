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

template <class T, class = void>
struct IsStringKeyedMap : std::false_type {};
template <class T>
struct IsStringKeyedMap<T, std::void_t<typename T::key_type, typename T::mapped_type>>
    : std::is_same<typename T::key_type, std::string> {};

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
void WriteValue(std::ostream& os, const T& value, bool json);

template <class Map>
void WriteMap(std::ostream& os, const Map& map, bool json) {
    os << '{';
    bool first = true;
    for (const auto& entry : map) {
        if (!first) os << (json ? "," : ", ");
        first = false;
        if (json) {
            WriteJSONString(os, entry.first);
            os << ':';
        } else {
            os << entry.first << " : ";
        }
        WriteValue(os, entry.second, json);
    }
    os << '}';
}

template <class Range>
void WriteRange(std::ostream& os, const Range& range, bool json) {
    os << '[';
    bool first = true;
    for (const auto& element : range) {
        if (!first) os << (json ? "," : ", ");
        first = false;
        WriteValue(os, element, json);
    }
    os << ']';
}

// Writes one value in its text or JSON form. Types without a form of their own are written as
// their stream output, or their type name, and as a JSON string of that text.
template <class T>
void WriteValue(std::ostream& os, const T& value, bool json) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (json) {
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
        WriteNumber(os, static_cast<long double>(value), json);
    } else if constexpr (std::is_same_v<T, Any>) {
        os << (json ? value.ToJSON() : value.ToString());
    } else if constexpr (IsStringKeyedMap<T>::value) {
        WriteMap(os, value, json);
    } else if constexpr (IsRange<T>::value) {
        WriteRange(os, value, json);
    } else {
        std::ostringstream text;
        if constexpr (IsStreamable<T>::value) {
            text << value;
        } else {
            text << GetDemangledName(typeid(T));
        }
        if (json) {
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

    Any& Swap(Any& rhs) noexcept {
        std::swap(fContent, rhs.fContent);
        return *this;
    }

    bool Empty() const { return !fContent; }
    // typeid(void) when empty.
    const std::type_info& Type() const { return fContent ? fContent->Type() : typeid(void); }

    // The text form; std::logic_error when empty.
    std::string ToString() const;
    std::string ToStringNoExcept() const;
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
        virtual void Write(std::ostream& os, bool json) const = 0;
        virtual bool Equals(const Any& other) const = 0;
    };

    template <typename ValueType>
    struct Holder : Placeholder {
        explicit Holder(const ValueType& value) : held(value) {}
        const std::type_info& Type() const override { return typeid(ValueType); }
        std::unique_ptr<Placeholder> Clone() const override { return std::make_unique<Holder>(held); }
        void Write(std::ostream& os, bool json) const override { detail::WriteValue(os, held, json); }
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

HOST_EXPORT std::ostream& operator<<(std::ostream& os, const Any& any);

}  // namespace cppmicroservices
