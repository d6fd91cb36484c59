/*
 * Turns host values into native strings, string lists and shared objects, and native lists back
 * into host arrays. Both text widths run through the same templates, stringList for input and
 * stringColumn for output, and differ in the reader, converter or creator passed in. Object and
 * element rows are filled through placeAt, and then the class of the whole array is set. Arrays
 * filled in steps stay in a qvArrayPtr until complete, so an exception on the way releases them;
 * the caller owns the returned pointer.
 */
#include "bindings/Conversions.hpp"

#include "foundation/I18n.hpp"
#include "model/ModelElement.hpp"
#include "pelk/ObjectArray.hpp"
#include "pelk/ScriptError.hpp"
#include "pelk/Strings.hpp"
#include "qv/Text.hpp"

namespace alm::ki {
namespace {

// Each text width goes back through its own host function, qvFree here and qvFreeEx for UTF-16, so
// the two deleters must not be swapped.
struct Utf8Release {
    void operator()(char* text) const noexcept { qvFree(text); }
};
struct Utf16Release {
    void operator()(char16_t* text) const noexcept { qvFreeEx(text); }
};

// The flag tells whether there was text: an empty string with hasText true is valid text, with
// hasText false it stands for a null result.
std::string readUtf8(const qvArray* value, bool& hasText) {
    std::unique_ptr<char, Utf8Release> text(qvArrayToString_UTF8(value));
    hasText = text != nullptr;
    return hasText ? std::string(text.get()) : std::string();
}

std::u16string readUtf16(const qvArray* value, bool& hasText) {
    std::unique_ptr<char16_t, Utf16Release> text(qvArrayToString_UTF16(value));
    hasText = text != nullptr;
    return hasText ? std::u16string(text.get()) : std::u16string();
}

// The steps shared by both text widths; Read gives a cell's text, FromVector converts a string.
template <class String, class Read, class FromVector>
std::vector<String> stringList(const qvArray* value, Read read, FromVector fromVector) {
    std::vector<String> list;
    if (value == nullptr) return list;
    if (pelk::factory::isStringVector(value)) {
        for (const auto& text : pelk::factory::extractFromStringVector(value)) list.push_back(fromVector(text));
        return list;
    }
    if (!qvIsCell(value)) pelk::factory::errorMustBeCellArray();
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) {
        const qvArray* element = qvGetCell(value, i);
        // The error carries the zero-based index, so a number in the third cell reports 2.
        if (!qvIsChar(element)) pelk::factory::errorMustBeString(i);
        bool hasText = false;
        String text = read(element, hasText);
        // An element for which the host gives no text is left out, so the list can be shorter than
        // the cell array: with the second of three unread, the third lands at index 1.
        if (hasText) list.push_back(std::move(text));
    }
    return list;
}

// Places the script object of a 1-by-1 host value at i of an object array; the value goes.
void placeAt(qvArray* array, std::size_t i, qvArrayPtr value) {
    pelk::omSetArrayElement(array, i, pelk::omGetArrayElement(value.get(), 0));
}

template <class String, class Create>
qvArray* stringColumn(const std::vector<String>& list, Create create) {
    qvArrayPtr cell(qvCreateCellMatrix(list.size(), 1));
    // The creator gets a pointer without a length, so the text ends at its first null character.
    for (std::size_t i = 0; i < list.size(); ++i) qvSetCell(cell.get(), i, create(list[i].c_str()));
    return cell.release();
}

}  // namespace

std::string toUtf8(const qvArray* value) {
    bool hasText = false;
    std::string text = readUtf8(value, hasText);
    if (!hasText) pelk::factory::errorMustBeCharacterVector();
    return text;
}

qvArray* fromUtf8(const std::string& text) { return qvCreateString_UTF8(text.c_str()); }

std::vector<std::string> fromStringList(const qvArray* value) {
    // The entries of a string vector come as UTF-16 and need this converter; the UTF-16 list takes
    // them as they are.
    return stringList<std::string>(value, &readUtf8, &fl::i18n::ustring_to_utf8);
}

std::vector<std::u16string> fromUStringList(const qvArray* value) {
    return stringList<std::u16string>(value, &readUtf16, [](const std::u16string& text) { return text; });
}

qvArray* toStringColumn(const std::vector<std::string>& list) { return stringColumn(list, &qvCreateString_UTF8); }

qvArray* toStringColumn(const std::vector<std::u16string>& list) { return stringColumn(list, &qvCreateString_UTF16); }

pelk::factory::full::StdShareable* sharedObjectOf(const qvArray* value, const char* classScriptName) {
    // The count is checked first because an empty value has no element 0; of a longer array only
    // the first object is looked at.
    if (qvGetNumberOfElements(value) == 0) return nullptr;
    pelk::COSInterfacePtr element = pelk::omGetArrayElement(value, 0);
    return element ? element->getSharedObject(pelk::internal::makeInterned(classScriptName)) : nullptr;
}

void errorMustBeObject(const char* classScriptName) {
    throw pelk::ScriptError("alm:mustBeObject",
                            std::string("Value must be an object of class '") + classScriptName + "'.");
}

qvArray* toObjectRowArray(const std::vector<std::shared_ptr<pelk::factory::full::StdShareable>>& list,
                          const char* classScriptName) {
    qvArrayPtr array(pelk::omCreatePELKMatrix(1, list.size(), pelk::internal::makeInterned(classScriptName)));
    for (std::size_t i = 0; i < list.size(); ++i)
        placeAt(array.get(), i, qvArrayPtr(wrapShared(list[i], classScriptName)));
    pelk::omSetClassOfHeterogeneousArray(array.get());
    return array.release();
}

qvArray* toElementRowArray(const std::vector<bx::zero::ElementImpl*>& elements,
                           const bx::zero::MetaClass& handleClass) {
    // An empty list returns before the class-settling call below, which would have no elements to
    // go by. handleClass serves only this case; filled rows start from the heterogeneous class.
    if (elements.empty()) return pelk::omCreatePELKEmpty(pelk::internal::makeInterned(handleClass.getName()));
    qvArrayPtr array(
        pelk::omCreatePELKMatrix(1, elements.size(), pelk::internal::makeInterned("korvel.mixin.Heterogeneous")));
    for (std::size_t i = 0; i < elements.size(); ++i)
        placeAt(array.get(), i, qvArrayPtr(wrapElement(elements[i], bx::zero::ModelElement::metaClass())));
    pelk::omSetClassOfHeterogeneousArray(array.get());
    return array.release();
}

}  // namespace alm::ki
