#pragma once
// A stream buffer that accepts everything written to it and keeps none of it.
#include <streambuf>

#include "foundation/Export.hpp"

namespace services::io {

class HOST_EXPORT VQNoOutputStreamBuffer : public std::streambuf {
public:
    VQNoOutputStreamBuffer();
    ~VQNoOutputStreamBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
};

}  // namespace services::io
