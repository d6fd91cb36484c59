#pragma once
/// @file
/// @brief The export macro of the library.

/// @brief Marks what the library exports; it is built with hidden visibility.
#define ZQ_EXPORT __attribute__((visibility("default")))
