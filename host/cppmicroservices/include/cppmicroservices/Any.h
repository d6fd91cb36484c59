#pragma once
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

/// @brief The host's service framework (a stand-in for CppMicroServices with the same names and
/// meanings): bundles, their contexts, services and the values that describe them.
namespace cppmicroservices {

class Any;

/// @brief The framework's helpers for the templates of its headers; not for direct use.
namespace detail {

/// @brief The readable name of a type, for example "std::vector<cppmicroservices::Any>"; the
/// compiler's mangled name when it cannot be demangled.
HOST_EXPORT std::string GetDemangledName(const std::type_info& type);
/// @brief Throws BadAnyCastException naming the cast (funcName) and both types' readable names.
/// @throws BadAnyCastException always.
[[noreturn]] HOST_EXPORT void ThrowBadAnyCastException(const std::string& funcName, const std::type_info& source,
                                                       const std::type_info& target);
/// @brief Writes the text as a JSON string literal: quotes, backslashes and control characters
/// escaped, every other byte (UTF-8 included) kept as it is.
HOST_EXPORT void WriteJSONString(std::ostream& os, const std::string& text);
/// @brief Writes a signed integer in decimal, the same in both forms.
HOST_EXPORT void WriteNumber(std::ostream& os, long long value);
/// @brief Writes an unsigned integer in decimal, the same in both forms.
HOST_EXPORT void WriteNumber(std::ostream& os, unsigned long long value);
/// @brief Writes a floating-point number as the shortest text that reads back as the same double;
/// in JSON (json true) a value that JSON cannot hold (NaN, infinity) is written as null.
HOST_EXPORT void WriteNumber(std::ostream& os, long double value, bool json);

/// @brief How a value is written: its text form, or its JSON form, compact or indented.
struct WriteFormat {
    /// @brief The JSON form when true, else the text form.
    bool json = false;
    /// @brief In the text form, whether an empty Any throws std::logic_error (true) or is written
    /// as nothing (false). The JSON form writes an empty Any as null either way.
    bool strict = true;
    /// @brief In the JSON form, the blanks of indentation a level; 0 writes everything on one line.
    int indent = 0;
    /// @brief The nesting level of the value being written.
    int level = 0;
    /// @brief The same format, one level deeper: for the elements of a container.
    WriteFormat Inner() const {
        WriteFormat inner = *this;
        ++inner.level;
        return inner;
    }
};

/// @brief In the indented JSON form, a line break and the indentation of the format's level;
/// in every other form nothing.
HOST_EXPORT void WriteBreak(std::ostream& os, const WriteFormat& format);
/// @brief Writes an Any's value in place, so that nested values are written in one pass; an empty
/// Any is null in JSON and, in the text form, nothing or std::logic_error as the format is strict.
/// @throws std::logic_error ("empty any") for an empty Any in the strict text form.
HOST_EXPORT void WriteAny(std::ostream& os, const Any& value, const WriteFormat& format);

/// @brief Whether T is a map: it names a key_type and a mapped_type.
template <class T, class = void>
struct IsMap : std::false_type {};
/// @brief A type that names a key_type and a mapped_type is a map.
template <class T>
struct IsMap<T, std::void_t<typename T::key_type, typename T::mapped_type>> : std::true_type {};

/// @brief Whether T is a range: std::begin applies and it names a value_type.
template <class T, class = void>
struct IsRange : std::false_type {};
/// @brief A type that std::begin applies to and that names a value_type is a range.
template <class T>
struct IsRange<T, std::void_t<decltype(std::begin(std::declval<const T&>())), typename T::value_type>>
    : std::true_type {};

/// @brief Whether a T can be written to a std::ostream with operator<<.
template <class T, class = void>
struct IsStreamable : std::false_type {};
/// @brief A type with an operator<< to std::ostream is streamable.
template <class T>
struct IsStreamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

/// @brief Whether two T compare with operator==.
template <class T, class = void>
struct IsEqualityComparable : std::false_type {};
/// @brief A type with an operator== is equality comparable.
template <class T>
struct IsEqualityComparable<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type {};

template <class T>
void WriteValue(std::ostream& os, const T& value, const WriteFormat& format);

/// @brief Writes the elements of a map or a range between the brackets open and close, each
/// through writeOne at the next level: separated by ", " in the text form and "," in JSON.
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

/// @brief Writes a map as "{key : value, ...}" in the text form and as a JSON object in JSON,
/// whose keys are the text forms of the map's keys, each written as a JSON string.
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

/// @brief Writes one value in its text or JSON form: texts (quoted and escaped in JSON), bools as
/// true and false, numbers as WriteNumber, an Any as WriteAny, maps as WriteMap, other ranges as
/// "[a, b]". A type without a form of its own is written as its stream output, or as its type name
/// when it has none, and in JSON as a string of that text.
/// @throws std::logic_error for an empty Any in the strict text form, nested values included.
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

/// @brief A value of any copyable type, as service properties and bundle headers carry them, with
/// its text form (ToString) and its JSON form (ToJSON); any_cast and ref_any_cast take the value out
/// again.
///
/// A default Any is empty. Copies copy the held value; a value is taken out only as the exact type
/// it was stored as (an int is no long). Containers of values (std::vector<Any>, AnyMap, maps and
/// ranges of other types) are written element by element in both forms.
class HOST_EXPORT Any {
public:
    /// @brief An empty Any.
    Any() = default;
    /// @brief Holds a copy of the value.
    template <typename ValueType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<ValueType>, Any>>>
    Any(const ValueType& value) : fContent(new Holder<ValueType>(value)) {}
    /// @brief Takes a temporary value over without copying it (a whole tree of nested values, for
    /// example).
    template <typename ValueType, typename = std::enable_if_t<!std::is_reference_v<ValueType> &&
                                                              !std::is_same_v<std::remove_cv_t<ValueType>, Any>>>
    Any(ValueType&& value) : fContent(new Holder<ValueType>(std::forward<ValueType>(value))) {}
    /// @brief Holds a copy of the other's value; empty when the other is.
    Any(const Any& other) : fContent(other.fContent ? other.fContent->Clone() : nullptr) {}
    /// @brief Takes the other's value over; the other is left empty.
    Any(Any&& other) noexcept = default;
    ~Any() = default;

