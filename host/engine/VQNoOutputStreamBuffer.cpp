/*
 * Tells the stream that each write succeeded while dropping the characters, so output through this
 * buffer sets no error state.
 */
#include "engine/VQNoOutputStreamBuffer.hpp"

namespace services::io {

VQNoOutputStreamBuffer::VQNoOutputStreamBuffer() = default;

VQNoOutputStreamBuffer::~VQNoOutputStreamBuffer() = default;

// Returning eof would signal a failed write, so not_eof maps an eof argument to some other value.
VQNoOutputStreamBuffer::int_type VQNoOutputStreamBuffer::overflow(int_type c) { return traits_type::not_eof(c); }

std::streamsize VQNoOutputStreamBuffer::xsputn(const char_type*, std::streamsize count) { return count; }

}  // namespace services::io
