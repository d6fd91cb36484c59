#include "foundation/cppmicroservices/ElfCheck.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

namespace foundation::cppmicroservices {
namespace {

static_assert(sizeof(void*) == 8, "bundle libraries are checked as 64-bit ELF objects");

#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#elif defined(__powerpc64__)
constexpr Elf64_Half kMachine = EM_PPC64;
#elif defined(__riscv)
constexpr Elf64_Half kMachine = EM_RISCV;
#elif defined(__s390x__)
constexpr Elf64_Half kMachine = EM_S390;
#else
#error "the ELF machine number of this platform is not known"
#endif
constexpr unsigned char kDataEncoding = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Section headers are read this many at a time, so that memory stays small whatever the count.
constexpr std::size_t kSectionChunk = 64;

// Reads size bytes at offset into out; false when they cannot all be read.
using Read = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

// Whether [offset, offset + length) lies inside a file of fileSize bytes, without overflow.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

// Whether count entries of entrySize bytes at offset lie inside the file, without overflow.
bool tableInside(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t fileSize) {
    return count <= fileSize / entrySize && inside(offset, count * entrySize, fileSize);
}

std::string number(std::uint64_t value) { return std::to_string(value); }

std::string lastError() { return std::error_code(errno, std::system_category()).message(); }

// A part of the file, given by its offset and its extent ("N bytes", "N entries"), that the file does not hold.
std::string pastTheEnd(const std::string& what, std::uint64_t offset, const std::string& extent,
                       std::uint64_t fileSize) {
    return what + " (offset " + number(offset) + ", " + extent + ") reaches past the end of the file (" +
           number(fileSize) + " bytes)";
}

std::optional<std::string> checkHeader(const Elf64_Ehdr& header) {
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "it is not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64) return "it is not a 64-bit ELF file";
    if (header.e_ident[EI_DATA] != kDataEncoding) return "its byte order is not this machine's";
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return "its ELF version is not " + number(EV_CURRENT);
    if (header.e_type != ET_DYN) return "it is not a shared object (ELF type " + number(header.e_type) + ")";
    if (header.e_machine != kMachine)
        return "it is built for another machine (ELF machine " + number(header.e_machine) + ")";
    if (header.e_ehsize < sizeof(Elf64_Ehdr)) return "its ELF header size is " + number(header.e_ehsize);
    return std::nullopt;
}

std::optional<std::string> checkSegments(const Elf64_Ehdr& header, std::uint64_t fileSize, const Read& read) {
    if (header.e_phentsize != sizeof(Elf64_Phdr))
        return "its program header entry size is " + number(header.e_phentsize);
    if (header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return "its program header count is " + number(header.e_phnum);
    if (!tableInside(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), fileSize))
        return pastTheEnd("its program header table", header.e_phoff, number(header.e_phnum) + " entries", fileSize);
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!read(header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr)))
        return std::string("its program header table cannot be read");
    bool loadable = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        if (segment.p_type == PT_NULL) continue;
        const std::string name = "its segment " + number(i) + " of type " + number(segment.p_type);
        if (!inside(segment.p_offset, segment.p_filesz, fileSize))
            return pastTheEnd(name, segment.p_offset, number(segment.p_filesz) + " bytes", fileSize);
        if (segment.p_type != PT_LOAD) continue;
        loadable = true;
        if (segment.p_filesz > segment.p_memsz) return name + " has more bytes in the file than in memory";
        if (segment.p_memsz > UINT64_MAX - segment.p_vaddr) return name + " wraps around the address space";
    }
    if (!loadable) return std::string("it has no loadable segment");
    return std::nullopt;
}

std::optional<std::string> checkSections(const Elf64_Ehdr& header, std::uint64_t fileSize, const Read& read) {
    if (header.e_shoff == 0) {
        if (header.e_shnum != 0) return "it counts " + number(header.e_shnum) + " sections but has no section table";
        return std::nullopt;
    }
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return "its section header entry size is " + number(header.e_shentsize);
    if (!tableInside(header.e_shoff, 1, sizeof(Elf64_Shdr), fileSize))
        return pastTheEnd("its section header table", header.e_shoff, "1 entry", fileSize);
    Elf64_Shdr first;
    if (!read(header.e_shoff, &first, sizeof first)) return std::string("its section header table cannot be read");
    // With many sections the real count and string table index are kept in the first entry.
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t names = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    if (count == 0) return std::string("its section header table has no entries");
    if (!tableInside(header.e_shoff, count, sizeof(Elf64_Shdr), fileSize))
        return pastTheEnd("its section header table", header.e_shoff, number(count) + " entries", fileSize);
    if (names >= count) return "its section name table index " + number(names) + " is not a section";
    std::vector<Elf64_Shdr> chunk;
    for (std::uint64_t start = 0; start < count; start += chunk.size()) {
        chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kSectionChunk, count - start)));
        if (!read(header.e_shoff + start * sizeof(Elf64_Shdr), chunk.data(), chunk.size() * sizeof(Elf64_Shdr)))
            return std::string("its section header table cannot be read");
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const auto& section = chunk[i];
            if (section.sh_type == SHT_NULL || section.sh_type == SHT_NOBITS) continue;
            if (!inside(section.sh_offset, section.sh_size, fileSize))
                return pastTheEnd("its section " + number(start + i), section.sh_offset,
                                  number(section.sh_size) + " bytes", fileSize);
        }
    }
    return std::nullopt;
}

std::optional<std::string> check(std::uint64_t fileSize, const Read& read) {
    Elf64_Ehdr header;
    if (fileSize < sizeof header) return "it is too short for an ELF header (" + number(fileSize) + " bytes)";
    if (!read(0, &header, sizeof header)) return std::string("its ELF header cannot be read");
    if (auto problem = checkHeader(header)) return problem;
    if (auto problem = checkSegments(header, fileSize, read)) return problem;
    return checkSections(header, fileSize, read);
}

// Closes the descriptor when the check ends.
struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

bool readAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // an error, or the file ended early (it shrank while being read)
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::optional<std::string> ElfLibraryProblem(const std::string& path) {
    // Non-blocking, so that a pipe in place of the library does not stall the opening.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd < 0) return "it cannot be opened: " + lastError();
    struct stat status;
    if (::fstat(file.fd, &status) != 0) return "its status cannot be read: " + lastError();
    if (!S_ISREG(status.st_mode)) return std::string("it is not a regular file");
    return check(
        static_cast<std::uint64_t>(status.st_size),
        [&file](std::uint64_t offset, void* out, std::size_t size) { return readAt(file.fd, offset, out, size); });
}

std::optional<std::string> ElfImageProblem(const unsigned char* bytes, std::size_t size) {
    return check(size, [bytes, size](std::uint64_t offset, void* out, std::size_t length) {
        if (!inside(offset, length, size)) return false;
        if (length > 0) std::memcpy(out, bytes + offset, length);
        return true;
    });
}

}  // namespace foundation::cppmicroservices
