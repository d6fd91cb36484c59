/*
 * Checks how many outputs a function gave, and the class and shape of a single value, and reports
 * a mismatch as a pelk::ScriptError that names both what was expected and what came. The two
 * checks don't depend on each other; the helpers only build text for the error messages.
 */
#include "engine/Verify.hpp"

#include <string>

#include "pelk/ScriptError.hpp"

namespace vqutil::cmddistributor::detail {
namespace {

std::string classNameOf(qvClassID classID) {
    switch (classID) {
        case qvCHAR_CLASS:
            return "char";
        case qvLOGICAL_CLASS:
            return "logical";
        case qvCELL_CLASS:
            return "cell";
        case qvSTRUCT_CLASS:
            return "struct";
        case qvSTRING_CLASS:
            return "string";
        case qvOBJECT_CLASS:
            return "object";
        case qvFUNCTION_CLASS:
            return "function_handle";
        case qvOPAQUE_CLASS:
            return "opaque";
        case qvUNKNOWN_CLASS:
            return "unknown";
        default:  // the numeric classes name themselves
            // An empty matrix of the class is made just to ask for its name; the text is copied
            // into the returned std::string before the temporary matrix goes away.
            return qvGetClassName(qvArrayPtr(qvCreateNumericMatrix(0, 0, classID)).get());
    }
}

// Joins the dimension lengths for a message: a 2 by 3 by 4 array gives "2x3x4".
std::string shapeOf(const qvArray* value) {
    std::string shape;
    for (std::size_t i = 0; i < qvGetNumberOfDimensions(value); ++i)
        shape += (i ? "x" : "") + std::to_string(qvGetDimensions(value)[i]);
    return shape;
}

}  // namespace

void verifyMinimumOutputSize(const ::cmddistributor::Outputs& outputs, std::size_t minimum) {
    if (outputs.size() < minimum)
        throw pelk::ScriptError("Korvel:cmddistributor:tooFewOutputs",
                                "The function gave " + std::to_string(outputs.size()) + " outputs; at least " +
                                    std::to_string(minimum) + " expected.");
}

void verifyQvArrayTypeAndSize(const qvArray* value, qvClassID expectedClass) {
    // Null is tested first, so the class is asked only of a real value; a null value ends up in
    // the message as "no value".
    if (value == nullptr || qvGetClassID(value) != expectedClass)
        throw pelk::ScriptError("Korvel:cmddistributor:wrongType",
                                "Expected a value of class " + classNameOf(expectedClass) + " but got " +
                                    (value ? qvGetClassName(value) : "no value") + ".");
    std::size_t longDimensions = 0;
    for (std::size_t i = 0; i < qvGetNumberOfDimensions(value); ++i)
        if (qvGetDimensions(value)[i] > 1) ++longDimensions;
    // A 1x5 or 5x1 value has one long dimension and a 1x1 or 0x0 value has none, so they pass; 2x3
    // has two and raises the error.
    if (longDimensions > 1)
        throw pelk::ScriptError(
            "Korvel:cmddistributor:wrongSize",
            "Expected a vector of class " + classNameOf(expectedClass) + " but got a " + shapeOf(value) + " array.");
}

}  // namespace vqutil::cmddistributor::detail
