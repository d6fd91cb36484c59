#pragma once
// The library is built with hidden visibility; ZQ_EXPORT marks what it exports.
#define ZQ_EXPORT __attribute__((visibility("default")))
