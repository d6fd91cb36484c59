#pragma once
// Property objects of the class-binding kit: name, description, flag word (get and set access
// codes), a getter object and a setter object (none: read-only). The getter and setter templates
// hold a native accessor and the value operation that converts between it and host values.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Export.hpp"
#include "pelk/Method.hpp"

namespace pelk {

class COSInterface;

// The host's enumeration of values.
template <class T>
class Enumeration {
public:
    Enumeration() = default;
    explicit Enumeration(std::vector<T> items) : fItems(std::move(items)) {}
    bool hasMoreElements() const { return fNext < fItems.size(); }
    T nextElement() { return fItems.at(fNext++); }

private:
    std::vector<T> fItems;
    std::size_t fNext = 0;
};

}  // namespace pelk

namespace pelk::factory::impl {

namespace propertyFlags {
inline constexpr std::uint32_t kGetAccess5 = 0x100000;
inline constexpr std::uint32_t kGetAccess1 = 0x200000;
inline constexpr std::uint32_t kGetAccess2 = 0x400000;
inline constexpr std::uint32_t kSetAccess5 = 0x800000;
inline constexpr std::uint32_t kSetAccess1 = 0x1000000;
inline constexpr std::uint32_t kSetAccess2 = 0x2000000;
}  // namespace propertyFlags

class HOST_EXPORT PropertyGetter {
public:
    virtual ~PropertyGetter();
    // The property's host value for the script object (for "logical" the value itself as a word).
    virtual Word getValue(const COSInterface& object) const = 0;
    // The class of the values: a type or class name ("char", "cell", "logical", "alm.Graph" ...).
    virtual const std::string& getValueClassName() const = 0;
    // The script objects inside the property's value.
    virtual Enumeration<COSInterface*> getObjects(const COSInterface& object) const = 0;
};

class HOST_EXPORT PropertySetter {
public:
    virtual ~PropertySetter();
    virtual void setValue(const COSInterface& object, Word value) const = 0;
};

// A getter over a native accessor: Function is a const member function or a free function taking
// a pointer to the const object. The value operation finds the object, calls the accessor and
// converts its result; the objects operation does the same and drops the result.
template <class Function>
class AccessorGetter : public PropertyGetter {
public:
    using ValueOperation = Word (*)(const COSInterface& object, Function accessor);
    using ObjectsOperation = void (*)(const COSInterface& object, Function accessor);

    AccessorGetter(Function accessor, ValueOperation value, ObjectsOperation objects, std::string valueClassName)
        : fAccessor(accessor), fValue(value), fObjects(objects), fValueClassName(std::move(valueClassName)) {}

    Word getValue(const COSInterface& object) const override { return fValue(object, fAccessor); }
    const std::string& getValueClassName() const override { return fValueClassName; }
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

template <class Class, class Result>
using ClassGetter = AccessorGetter<Result (Class::*)() const>;
template <class Class, class Result>
using AdaptedClassGetter = AccessorGetter<Result (*)(const Class*)>;

// A setter over a member function taking the new value by const reference.
template <class Class, class Value>
class ClassSetter : public PropertySetter {
public:
    using Function = void (Class::*)(const Value&);
    using SetOperation = void (*)(const COSInterface& object, Word value, Function setter);

    ClassSetter(Function setter, SetOperation set) : fSetter(setter), fSet(set) {}
    void setValue(const COSInterface& object, Word value) const override { fSet(object, value, fSetter); }

private:
    Function fSetter;
    SetOperation fSet;
};

class HOST_EXPORT PropertyImplBase {
public:
    // Takes the getter and the setter (null: read-only) over.
    PropertyImplBase(const char* name, const char* description, std::uint32_t flags, PropertyGetter* getter,
                     PropertySetter* setter);
    virtual ~PropertyImplBase();
    PropertyImplBase(const PropertyImplBase&) = delete;
    PropertyImplBase& operator=(const PropertyImplBase&) = delete;

    const std::string& getName() const { return fName; }
    const std::string& getDescription() const { return fDescription; }
    std::uint32_t getFlags() const { return fFlags; }
    int getGetAccess() const;
    int getSetAccess() const;
    const PropertyGetter* getGetter() const { return fGetter.get(); }
    const PropertySetter* getSetter() const { return fSetter.get(); }

private:
    std::string fName;
    std::string fDescription;
    std::uint32_t fFlags;
    std::unique_ptr<PropertyGetter> fGetter;
    std::unique_ptr<PropertySetter> fSetter;
};

class HOST_EXPORT PropertyImpl : public PropertyImplBase {
public:
    using PropertyImplBase::PropertyImplBase;
    ~PropertyImpl() override;
};

}  // namespace pelk::factory::impl
