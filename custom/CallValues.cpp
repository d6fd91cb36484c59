#include "custom/internal/CallValues.hpp"

#include <cmath>
#include <stdexcept>

#include <boost/numeric/conversion/cast.hpp>

#include "custom/ObjectConversions.hpp"
#include "engine/Verify.hpp"
#include "pelk/ObjectArray.hpp"
#include "qv/Matrix.hpp"

namespace alm::services {
namespace {

using vqutil::cmddistributor::detail::verifyQvArrayTypeAndSize;

template <class T, class Convert>
qvArray* toCellRow(const std::vector<T>& list, Convert convert) {
    // The smart pointer owns the cell while convert may still throw; release() then hands it to
    // the caller. An empty list gives a 1-by-0 cell.
    qvArrayPtr cell(qvCreateCellMatrix(1, list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) qvSetCell(cell.get(), i, convert(list[i]));
    return cell.release();
}

// Callers count on this not returning: the rejected classes in toBool have no break after it, and
// toArtifact goes on to read the handle.
[[noreturn]] void raiseUnexpected(const std::string& contained, const std::string& expected) {
    throw std::runtime_error("qvArray contained " + contained + " but expected " + expected);
}

// The character array a text value stands for: a one-element cell stands for its element.
const qvArray* charArrayOf(const qvArray* value) {
    // Just one level is unwrapped. A cell with no element or with several, or a cell within the
    // cell, reaches the type check as a cell.
    if (qvIsCell(value) && qvGetNumberOfElements(value) == 1) value = qvGetCell(value, 0);
    verifyQvArrayTypeAndSize(value, qvCHAR_CLASS);
    return value;
}

// The character array of a text field of a struct element.
const qvArray* textField(const qvArray* value, std::size_t index, const char* field) {
    // Object arrays pass the struct test as well; their fields are looked up like a struct's.
    if (!qvIsStruct(value) && !qvIsObject(value)) throw std::runtime_error("qvArray is not a struct");
    // A null result is reported with the field's name here, before charArrayOf would read it.
    const qvArray* fieldValue = qvGetField(value, index, field);
    if (fieldValue == nullptr) throw std::runtime_error(std::string("qvArray does not have a field named ") + field);
    return charArrayOf(fieldValue);
}

}  // namespace

// The object itself is asked for its script name, so an instance of a derived class goes out under
// its own name. A null pointer cannot be asked, hence the test.
qvArray* toHostValue(const std::shared_ptr<pelk::factory::full::StdShareable>& object) {
    return ki::wrapShared(object, object ? object->getFullyQualifiedPelkTypeName() : "");
}

qvArray* toHostValue(const Artifact& artifact) { return ki::wrapElement(artifact); }

qvArray* toHostValue(const std::u16string& text) { return matrix::create(text); }

qvArray* toHostValue(const std::vector<Slot>& slots) {
    return toCellRow(slots, [](const Slot& slot) { return ki::wrapElement(slot); });
}

qvArray* toHostValue(const std::vector<std::u16string>& texts) {
    return toCellRow(texts, [](const std::u16string& text) { return matrix::create(text); });
}

// The null test must come first, because charArrayOf inspects the array.
std::u16string toUString(const qvArray* value) {
    if (value == nullptr) throw std::runtime_error("feval returned null.");
    return matrix::get_ustring(charArrayOf(value));
}

// A value that is not a cell counts as a list of one text, so 'a' gives one entry and {'a', 'b'}
// gives two. An empty cell gives an empty list, and an unset cell element raises the null error of
// toUString.
std::vector<std::u16string> toUStringList(const qvArray* value) {
    if (!qvIsCell(value)) return {toUString(value)};
    std::vector<std::u16string> list;
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) list.push_back(toUString(qvGetCell(value, i)));
    return list;
}

// Null and empty values are false, and otherwise the first element alone decides: [1 0] is true
// and [0 1] is false. Containers, function handles and objects are rejected before any number is
// read.
bool toBool(const qvArray* value) {
    if (value == nullptr) return false;
    switch (qvGetClassID(value)) {
        case qvCELL_CLASS:
        case qvSTRUCT_CLASS:
        case qvFUNCTION_CLASS:
        case qvOPAQUE_CLASS:
        case qvOBJECT_CLASS:
            raiseUnexpected(matrix::kind(value), "bool");
        default:
            break;
    }
    if (!qvIsLogical(value) && !qvIsChar(value) && !qvIsNumeric(value))
        verifyQvArrayTypeAndSize(value, qvLOGICAL_CLASS);  // the host's error for what it cannot read
    verifyQvArrayTypeAndSize(value, qvGetClassID(value));  // at most a vector
    if (qvGetNumberOfElements(value) == 0) return false;
    const double first = qvGetNumber(value, 0);
    if (qvIsLogical(value)) return first != 0;
    // NaN is neither 0 nor 1; numeric_cast would let it through as true.
    if (std::isnan(first)) throw boost::numeric::bad_numeric_cast();
    // Truncation comes first, so 0.5 and -0.5 become 0 and give false, and 1.9 becomes 1 and gives
    // true. What is then outside 0 to 1, such as 2 or -1, makes numeric_cast throw.
    return boost::numeric_cast<bool>(std::trunc(first));
}

// The element count is tested before the class, so an empty value of any class means no artifact
// and gives a default handle.
Artifact toArtifact(const qvArray* value) {
    if (qvGetNumberOfElements(value) == 0) return Artifact();
    if (!qvIsObject(value)) raiseUnexpected(matrix::kind(value), Artifact::metaClass().getName());
    // The class name must match exactly; a handle of another class is refused with both names in
    // the message, and a missing element is reported as "none".
    const auto element = pelk::omGetArrayElement(value, 0);
    if (!element || element->getClassName().str() != Artifact::metaClass().getName())
        raiseUnexpected("an object of class " + (element ? element->getClassName().str() : std::string("none")),
                        Artifact::metaClass().getName());
    return ki::toHandle<Artifact>(value);
}

// Makes one record per struct element, in order. A missing field in any element throws, so no
// partial list is returned. With no elements the loop and its struct test are skipped, and the
// list is empty.
std::vector<AddressAndType> toAddressAndTypes(const qvArray* value) {
    std::vector<AddressAndType> records;
    for (std::size_t i = 0; i < qvGetNumberOfElements(value); ++i) {
        AddressAndType record;
        record.Type = getStringField(value, i, "Type");
        record.Address = getUStringField(value, i, "Address");
        record.ParentType = getStringField(value, i, "ParentType");
        record.ParentAddress = getUStringField(value, i, "ParentAddress");
        records.push_back(std::move(record));
    }
    return records;
}

// Differs from getUStringField only in the text it returns: types are kept as narrow strings,
// addresses as UTF-16. The index counts from 0.
std::string getStringField(const qvArray* value, std::size_t index, const char* field) {
    return matrix::get_string(textField(value, index, field));
}

std::u16string getUStringField(const qvArray* value, std::size_t index, const char* field) {
    return matrix::get_ustring(textField(value, index, field));
}

}  // namespace alm::services
