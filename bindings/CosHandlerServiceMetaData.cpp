/*
 * Presents the metadata record to scripts as an object with readable and writable properties. A
 * read goes through getPropertyValue, which calls the getter and converts its result; a write goes
 * through setPropertyValue, which converts the value before it calls the setter. A script can
 * build a record here, fill it in and pass it to registerCustomKORVELService of the registry
 * class.
 */
#include "bindings/CosHandlerServiceMetaData.hpp"

#include "bindings/ClassDefinition.hpp"
#include "bindings/ClassRegistration.hpp"
#include "bindings/ScriptTypes.hpp"

namespace alm::ki {
namespace {

// A new default record, owned by a shared pointer that sets its weak self.
std::shared_ptr<HandlerServiceMetaData> constructMetaData() { return std::make_shared<HandlerServiceMetaData>(); }

}  // namespace

CosHandlerServiceMetaData::~CosHandlerServiceMetaData() = default;

void CosHandlerServiceMetaData::defineClass(pelk::COSClass& classObject) {
    using M = HandlerServiceMetaData;
    // Each property type fixes the conversion in both directions. A list setter receives the whole
    // converted list in one call, so a script that adds one extension writes the full list back.
    ClassDefinition<M>(classObject)
        .superclass("korvel.mixin.Heterogeneous")
        .constructor(0, &constructMetaData)
        .property<type::Char>("Id", 0, &M::getID, &M::setID)
        .property<type::StringList>("FileTypes", 0, &M::getFileTypes, &M::setFileTypes)
        .property<type::StringList>("ElementTypes", 0, &M::getElementTypes, &M::setElementTypes)
        .property<type::StringList>("Extensions", 0, &M::getExtensions, &M::setExtensions)
        .property<type::StringList>("TaskTypes", 0, &M::getTaskTypes, &M::setTaskTypes)
        .property<type::Logical>("ElementResolution", 0, &M::getElementResolution, &M::setElementResolution);
}

void registerHandlerServiceMetaDataClass(pelk::Package& package) {
    registerClassInfo<CosHandlerServiceMetaData>(package, "HandlerServiceMetaData", "");
}

}  // namespace alm::ki
