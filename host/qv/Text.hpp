#pragma once
/// @file
/// @brief Text in and out of the host's arrays.
///
/// The two readers allocate differently, and each buffer must go back through its own release
/// function: qvFree for UTF-8, qvFreeEx for UTF-16.
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief The text of a char array (column-major), NUL-terminated; null for any other value. Free with
/// qvFree.
HOST_EXPORT char* qvArrayToString_UTF8(const qvArray* array);
/// @brief The same as UTF-16 code units; null for any other value. Free with qvFreeEx.
HOST_EXPORT char16_t* qvArrayToString_UTF16(const qvArray* array);
/// @brief Releases a text of qvArrayToString_UTF8; null is allowed.
HOST_EXPORT void qvFree(void* text) noexcept;
/// @brief Releases a text of qvArrayToString_UTF16; null is allowed.
HOST_EXPORT void qvFreeEx(void* text) noexcept;

/// @brief A char row of the NUL-terminated UTF-8 text; an empty or null text gives a 0-by-0 char
/// array.
HOST_EXPORT qvArray* qvCreateString_UTF8(const char* text);
/// @brief The same for a NUL-terminated UTF-16 text.
HOST_EXPORT qvArray* qvCreateString_UTF16(const char16_t* text);
