#pragma once
#include <streambuf>

#include "foundation/Export.hpp"

/// @brief The host's stream buffers.
namespace services::io {

/// @brief A stream buffer that accepts everything written to it and keeps none of it.
class HOST_EXPORT VQNoOutputStreamBuffer : public std::streambuf {
public:
    /// @brief A buffer that drops its text.
    VQNoOutputStreamBuffer();
    /// @brief Nothing to release.
    ~VQNoOutputStreamBuffer() override;

protected:
    /// @brief Accepts the character: never reports end of file.
    int_type overflow(int_type c) override;
    /// @brief Accepts all count characters.
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
};

}  // namespace services::io
