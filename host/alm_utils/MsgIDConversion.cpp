/*
 * Checks a script's struct strictly and builds a message ID from it. The shape and field names are
 * checked before the contents are read, and each failure leaves through refuse as
 * std::invalid_argument, so no partly built message gets out.
 */
#include "alm_utils/MsgIDConversion.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/NumberRange.hpp"
#include "qv/Matrix.hpp"

namespace alm {
namespace {

const char* const kCatalog = "Catalog";
const char* const kKey = "Key";
const char* const kArguments = "Arguments";

[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument("Invalid message ID: " + why + "."); }

std::string requiredText(const qvArray* value, const char* field) {
    const qvArray* text = qvGetField(value, 0, field);
    if (text == nullptr || !qvIsChar(text) || qvIsEmpty(text))
        refuse(std::string("the field '") + field + "' must be a non-empty character vector");
    return matrix::get_string(text);
}

// The index in the error text counts from zero, so the first bad cell is "argument 0". Text has no
// emptiness check here, unlike Catalog and Key.
resource_core::MsgArg argument(const qvArray* value, std::size_t index) {
    const std::string which = "argument " + std::to_string(index);
    if (value != nullptr && qvIsChar(value)) return matrix::get_ustring(value);
    if (value == nullptr || !(qvIsNumeric(value) || qvIsLogical(value)) || qvGetNumberOfElements(value) != 1)
        refuse(which + " must be a character vector or a numeric scalar");
    // A fraction such as 2.5 yields no number and is refused rather than rounded. Since refuse
    // does not return, the dereference below always has a value.
    const auto number = foundation::number::whole<long>(qvGetNumber(value, 0));
    if (!number) refuse(which + " must be a whole number within the range of long");
    return *number;
}

std::vector<resource_core::MsgArg> arguments(const qvArray* value) {
    std::vector<resource_core::MsgArg> args;
    const qvArray* list = qvGetField(value, 0, kArguments);
    if (list == nullptr) return args;
    if (!qvIsCell(list)) refuse("the field 'Arguments' must be a cell array");
    for (std::size_t i = 0; i < qvGetNumberOfElements(list); ++i) args.push_back(argument(qvGetCell(list, i), i));
    return args;
}

}  // namespace

std::shared_ptr<resource_core::BaseMsgID> convertBaseMsgIDFromK(const qvArray* value) {
    if (value == nullptr || qvIsEmpty(value)) return nullptr;
    if (!qvIsStruct(value) || qvGetNumberOfElements(value) != 1) refuse("a 1-by-1 struct is expected");
    // Without this check a misspelt "Argument" would pass as a message without arguments, because
    // a missing Arguments field is allowed.
    for (std::size_t i = 0; i < qvGetNumberOfFields(value); ++i) {
        const std::string field = qvGetFieldNameByNumber(value, i);
        if (field != kCatalog && field != kKey && field != kArguments) refuse("unknown field '" + field + "'");
    }
    // C++ leaves the evaluation order of these calls open, so when several fields are bad, which
    // one is reported first is not fixed.
    return std::make_shared<resource_core::BaseMsgID>(requiredText(value, kCatalog), requiredText(value, kKey),
                                                      arguments(value));
}

}  // namespace alm
