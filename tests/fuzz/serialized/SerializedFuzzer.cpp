// Bytes from libFuzzer read as serialized outputs: they give arrays or the host's error, never a
// crash; what is read writes the same bytes again after a second round; and every script object's
// references are back where they were once everything is released.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/serialized/FuzzObjects.hpp"
#include "pelk/ScriptError.hpp"

namespace {

namespace ser = vqutil::serialization;

void require(bool condition) {
    if (!condition) std::abort();
}

// Only the table holds the objects once nothing read from the bytes is left.
void requireBalanced() {
    for (const auto& object : fuzzsupport::objectTable()) require(object.use_count() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ser::ObjectTable& objects = fuzzsupport::objectTable();
    {
        vqutil::cmddistributor::LockBFLHelper library;
        cmddistributor::Outputs outputs;
        try {
            outputs = ser::deserialize(data, size, objects);
        } catch (const pelk::ScriptError&) {
            requireBalanced();
            return 0;
        }
        // The bytes may say the same thing in more than one way; once written, they are stable.
        const ser::SerializedValue once = ser::serialize(outputs);
        const cmddistributor::Outputs again = ser::deserialize(once);
        const ser::SerializedValue twice = ser::serialize(again);
        require(once.bytes == twice.bytes);
        require(once.objects == twice.objects);
        require(once.objects.size() <= objects.size());
        require(again.size() == outputs.size());
    }
    requireBalanced();
    return 0;
}
