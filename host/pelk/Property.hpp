#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Export.hpp"
#include "pelk/Method.hpp"

namespace pelk {

class COSInterface;

/// @brief The host's enumeration of values.
template <class T>
class Enumeration {
public:
    Enumeration() = default;
    /// @brief An enumeration of the items, in order.
    explicit Enumeration(std::vector<T> items) : fItems(std::move(items)) {}
    /// @brief Whether nextElement has an item left.
    bool hasMoreElements() const { return fNext < fItems.size(); }
    /// @brief The next item.
    /// @throws std::out_of_range when none is left.
    T nextElement() { return fItems.at(fNext++); }

private:
    std::vector<T> fItems;
    std::size_t fNext = 0;
};

}  // namespace pelk

namespace pelk::factory::impl {

/// @brief The access bits of a property's flag word.
namespace propertyFlags {
inline constexpr std::uint32_t kGetAccess5 = 0x100000;   ///< get access code 5
inline constexpr std::uint32_t kGetAccess1 = 0x200000;   ///< get access code 1
inline constexpr std::uint32_t kGetAccess2 = 0x400000;   ///< get access code 2
inline constexpr std::uint32_t kSetAccess5 = 0x800000;   ///< set access code 5
inline constexpr std::uint32_t kSetAccess1 = 0x1000000;  ///< set access code 1
inline constexpr std::uint32_t kSetAccess2 = 0x2000000;  ///< set access code 2
}  // namespace propertyFlags

/// @brief Reads a property of a script object.
class HOST_EXPORT PropertyGetter {
public:
    /// @brief Destroyed by its property.
    virtual ~PropertyGetter();
    /// @brief The property's host value for the script object (for "logical" the value itself as a
    /// word).
    virtual Word getValue(const COSInterface& object) const = 0;
    /// @brief The class of the values: a type or class name ("char", "cell", "logical", "alm.Graph"
    /// ...).
    virtual const std::string& getValueClassName() const = 0;
    /// @brief The script objects inside the property's value.
    virtual Enumeration<COSInterface*> getObjects(const COSInterface& object) const = 0;
};

/// @brief Writes a property of a script object.
class HOST_EXPORT PropertySetter {
public:
    /// @brief Destroyed by its property.
    virtual ~PropertySetter();
    /// @brief Sets the property of the script object's native object to a host value (for "logical"
    /// the value itself as a word).
    virtual void setValue(const COSInterface& object, Word value) const = 0;
};

/// @brief A getter over a native accessor: Function is a const member function or a free function
/// taking a pointer to the const object.
///
/// The value operation finds the object, calls the accessor and converts its result; the objects
/// operation does the same and drops the result.
template <class Function>
class AccessorGetter : public PropertyGetter {
public:
    /// @brief Finds the native object, calls the accessor and converts its result to a host value.
    using ValueOperation = Word (*)(const COSInterface& object, Function accessor);
    /// @brief Finds the native object and calls the accessor, dropping the result.
    using ObjectsOperation = void (*)(const COSInterface& object, Function accessor);

    /// @brief A getter over an accessor, its two operations and the class name of its values.
    AccessorGetter(Function accessor, ValueOperation value, ObjectsOperation objects, std::string valueClassName)
        : fAccessor(accessor), fValue(value), fObjects(objects), fValueClassName(std::move(valueClassName)) {}

    /// @brief The value operation's answer for the object.
    Word getValue(const COSInterface& object) const override { return fValue(object, fAccessor); }
    /// @brief The class name given to the constructor.
    const std::string& getValueClassName() const override { return fValueClassName; }
    /// @brief Runs the objects operation and answers no objects.
    Enumeration<COSInterface*> getObjects(const COSInterface& object) const override {
        fObjects(object, fAccessor);
        return {};
    }

private:
    Function fAccessor;
    ValueOperation fValue;
    ObjectsOperation fObjects;
    std::string fValueClassName;
};

/// @brief A getter over a const member function.
template <class Class, class Result>
using ClassGetter = AccessorGetter<Result (Class::*)() const>;
/// @brief A getter over a free function taking a pointer to the const object.
template <class Class, class Result>
using AdaptedClassGetter = AccessorGetter<Result (*)(const Class*)>;

/// @brief A setter over a member function taking the new value by const reference.
template <class Class, class Value>
class ClassSetter : public PropertySetter {
public:
    /// @brief The member function that sets the value.
    using Function = void (Class::*)(const Value&);
    /// @brief Finds the native object, converts the host value and calls the setter.
    using SetOperation = void (*)(const COSInterface& object, Word value, Function setter);

    /// @brief A setter over a member function and its set operation.
    ClassSetter(Function setter, SetOperation set) : fSetter(setter), fSet(set) {}
    /// @brief Runs the set operation for the object and the value.
    void setValue(const COSInterface& object, Word value) const override { fSet(object, value, fSetter); }

private:
    Function fSetter;
    SetOperation fSet;
};

/// @brief A property object of the class-binding kit: name, description, flag word (get and set
/// access codes), a getter object and a setter object (none: read-only).
///
/// The getter and setter templates hold a native accessor and the value operation that converts
/// between it and host values.
class HOST_EXPORT PropertyImplBase {
public:
    /// @brief Takes the getter and the setter (null: read-only) over.
    PropertyImplBase(const char* name, const char* description, std::uint32_t flags, PropertyGetter* getter,
                     PropertySetter* setter);
    /// @brief Destroys the getter and the setter.
    virtual ~PropertyImplBase();
    PropertyImplBase(const PropertyImplBase&) = delete;
    PropertyImplBase& operator=(const PropertyImplBase&) = delete;

    /// @brief The property's name.
    const std::string& getName() const { return fName; }
    /// @brief The description shown to users.
    const std::string& getDescription() const { return fDescription; }
    /// @brief The flag word as given.
    std::uint32_t getFlags() const { return fFlags; }
    /// @brief The get access code of the flags: 1, 2, 5, or 0 when none is set.
    int getGetAccess() const;
    /// @brief The set access code of the flags: 1, 2, 5, or 0 when none is set.
    int getSetAccess() const;
    /// @brief The getter.
    const PropertyGetter* getGetter() const { return fGetter.get(); }
    /// @brief The setter; null for a read-only property.
    const PropertySetter* getSetter() const { return fSetter.get(); }

private:
    std::string fName;
    std::string fDescription;
    std::uint32_t fFlags;
    std::unique_ptr<PropertyGetter> fGetter;
    std::unique_ptr<PropertySetter> fSetter;
};

/// @brief The kit's property object.
class HOST_EXPORT PropertyImpl : public PropertyImplBase {
public:
    using PropertyImplBase::PropertyImplBase;
    /// @brief As ~PropertyImplBase.
    ~PropertyImpl() override;
};

}  // namespace pelk::factory::impl