    /// @brief Holds a copy of the other's value, or nothing when the other is empty.
    Any& operator=(const Any& rhs) {
        Any(rhs).Swap(*this);
        return *this;
    }
    /// @brief Takes the other's value over; the other is left empty.
    Any& operator=(Any&& rhs) noexcept = default;
    /// @brief Holds a copy of the value instead of its own.
    template <typename ValueType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<ValueType>, Any>>>
    Any& operator=(const ValueType& rhs) {
        Any(rhs).Swap(*this);
        return *this;
    }
    /// @brief Takes a temporary value over instead of its own, without copying it.
    template <typename ValueType, typename = std::enable_if_t<!std::is_reference_v<ValueType> &&
                                                              !std::is_same_v<std::remove_cv_t<ValueType>, Any>>>
    Any& operator=(ValueType&& rhs) {
        Any(std::forward<ValueType>(rhs)).Swap(*this);
        return *this;
    }

    /// @brief Exchanges the values of the two; nothing is copied.
    /// @return this Any.
    Any& Swap(Any& rhs) noexcept {
        std::swap(fContent, rhs.fContent);
        return *this;
    }

    /// @brief Whether it holds no value.
    bool Empty() const { return !fContent; }
    /// @brief The type of the held value; typeid(void) when empty.
    const std::type_info& Type() const { return fContent ? fContent->Type() : typeid(void); }

    /// @brief The text form, for example "[1, 2]" or "{a : 1}".
    /// @throws std::logic_error when this or a value nested in it is empty.
    std::string ToString() const;
    /// @brief The text form, nothing written for empty values (nested ones included); never
    /// throws: an empty text when writing fails.
    std::string ToStringNoExcept() const noexcept;
    /// @brief The JSON form; "null" when empty, and null for each empty value nested in it. With
    /// prettyPrint the text is indented by four blanks a level.
    /// @throws whatever the stream output of a held value of another type throws.
    std::string ToJSON(bool prettyPrint = false) const;

    /// @brief Whether it holds a value of the given type that compares equal to the value. Against
    /// another Any: whether both are empty, or both hold values of one type that compare equal; values
    /// of a type without operator== never compare equal.
    template <typename ValueType>
    bool operator==(const ValueType& value) const;
    /// @brief The opposite of operator==.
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

/// @brief Thrown by the throwing casts (any_cast of a value, ref_any_cast) when the Any holds a value
/// of another type, or none.
class HOST_EXPORT BadAnyCastException : public std::bad_cast {
public:
    /// @brief An exception with the message; an empty message stands for a general one.
    BadAnyCastException(std::string message = "") : fMessage(std::move(message)) {}
    /// @brief The message; for an empty one, a general text that names any_cast.
    const char* what() const noexcept override;

private:
    std::string fMessage;
};

/// @brief The value held by the Any, in place; nullptr for a null operand, an empty Any, or a value
/// of a type other than ValueType exactly.
template <typename ValueType>
ValueType* any_cast(Any* operand) {
    if (operand == nullptr || !operand->fContent || operand->Type() != typeid(ValueType)) return nullptr;
    return &static_cast<Any::Holder<ValueType>*>(operand->fContent.get())->held;
}

/// @brief The value held by the Any, in place and read-only; nullptr as the pointer cast above.
template <typename ValueType>
const ValueType* any_cast(const Any* operand) {
    return any_cast<ValueType>(const_cast<Any*>(operand));
}

/// @brief A copy of the held value, whose type must be ValueType without reference and const.
/// @throws BadAnyCastException naming both types when the Any holds another type, or nothing.
template <typename ValueType>
ValueType any_cast(const Any& operand) {
    using Plain = std::remove_cv_t<std::remove_reference_t<ValueType>>;
    const Plain* result = any_cast<Plain>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("any_cast", operand.Type(), typeid(ValueType));
}

/// @brief A copy of the held value (or a reference to it, for a reference ValueType), whose type
/// must be ValueType without reference and const.
/// @throws BadAnyCastException naming both types when the Any holds another type, or nothing.
template <typename ValueType>
ValueType any_cast(Any& operand) {
    using Plain = std::remove_cv_t<std::remove_reference_t<ValueType>>;
    Plain* result = any_cast<Plain>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("any_cast", operand.Type(), typeid(ValueType));
}

/// @brief The held value itself, read-only.
/// @throws BadAnyCastException naming both types when the Any holds another type, or nothing.
template <typename ValueType>
const ValueType& ref_any_cast(const Any& operand) {
    const ValueType* result = any_cast<ValueType>(&operand);
    if (result != nullptr) return *result;
    detail::ThrowBadAnyCastException("ref_any_cast", operand.Type(), typeid(ValueType));
}

/// @brief The held value itself.
/// @throws BadAnyCastException naming both types when the Any holds another type, or nothing.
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

/// @brief Writes the Any's text form, as ToStringNoExcept gives it.
// A template, so that no other value reaches it by converting to Any (which would write that value
// again, without end).
template <typename T, typename = std::enable_if_t<std::is_same_v<T, Any>>>
std::ostream& operator<<(std::ostream& os, const T& any) {
    return os << any.ToStringNoExcept();
}

}  // namespace cppmicroservices
