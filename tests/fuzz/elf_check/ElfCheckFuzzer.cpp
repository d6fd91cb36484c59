// Bytes from libFuzzer read as a bundle library by the static ELF check: it answers without a
// crash, the same whether it reads the bytes in memory or as a file. The corpus starts from the
// seed libraries built beside the fuzzer, and the check must pass each of them, so that the
// mutations begin at real libraries the check accepts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "foundation/cppmicroservices/ElfCheck.hpp"
#include "fuzz/Check.hpp"

namespace {

using foundation::cppmicroservices::ElfImageProblem;
using foundation::cppmicroservices::ElfLibraryProblem;

// A file in memory through which the check reads an input by its path, as it reads a library.
struct MemoryFile {
    int fd = -1;
    std::string path;
};

const MemoryFile& memoryFile() {
    static const MemoryFile file = [] {
        MemoryFile made;
        made.fd = ::memfd_create("elf_check", MFD_CLOEXEC);
        fuzzcheck::require(made.fd >= 0, "a memory file can be made");
        made.path = "/proc/self/fd/" + std::to_string(made.fd);
        return made;
    }();
    return file;
}

std::optional<std::string> fileProblem(const std::uint8_t* data, std::size_t size) {
    const MemoryFile& file = memoryFile();
    fuzzcheck::require(::ftruncate(file.fd, 0) == 0, "the memory file can be emptied");
    for (std::size_t written = 0; written < size;) {
        const ssize_t n = ::pwrite(file.fd, data + written, size - written, static_cast<off_t>(written));
        fuzzcheck::require(n > 0, "the memory file can be written");
        written += static_cast<std::size_t>(n);
    }
    return ElfLibraryProblem(file.path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ELF_CHECK_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fuzzcheck::require(!bytes.empty(), "a seed library can be read");
        fuzzcheck::require(!ElfImageProblem(bytes.data(), bytes.size()), "a seed library passes the check");
        ++seeds;
    }
    fuzzcheck::require(seeds > 0, "there are seed libraries");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto inMemory = ElfImageProblem(data, size);
    fuzzcheck::require(inMemory == fileProblem(data, size), "the check answers the same in memory and from a file");
    return 0;
}
