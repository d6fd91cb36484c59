#pragma once
/// @file
/// @brief The export macro of the host libraries.

/// @brief Marks what a host library exports, so that libraries built with hidden visibility (like
/// libzqbrimvale) still link against them and share their type info.
#define HOST_EXPORT __attribute__((visibility("default")))
