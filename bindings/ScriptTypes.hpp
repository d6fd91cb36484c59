#pragma once
// The signature types of the script classes: each names its type string, the native type it stands
// for and its conversions (in: host value to native; out: native to the output word; fromWord: a
// property setter's word to native). The class definitions list members by these types, so a
// signature and its conversions cannot disagree.
#include <memory>
#include <string>
#include <vector>

#include "bindings/Conversions.hpp"
#include "bindings/ScriptName.hpp"
#include "pelk/Method.hpp"
#include "pelk/Strings.hpp"

namespace alm::ki::type {

using pelk::factory::toArray;
using pelk::factory::toWord;
using pelk::factory::Word;

struct Void {
    static std::string name() { return "void"; }
};

struct Char {
    using Native = std::string;
    static std::string name() { return "char"; }
    static std::string valueClass() { return "char"; }
    static Native in(const qvArray* value) { return toUtf8(value); }
    static Native fromWord(Word word) { return in(toArray(word)); }
    static Word out(const Native& text) { return toWord(fromUtf8(text)); }
};

struct UString {
    using Native = std::u16string;
    static std::string name() { return "PelkFactoryString scalar"; }
    static Native in(const qvArray* value) { return pelk::factory::extractString(value); }
};

// "PelkFactoryString vector" in UTF-8 (the metadata's lists) ...
struct StringList {
    using Native = std::vector<std::string>;
    static std::string name() { return "PelkFactoryString vector"; }
    static std::string valueClass() { return "cell"; }
    static Native in(const qvArray* value) { return fromStringList(value); }
    static Native fromWord(Word word) { return in(toArray(word)); }
    static Word out(const Native& list) { return toWord(toStringColumn(list)); }
};

// ... and in UTF-16 (addresses, option lists).
struct UStringList {
    using Native = std::vector<std::u16string>;
    static std::string name() { return "PelkFactoryString vector"; }
    static std::string valueClass() { return "cell"; }
    static Native in(const qvArray* value) { return fromUStringList(value); }
    static Word out(const Native& list) { return toWord(toStringColumn(list)); }
};

struct Logical {
    using Native = bool;
    static std::string name() { return "logical scalar"; }
    static std::string valueClass() { return "logical"; }
    static Native fromWord(Word word) { return word != 0; }
    static Word out(bool value) { return value ? 1 : 0; }
};

struct Any {
    using Native = const qvArray*;
    static std::string name() { return "any"; }
    static Native in(const qvArray* value) { return value; }
};

// An object of a shared class T of this library (or the graph, the storage handler), passed as its
// script object; as an input a new owner from the object's weak self (null for no object).
template <class T>
struct Object {
    using Native = std::shared_ptr<T>;
    static std::string name() { return ScriptName<T>::value; }
    static std::string valueClass() { return name(); }
    static Native in(const qvArray* value) { return toSharedObject<T>(value, ScriptName<T>::value); }
    static Word out(const Native& object) { return toWord(wrapShared(object, ScriptName<T>::value)); }
};

// An element handle H (alm::Artifact, alm::ArtifactStorage, alm::Slot, alm::TaskEvidence), typed by
// its handle class's metaclass name.
template <class H>
struct Element {
    using Native = H;
    static std::string name() { return H::metaClass().getName(); }
    static std::string valueClass() { return name(); }
    static Native in(const qvArray* value) { return toHandle<H>(value); }
    static Word out(const Native& handle) { return toWord(wrapElement(handle)); }
};

// An object of a shared class T that the call needs, passed on by reference; a value without
// one raises "alm:mustBeObject", so that the call never runs without it.
template <class T>
struct RequiredObject {
    using Native = const T&;
    static std::string name() { return ScriptName<T>::value; }
    static Native in(const qvArray* value) { return requiredObject<T>(value, ScriptName<T>::value); }
};

// Every element of an array of handles H, in linear-index order (the slots of a resolution).
template <class H>
struct ElementList {
    using Native = std::vector<H>;
    static std::string name() { return H::metaClass().getName(); }
    static Native in(const qvArray* value) { return toHandleList<H>(value); }
};

// A list of handles H handed back as one object array, typed by the handle class.
template <class H>
struct ElementRow {
    using Native = std::vector<H>;
    static std::string name() { return H::metaClass().getName(); }
    static Word out(const Native& list) { return toWord(toElementRowArray(list)); }
};

// A row of objects of a shared class T.
template <class T>
struct ObjectRow {
    using Native = std::vector<std::shared_ptr<T>>;
    static std::string name() { return std::string(ScriptName<T>::value) + " vector"; }
    static Word out(const Native& list) {
        return toWord(toObjectRowArray({list.begin(), list.end()}, ScriptName<T>::value));
    }
};

}  // namespace alm::ki::type
