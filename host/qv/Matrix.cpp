/*
 * Moves text between char arrays and C++ strings and names value kinds for error messages. Writing
 * goes element by element through qvSetNumber, reading copies the whole buffer by its length, and
 * the UTF-8 form is converted from the UTF-16 one.
 */
#include "qv/Matrix.hpp"

#include <stdexcept>

#include "foundation/I18n.hpp"

namespace matrix {

qvArray* create(const std::u16string& text) {
    qvArray* array = qvCreateCharMatrix(1, text.size());
    // Each code unit passes through a double unchanged, as 0 to 65535 is exactly the range a char
    // element accepts.
    for (std::size_t i = 0; i < text.size(); ++i) qvSetNumber(array, i, text[i]);
    return array;
}

std::u16string get_ustring(const qvArray* array) {
    if (!qvIsChar(array)) throw std::runtime_error("qvArray contained " + kind(array) + " but expected char");
    // The explicit length keeps embedded NULs. Storage is column-major, so a 2-by-2 array with
    // rows "ab" and "cd" reads "acbd".
    return std::u16string(qvGetChars(array), qvGetNumberOfElements(array));
}

std::string get_string(const qvArray* array) { return fl::i18n::ustring_to_utf8(get_ustring(array)); }

std::string kind(const qvArray* array) {
    switch (qvGetClassID(array)) {
        case qvCELL_CLASS:
            return "matrix::cell";
        case qvSTRUCT_CLASS:
            return "matrix::structure";
        case qvFUNCTION_CLASS:
            return "matrix::functionhandle";
        case qvOPAQUE_CLASS:
            return "matrix::opaque";
        case qvOBJECT_CLASS:
            return "matrix::object";
        case qvCHAR_CLASS:
            return "matrix::char";
        case qvLOGICAL_CLASS:
            return "matrix::logical";
        case qvSTRING_CLASS:
            return "matrix::string";
        // Null arrays arrive here too, through their unknown class.
        case qvUNKNOWN_CLASS:
            return "matrix::null";
        default:
            return "matrix::numeric";
    }
}

}  // namespace matrix
