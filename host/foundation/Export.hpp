#pragma once
// Host libraries export their classes and functions explicitly, so that libraries built with
// hidden visibility (like libzqbrimvale) still link against them and share their type info.
#define HOST_EXPORT __attribute__((visibility("default")))
