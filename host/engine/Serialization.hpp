#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/FEvalCmdRequest.hpp"
#include "engine/LockBFLHelper.hpp"
#include "foundation/Export.hpp"
#include "qv/Array.hpp"

/// @brief The byte form in which a function's outputs come back when the function ran elsewhere
/// (another worker): a list of arrays, each possibly missing.
///
/// Script objects cannot travel as bytes, so a serialized value carries them beside its bytes in an
/// object table, which the bytes refer to by position; the table holds one share of each script
/// object for as long as the value lives, and deserializing shares them again, so references stay
/// balanced whether reading succeeds or not.
///
/// Layout (little-endian): a 4-byte header (magic "QVS" or "QDA", then version 1), the number of
/// values (u32), then each value: a tag byte (0: no value, else the qvClassID), the number of
/// dimensions (u8, at least 2) and each dimension (u64), then the class's payload: logical 1 byte,
/// char 2 bytes, numbers 8 bytes (IEEE double) per element; string: per element a u32 length and
/// its UTF-16 units; cell: per element a value; struct: field count (u32), names (u16 length and
/// bytes), then per element each field's value; object: class name (u16 length and bytes), then per
/// element a u32 index into the object table (0xFFFFFFFF: no object); function handle and opaque: a
/// name (u16 length and bytes).
namespace vqutil::serialization {

/// @brief Arrays: the host's arrays, read back by deserialize. DataArrays: the same values for the
/// host's data-array API, which has no reader into arrays.
enum class Format : std::uint8_t { Arrays = 1, DataArrays = 2 };

/// @brief The script objects of a serialized value, referred to by position.
using ObjectTable = std::vector<qv::ObjectElementPtr>;

/// @brief Outputs in byte form, with the script objects they refer to.
struct HOST_EXPORT SerializedValue {
    /// @brief The bytes, laid out as described for the namespace.
    std::vector<std::uint8_t> bytes;
    /// @brief The script objects the bytes refer to.
    ObjectTable objects;

    /// @brief The format its header names.
    /// @throws pelk::ScriptError for bytes without a valid header.
    Format format() const;
};

/// @brief Limits that a value read from bytes must keep: the size of the bytes.
inline constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
/// @brief The number of elements of one array.
inline constexpr std::size_t kMaxElements = std::size_t{1} << 24;
/// @brief The number of dimensions of one array.
inline constexpr std::size_t kMaxDimensions = 32;
inline constexpr std::size_t kMaxDepth = 32;  ///< cells and structs inside one another

/// @brief The byte form of the arrays (null: no value); each distinct script object enters the
/// table once.
HOST_EXPORT SerializedValue serialize(const ::cmddistributor::Outputs& arrays, Format format = Format::Arrays);

/// @brief The arrays back, sharing the table's script objects. The bytes are outside input. Runs
/// only under LockBFLHelper.
/// @throws pelk::ScriptError "Korvel:serialization:..." for anything truncated, oversized, too deep
///         or malformed; nothing read so far is kept.
HOST_EXPORT ::cmddistributor::Outputs deserialize(const std::uint8_t* data, std::size_t size,
                                                  const ObjectTable& objects);
/// @brief The same for a serialized value's bytes and table.
HOST_EXPORT ::cmddistributor::Outputs deserialize(const SerializedValue& value);

/// @brief Serialized outputs read as the host reads them: deserialized and converted under the
/// function-library lock, which is held for nothing else.
template <class Convert>
decltype(auto) convertSerialized(const SerializedValue& value, Convert&& convert) {
    vqutil::cmddistributor::LockBFLHelper library;
    ::cmddistributor::Outputs outputs = deserialize(value);
    return std::forward<Convert>(convert)(outputs);
}

}  // namespace vqutil::serialization
