#include "foundation/cppmicroservices/ElfCheck.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>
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

// Whether the loader of this machine, binding lazily, writes the words that begin the PLT's global
// offset table (the library's own link map and the resolver).
#if defined(__x86_64__) || defined(__aarch64__)
constexpr std::uint64_t kPltGotReserved = 3 * sizeof(Elf64_Addr);
#else
constexpr std::uint64_t kPltGotReserved = 0;
#endif

// Relocation type 0 does nothing on every machine here.
constexpr std::uint32_t kNoRelocation = 0;

// Tables are read this many entries at a time, so that memory stays small whatever their size.
constexpr std::size_t kChunk = 64;

// Version records walked at most in the needs, or in the definitions: a version index has 15 bits,
// so a sound library has far fewer.
constexpr std::uint64_t kMaxVersionRecords = 0x10000;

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

// address + length, or the highest address when that overflows: a place there lies in no segment.
std::uint64_t advance(std::uint64_t address, std::uint64_t length) {
    return length > UINT64_MAX - address ? UINT64_MAX : address + length;
}

// A record copied out of bytes of any alignment.
template <class Record>
Record as(const unsigned char* bytes) {
    Record record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

std::string number(std::uint64_t value) { return std::to_string(value); }

std::string lastError() { return std::error_code(errno, std::system_category()).message(); }

// A part of the file, given by its offset and its extent ("N bytes", "N entries"), that the file does not hold.
std::string pastTheEnd(const std::string& what, std::uint64_t offset, const std::string& extent,
                       std::uint64_t fileSize) {
    return what + " (offset " + number(offset) + ", " + extent + ") reaches past the end of the file (" +
           number(fileSize) + " bytes)";
}

// A part of the mapped library, given by its address and extent, that the loader would read from
// memory no loaded segment fills from the file.
std::string outsideTheFileBytes(const std::string& what, std::uint64_t address, const std::string& extent) {
    return what + " (address " + number(address) + ", " + extent +
           ") lies outside the file bytes of the loaded segments";
}

std::string unreadable(const std::string& what) { return what + " cannot be read"; }

std::string stringPastTheTable(const std::string& what, std::uint64_t offset, std::uint64_t tableSize) {
    return what + " names string offset " + number(offset) + ", past its string table (" + number(tableSize) +
           " bytes)";
}

std::string segmentName(std::size_t index, const Elf64_Phdr& segment) {
    return "its segment " + number(index) + " of type " + number(segment.p_type);
}

// Calls visit(index, entry) on count entries of entrySize bytes at offset, until visit answers
// false. False when they cannot be read.
template <class Visit>
bool forEachEntry(const Read& read, std::uint64_t offset, std::uint64_t count, std::size_t entrySize, Visit visit) {
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, count)) * entrySize);
    for (std::uint64_t start = 0; start < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, count - start));
        if (!read(offset + start * entrySize, chunk.data(), n * entrySize)) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (!visit(start + i, chunk.data() + i * entrySize)) return true;
        start += n;
    }
    return true;
}

// The first problem check(index, entry) finds among count entries of entrySize bytes at offset, or
// that the table (named what) cannot be read.
template <class Check>
std::optional<std::string> firstProblemAt(const Read& read, const std::string& what, std::uint64_t offset,
                                          std::uint64_t count, std::size_t entrySize, Check check) {
    std::optional<std::string> problem;
    if (!forEachEntry(read, offset, count, entrySize, [&](std::uint64_t i, const unsigned char* bytes) {
            problem = check(i, bytes);
            return !problem;
        }))
        return unreadable(what);
    return problem;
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

// Reads the program headers into segments. The loaded segments must come in ascending address order
// without overlap, since the loader reserves one span from the first to the last and maps each into it.
std::optional<std::string> checkSegments(const Elf64_Ehdr& header, std::uint64_t fileSize, const Read& read,
                                         std::vector<Elf64_Phdr>& segments) {
    if (header.e_phentsize != sizeof(Elf64_Phdr))
        return "its program header entry size is " + number(header.e_phentsize);
    if (header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return "its program header count is " + number(header.e_phnum);
    if (!tableInside(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), fileSize))
        return pastTheEnd("its program header table", header.e_phoff, number(header.e_phnum) + " entries", fileSize);
    segments.resize(header.e_phnum);
    if (!read(header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr)))
        return unreadable("its program header table");
    bool loadable = false;
    std::uint64_t loadedEnd = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        if (segment.p_type == PT_NULL) continue;
        const std::string name = segmentName(i, segment);
        if (!inside(segment.p_offset, segment.p_filesz, fileSize))
            return pastTheEnd(name, segment.p_offset, number(segment.p_filesz) + " bytes", fileSize);
        if (segment.p_type != PT_LOAD) continue;
        loadable = true;
        if (segment.p_filesz > segment.p_memsz) return name + " has more bytes in the file than in memory";
        if (segment.p_memsz > UINT64_MAX - segment.p_vaddr) return name + " wraps around the address space";
        if (segment.p_vaddr < loadedEnd)
            return name + " (address " + number(segment.p_vaddr) +
                   ") begins before the end of the loaded segment before it (address " + number(loadedEnd) + ")";
        loadedEnd = segment.p_vaddr + segment.p_memsz;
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
    if (!read(header.e_shoff, &first, sizeof first)) return unreadable("its section header table");
    // With many sections the real count and string table index are kept in the first entry.
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t names = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    if (count == 0) return std::string("its section header table has no entries");
    if (!tableInside(header.e_shoff, count, sizeof(Elf64_Shdr), fileSize))
        return pastTheEnd("its section header table", header.e_shoff, number(count) + " entries", fileSize);
    if (names >= count) return "its section name table index " + number(names) + " is not a section";
    return firstProblemAt(read, "its section header table", header.e_shoff, count, sizeof(Elf64_Shdr),
                          [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
                              const auto section = as<Elf64_Shdr>(bytes);
                              if (section.sh_type == SHT_NULL || section.sh_type == SHT_NOBITS ||
                                  inside(section.sh_offset, section.sh_size, fileSize))
                                  return std::nullopt;
                              return pastTheEnd("its section " + number(i), section.sh_offset,
                                                number(section.sh_size) + " bytes", fileSize);
                          });
}

// A loaded segment: the memory the loader maps for it, and the bytes of the file that fill its start.
struct Loaded {
    std::uint64_t address;
    std::uint64_t memorySize;
    std::uint64_t offset;
    std::uint64_t fileSize;
    bool writable;
};

// The library as the loader maps it at address 0, from its loaded segments in ascending order.
class Mapped {
public:
    Mapped(const std::vector<Elf64_Phdr>& segments, const Read& read) : fRead(read) {
        for (const auto& s : segments)
            if (s.p_type == PT_LOAD)
                fLoaded.push_back({s.p_vaddr, s.p_memsz, s.p_offset, s.p_filesz, (s.p_flags & PF_W) != 0});
    }

    // The loaded segment whose memory holds [address, address + length), or none.
    const Loaded* holding(std::uint64_t address, std::uint64_t length) const {
        const auto after = std::upper_bound(fLoaded.begin(), fLoaded.end(), address,
                                            [](std::uint64_t a, const Loaded& s) { return a < s.address; });
        if (after == fLoaded.begin()) return nullptr;
        const Loaded& segment = *(after - 1);
        return inside(address - segment.address, length, segment.memorySize) ? &segment : nullptr;
    }
    // Whether [address, address + length) lies in the bytes one loaded segment takes from the file.
    bool inFile(std::uint64_t address, std::uint64_t length) const {
        const Loaded* segment = holding(address, length);
        return segment != nullptr && inside(address - segment->address, length, segment->fileSize);
    }
    // Whether count entries of entrySize bytes at address lie in the file bytes of one loaded segment.
    bool tableInFile(std::uint64_t address, std::uint64_t count, std::uint64_t entrySize) const {
        return count <= UINT64_MAX / entrySize && inFile(address, count * entrySize);
    }
    // How many file bytes the segment holding address has from there on.
    std::uint64_t fileBytesFrom(std::uint64_t address) const {
        const Loaded* segment = holding(address, 0);
        if (segment == nullptr || address - segment->address > segment->fileSize) return 0;
        return segment->fileSize - (address - segment->address);
    }
    // Reads bytes that lie in the file bytes of a loaded segment.
    bool read(std::uint64_t address, void* out, std::size_t size) const {
        return inFile(address, size) && fRead(offsetOf(address), out, size);
    }
    // forEachEntry over count entries at address, which lie in the file bytes of a loaded segment.
    template <class Visit>
    bool forEach(std::uint64_t address, std::uint64_t count, std::size_t entrySize, Visit visit) const {
        return tableInFile(address, count, entrySize) &&
               forEachEntry(fRead, offsetOf(address), count, entrySize, visit);
    }
    // firstProblemAt over count entries at address, which lie in the file bytes of a loaded segment.
    template <class Check>
    std::optional<std::string> firstProblem(const std::string& what, std::uint64_t address, std::uint64_t count,
                                            std::size_t entrySize, Check check) const {
        if (!tableInFile(address, count, entrySize)) return unreadable(what);
        return firstProblemAt(fRead, what, offsetOf(address), count, entrySize, check);
    }

private:
    // The file offset of an address in the file bytes of a loaded segment.
    std::uint64_t offsetOf(std::uint64_t address) const {
        const Loaded* segment = holding(address, 0);
        return segment->offset + (address - segment->address);
    }

    std::vector<Loaded> fLoaded;
    const Read& fRead;
};

struct TagName {
    Elf64_Sxword tag;
    const char* name;
};

// The dynamic entries the check reads, with the names its reasons give them.
constexpr TagName kTags[] = {
    {DT_NEEDED, "DT_NEEDED"},       {DT_SONAME, "DT_SONAME"},
    {DT_RPATH, "DT_RPATH"},         {DT_RUNPATH, "DT_RUNPATH"},
    {DT_AUXILIARY, "DT_AUXILIARY"}, {DT_FILTER, "DT_FILTER"},
    {DT_STRTAB, "DT_STRTAB"},       {DT_STRSZ, "DT_STRSZ"},
    {DT_SYMTAB, "DT_SYMTAB"},       {DT_SYMENT, "DT_SYMENT"},
    {DT_HASH, "DT_HASH"},           {DT_GNU_HASH, "DT_GNU_HASH"},
    {DT_VERSYM, "DT_VERSYM"},       {DT_VERDEF, "DT_VERDEF"},
    {DT_VERNEED, "DT_VERNEED"},     {DT_RELA, "DT_RELA"},
    {DT_RELASZ, "DT_RELASZ"},       {DT_RELAENT, "DT_RELAENT"},
    {DT_RELACOUNT, "DT_RELACOUNT"}, {DT_REL, "DT_REL"},
    {DT_RELSZ, "DT_RELSZ"},         {DT_RELENT, "DT_RELENT"},
    {DT_RELCOUNT, "DT_RELCOUNT"},   {DT_JMPREL, "DT_JMPREL"},
    {DT_PLTRELSZ, "DT_PLTRELSZ"},   {DT_PLTREL, "DT_PLTREL"},
    {DT_PLTGOT, "DT_PLTGOT"},       {DT_RELR, "DT_RELR"},
    {DT_RELRSZ, "DT_RELRSZ"},       {DT_RELRENT, "DT_RELRENT"},
    {DT_TEXTREL, "DT_TEXTREL"},     {DT_FLAGS, "DT_FLAGS"},
};
constexpr std::size_t kTagCount = sizeof kTags / sizeof kTags[0];

// Entries whose value is the offset of a name in the string table.
bool namesAString(Elf64_Sxword tag) {
    return tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH || tag == DT_AUXILIARY ||
           tag == DT_FILTER;
}

// The place of the tag in kTags, or kTagCount for a tag the check does not read.
std::size_t tagIndex(Elf64_Sxword tag) {
    std::size_t i = 0;
    while (i < kTagCount && kTags[i].tag != tag) ++i;
    return i;
}

std::string tagName(Elf64_Sxword tag) {
    const std::size_t i = tagIndex(tag);
    return i < kTagCount ? kTags[i].name : "tag " + std::to_string(tag);
}

// The dynamic entries the check reads. As for the loader, the last entry of a tag counts; of the
// entries that name strings only the one with the highest offset is kept, which bounds them all.
class Dynamic {
public:
    void add(Elf64_Sxword tag, std::uint64_t value) {
        const std::size_t i = tagIndex(tag);
        if (i == kTagCount) return;
        if (!namesAString(tag)) {
            fValues[i] = value;
        } else if (!fName || value > fName->second) {
            fName = std::make_pair(tag, value);
        }
    }
    std::optional<std::uint64_t> operator[](Elf64_Sxword tag) const {
        const std::size_t i = tagIndex(tag);
        return i < kTagCount ? fValues[i] : std::nullopt;
    }
    // The name entry with the highest string offset, as its tag and offset.
    const std::optional<std::pair<Elf64_Sxword, std::uint64_t>>& highestName() const { return fName; }
    // Whether the loader makes every loaded segment writable while it relocates the library.
    bool textRelocations() const {
        return (*this)[DT_TEXTREL].has_value() || ((*this)[DT_FLAGS].value_or(0) & DF_TEXTREL) != 0;
    }

private:
    std::array<std::optional<std::uint64_t>, kTagCount> fValues{};
    std::optional<std::pair<Elf64_Sxword, std::uint64_t>> fName;
};

// What the check has found out about the library on its way through its dynamic section.
struct Library {
    const Mapped& mapped;
    Dynamic dynamic;
    std::uint64_t symbols = 0;  // the symbols the hash tables and relocations reach

    // Whether the loader may write [address, address + length) while it relocates the library.
    bool writable(std::uint64_t address, std::uint64_t length) const {
        const Loaded* segment = mapped.holding(address, length);
        return segment != nullptr && (segment->writable || dynamic.textRelocations());
    }
    std::uint64_t stringTableSize() const { return *dynamic[DT_STRSZ]; }
};

// Segments whose bytes the loader reads from the mapped library while it loads it, and how many:
// the initial image of the thread-local data, or the whole segment.
std::uint64_t readAtLoad(const Elf64_Phdr& segment) {
    if (segment.p_type == PT_TLS) return segment.p_filesz;
    if (segment.p_type == PT_DYNAMIC || segment.p_type == PT_NOTE || segment.p_type == PT_GNU_PROPERTY)
        return segment.p_memsz;
    return 0;
}

// Finds the dynamic segment, after checking that every segment the loader reads lies in the file
// bytes of the loaded segments.
std::optional<std::string> checkReadSegments(const std::vector<Elf64_Phdr>& segments, const Mapped& mapped,
                                             const Elf64_Phdr*& dynamic) {
    dynamic = nullptr;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        const std::uint64_t length = readAtLoad(segment);
        if (segment.p_type != PT_DYNAMIC && length == 0) continue;
        if (!mapped.inFile(segment.p_vaddr, length))
            return outsideTheFileBytes(segmentName(i, segment), segment.p_vaddr, number(length) + " bytes");
        if (segment.p_type != PT_DYNAMIC) continue;
        if (dynamic != nullptr) return std::string("it has more than one dynamic segment");
        // The loader writes the loaded addresses into a dynamic section marked writable.
        if ((segment.p_flags & PF_W) != 0 && !mapped.holding(segment.p_vaddr, length)->writable)
            return segmentName(i, segment) +
                   ", the dynamic segment, is writable but lies in a read-only loaded segment";
        dynamic = &segment;
    }
    return std::nullopt;
}

// Reads the dynamic section up to its DT_NULL entry, as the loader does.
std::optional<std::string> readDynamic(const Mapped& mapped, const Elf64_Phdr& segment, Dynamic& dynamic) {
    const std::uint64_t count = segment.p_memsz / sizeof(Elf64_Dyn);
    bool ended = false;
    const bool read =
        mapped.forEach(segment.p_vaddr, count, sizeof(Elf64_Dyn), [&](std::uint64_t, const unsigned char* bytes) {
            const auto entry = as<Elf64_Dyn>(bytes);
            ended = entry.d_tag == DT_NULL;
            if (!ended) dynamic.add(entry.d_tag, entry.d_un.d_val);
            return !ended;
        });
    if (!read) return unreadable("its dynamic section");
    if (!ended) return "its dynamic section has no DT_NULL entry among its " + number(count) + " entries";
    return std::nullopt;
}

// The entries the loader takes without looking whether they are there, and their sizes.
std::optional<std::string> checkEntries(const Dynamic& dynamic) {
    for (const auto tag : {DT_STRTAB, DT_STRSZ, DT_SYMTAB})
        if (!dynamic[tag]) return "its dynamic section has no " + tagName(tag);
    static constexpr std::pair<Elf64_Sxword, Elf64_Sxword> kCompanions[] = {
        {DT_RELA, DT_RELASZ},     {DT_RELA, DT_RELAENT},  {DT_REL, DT_RELSZ},   {DT_REL, DT_RELENT},
        {DT_JMPREL, DT_PLTRELSZ}, {DT_JMPREL, DT_PLTREL}, {DT_RELR, DT_RELRSZ}, {DT_RELR, DT_RELRENT},
    };
    for (const auto& [table, companion] : kCompanions)
        if (dynamic[table] && !dynamic[companion])
            return "its dynamic section has " + tagName(table) + " but no " + tagName(companion);
    if (kPltGotReserved != 0 && dynamic[DT_JMPREL] && !dynamic[DT_PLTGOT])
        return "its dynamic section has DT_JMPREL but no DT_PLTGOT";
    static constexpr std::pair<Elf64_Sxword, std::uint64_t> kEntrySizes[] = {
        {DT_SYMENT, sizeof(Elf64_Sym)},
        {DT_RELAENT, sizeof(Elf64_Rela)},
        {DT_RELENT, sizeof(Elf64_Rel)},
        {DT_RELRENT, sizeof(Elf64_Relr)},
    };
    for (const auto& [tag, size] : kEntrySizes)
        if (dynamic[tag] && *dynamic[tag] != size)
            return "its " + tagName(tag) + " is " + number(*dynamic[tag]) + ", not " + number(size);
    // The loaders of the 64-bit machines here know relocations with addends only.
    if (dynamic[DT_PLTREL] && *dynamic[DT_PLTREL] != DT_RELA)
        return "its DT_PLTREL is " + number(*dynamic[DT_PLTREL]) + ", not DT_RELA (" + number(DT_RELA) + ")";
    return std::nullopt;
}

std::optional<std::string> checkStrings(const Library& library) {
    const std::uint64_t table = *library.dynamic[DT_STRTAB];
    const std::uint64_t size = library.stringTableSize();
    if (!library.mapped.inFile(table, size))
        return outsideTheFileBytes("its string table DT_STRTAB", table, number(size) + " bytes");
    // The loader reads names up to their NUL byte.
    char last = 0;
    if (size > 0 && !library.mapped.read(table + size - 1, &last, 1)) return unreadable("its string table");
    if (last != 0) return std::string("its string table does not end with a NUL byte");
    if (const auto& name = library.dynamic.highestName(); name && name->second >= size)
        return stringPastTheTable("its " + tagName(name->first) + " entry", name->second, size);
    return std::nullopt;
}

// The SysV hash table: every bucket and chain entry names one of its symbols.
std::optional<std::string> checkHash(Library& library, std::uint64_t table) {
    const Mapped& mapped = library.mapped;
    std::uint32_t head[2];  // buckets, chain entries (one a symbol)
    if (!mapped.inFile(table, sizeof head)) return outsideTheFileBytes("its hash table DT_HASH", table, "8 bytes");
    if (!mapped.read(table, head, sizeof head)) return unreadable("its hash table");
    const std::uint64_t entries = std::uint64_t{head[0]} + head[1];
    const std::uint64_t size = sizeof head + entries * sizeof(std::uint32_t);
    if (!mapped.inFile(table, size))
        return outsideTheFileBytes("its hash table DT_HASH", table, number(size) + " bytes");
    if (auto problem =
            mapped.firstProblem("its hash table", table + sizeof head, entries, sizeof(std::uint32_t),
                                [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
                                    const auto symbol = as<std::uint32_t>(bytes);
                                    if (symbol < head[1]) return std::nullopt;
                                    return "its hash table entry " + number(i) + " names symbol " + number(symbol) +
                                           ", past its " + number(head[1]) + " symbols";
                                }))
        return problem;
    library.symbols = std::max<std::uint64_t>(library.symbols, head[1]);
    return std::nullopt;
}

// The GNU hash table: its bloom filter, buckets naming hashed symbols, and the chain of the last
// bucket, which ends where the hashed symbols end.
std::optional<std::string> checkGnuHash(Library& library, std::uint64_t table) {
    const Mapped& mapped = library.mapped;
    std::uint32_t head[4];  // buckets, first hashed symbol, bloom filter words, bloom shift
    const std::string name = "its GNU hash table DT_GNU_HASH";
    if (!mapped.inFile(table, sizeof head)) return outsideTheFileBytes(name, table, "16 bytes");
    if (!mapped.read(table, head, sizeof head)) return unreadable("its GNU hash table");
    const std::uint32_t buckets = head[0], first = head[1], bloom = head[2];
    if (bloom == 0 || (bloom & (bloom - 1)) != 0)
        return "its GNU hash table has a bloom filter of " + number(bloom) + " words, not a power of two";
    const std::uint64_t bucketsAt = sizeof head + std::uint64_t{bloom} * sizeof(Elf64_Addr);
    const std::uint64_t size = bucketsAt + std::uint64_t{buckets} * sizeof(std::uint32_t);
    if (!mapped.inFile(table, size)) return outsideTheFileBytes(name, table, number(size) + " bytes");
    std::uint32_t last = 0;
    if (auto problem =
            mapped.firstProblem("its GNU hash table", table + bucketsAt, buckets, sizeof(std::uint32_t),
                                [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
                                    const auto symbol = as<std::uint32_t>(bytes);
                                    if (symbol != 0 && symbol < first)
                                        return "its GNU hash bucket " + number(i) + " names symbol " + number(symbol) +
                                               ", before the first hashed symbol " + number(first);
                                    last = std::max(last, symbol);
                                    return std::nullopt;
                                }))
        return problem;
    if (last == 0) return std::nullopt;
    // Every chain runs forward to its end mark, so none reaches past the end of the last bucket's chain.
    const std::uint64_t chain = advance(table + size, (std::uint64_t{last} - first) * sizeof(std::uint32_t));
    const std::string chainName = "its GNU hash chain of symbol " + number(last);
    if (!mapped.inFile(chain, sizeof(std::uint32_t))) return outsideTheFileBytes(chainName, chain, "4 bytes");
    std::optional<std::uint64_t> end;
    if (!mapped.forEach(chain, mapped.fileBytesFrom(chain) / sizeof(std::uint32_t), sizeof(std::uint32_t),
                        [&](std::uint64_t i, const unsigned char* bytes) {
                            if ((as<std::uint32_t>(bytes) & 1) != 0) end = i;
                            return !end;
                        }))
        return unreadable("its GNU hash table");
    if (!end) return chainName + " runs past the file bytes of its loaded segment without an end";
    library.symbols = std::max(library.symbols, std::uint64_t{last} + *end + 1);
    return std::nullopt;
}

std::string writesOutside(Elf64_Sxword table, std::uint64_t index, const std::string& type, std::uint64_t target) {
    return "its relocation " + number(index) + " in " + tagName(table) + type + " writes at address " + number(target) +
           ", outside the writable loaded segments";
}

// A table of relocations: each writes a word inside a segment the loader may write, and names a
// symbol the symbol table holds. The first DT_RELACOUNT (DT_RELCOUNT) ones the loader takes as
// relative whatever their type.
struct RelocationTable {
    Elf64_Sxword tag;
    Elf64_Sxword sizeTag;
    std::size_t entrySize;
    Elf64_Sxword relativeCountTag;
};

constexpr RelocationTable kRelocationTables[] = {
    {DT_RELA, DT_RELASZ, sizeof(Elf64_Rela), DT_RELACOUNT},
    {DT_REL, DT_RELSZ, sizeof(Elf64_Rel), DT_RELCOUNT},
    {DT_JMPREL, DT_PLTRELSZ, sizeof(Elf64_Rela), DT_NULL},
};

// Where a relocation table lies and how many entries it has.
std::optional<std::string> tableOf(const Library& library, Elf64_Sxword tag, Elf64_Sxword sizeTag,
                                   std::size_t entrySize, std::uint64_t& count) {
    const std::uint64_t table = *library.dynamic[tag];
    const std::uint64_t size = *library.dynamic[sizeTag];
    if (size % entrySize != 0)
        return "its " + tagName(sizeTag) + " (" + number(size) + ") is not a whole number of " + number(entrySize) +
               "-byte entries";
    if (!library.mapped.inFile(table, size))
        return outsideTheFileBytes("its relocation table " + tagName(tag), table, number(size) + " bytes");
    count = size / entrySize;
    return std::nullopt;
}

std::optional<std::string> checkRelocations(Library& library, const RelocationTable& kind) {
    if (!library.dynamic[kind.tag]) return std::nullopt;
    std::uint64_t count = 0;
    if (auto problem = tableOf(library, kind.tag, kind.sizeTag, kind.entrySize, count)) return problem;
    const std::uint64_t relative =
        kind.relativeCountTag == DT_NULL ? 0 : library.dynamic[kind.relativeCountTag].value_or(0);
    return library.mapped.firstProblem(
        "its relocation table " + tagName(kind.tag), *library.dynamic[kind.tag], count, kind.entrySize,
        [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
            const auto relocation = as<Elf64_Rel>(bytes);  // the start of an Elf64_Rela as well
            const auto type = ELF64_R_TYPE(relocation.r_info);
            if ((i < relative || type != kNoRelocation) && !library.writable(relocation.r_offset, sizeof(Elf64_Addr)))
                return writesOutside(kind.tag, i, " (type " + number(type) + ")", relocation.r_offset);
            if (i >= relative)
                library.symbols =
                    std::max<std::uint64_t>(library.symbols, std::uint64_t{ELF64_R_SYM(relocation.r_info)} + 1);
            return std::nullopt;
        });
}

// The packed relative relocations: an even entry is an address to relocate, an odd one a bitmap of
// the 63 words that follow the last address.
std::optional<std::string> checkPackedRelocations(const Library& library) {
    if (!library.dynamic[DT_RELR]) return std::nullopt;
    std::uint64_t count = 0;
    if (auto problem = tableOf(library, DT_RELR, DT_RELRSZ, sizeof(Elf64_Relr), count)) return problem;
    std::uint64_t next = 0;
    const auto check = [&](std::uint64_t index, std::uint64_t target) -> std::optional<std::string> {
        if (library.writable(target, sizeof(Elf64_Addr))) return std::nullopt;
        return writesOutside(DT_RELR, index, "", target);
    };
    return library.mapped.firstProblem(
        "its relocation table DT_RELR", *library.dynamic[DT_RELR], count, sizeof(Elf64_Relr),
        [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
            const auto entry = as<Elf64_Relr>(bytes);
            if ((entry & 1) == 0) {
                next = advance(entry, sizeof(Elf64_Addr));
                return check(i, entry);
            }
            for (unsigned bit = 1; bit < 64; ++bit)
                if (((entry >> bit) & 1) != 0)
                    if (auto problem = check(i, advance(next, (bit - 1) * sizeof(Elf64_Addr)))) return problem;
            next = advance(next, 63 * sizeof(Elf64_Addr));
            return std::nullopt;
        });
}

// The symbols the hash tables and relocations reach lie in the symbol table, name strings of the
// string table, and have their versions in the version table.
std::optional<std::string> checkSymbols(const Library& library) {
    const std::uint64_t table = *library.dynamic[DT_SYMTAB];
    const std::uint64_t count = library.symbols;
    if (!library.mapped.tableInFile(table, count, sizeof(Elf64_Sym)))
        return outsideTheFileBytes("its symbol table DT_SYMTAB", table, number(count) + " entries");
    if (auto problem = library.mapped.firstProblem(
            "its symbol table", table, count, sizeof(Elf64_Sym),
            [&](std::uint64_t i, const unsigned char* bytes) -> std::optional<std::string> {
                const auto symbol = as<Elf64_Sym>(bytes);
                if (symbol.st_name < library.stringTableSize()) return std::nullopt;
                return stringPastTheTable("its symbol " + number(i), symbol.st_name, library.stringTableSize());
            }))
        return problem;
    if (const auto versions = library.dynamic[DT_VERSYM];
        versions && !library.mapped.tableInFile(*versions, count, sizeof(Elf64_Half)))
        return outsideTheFileBytes("its symbol version table DT_VERSYM", *versions, number(count) + " entries");
    return std::nullopt;
}

// A chain of version records (needs or definitions), each the head of a chain of auxiliary records;
// the loader follows both by their offsets to the next record until one is 0.
struct VersionChain {
    Elf64_Sxword tag;
    const char* what;
    std::size_t size;
    std::size_t nameField;  // the name's offset in the string table, or size when the record has none
    std::size_t auxField;
    std::size_t nextField;
    std::size_t auxSize;
    std::size_t auxNameField;
    std::size_t auxNextField;
};

constexpr VersionChain kVersionChains[] = {
    {DT_VERNEED, "version need", sizeof(Elf64_Verneed), offsetof(Elf64_Verneed, vn_file),
     offsetof(Elf64_Verneed, vn_aux), offsetof(Elf64_Verneed, vn_next), sizeof(Elf64_Vernaux),
     offsetof(Elf64_Vernaux, vna_name), offsetof(Elf64_Vernaux, vna_next)},
    {DT_VERDEF, "version definition", sizeof(Elf64_Verdef), sizeof(Elf64_Verdef), offsetof(Elf64_Verdef, vd_aux),
     offsetof(Elf64_Verdef, vd_next), sizeof(Elf64_Verdaux), offsetof(Elf64_Verdaux, vda_name),
     offsetof(Elf64_Verdaux, vda_next)},
};

std::optional<std::string> checkVersions(const Library& library, const VersionChain& chain) {
    const auto start = library.dynamic[chain.tag];
    if (!start) return std::nullopt;
    std::uint64_t records = 0;
    // Reads a record of the chain into bytes, after checking where it lies and the name it gives.
    const auto record = [&](const std::string& what, std::uint64_t address, std::size_t size, std::size_t nameField,
                            unsigned char* bytes) -> std::optional<std::string> {
        if (++records > kMaxVersionRecords)
            return "its " + std::string(chain.what) + "s (" + tagName(chain.tag) + ") run on past " +
                   number(kMaxVersionRecords) + " records";
        if (!library.mapped.inFile(address, size)) return outsideTheFileBytes(what, address, number(size) + " bytes");
        if (!library.mapped.read(address, bytes, size)) return unreadable(what);
        if (nameField < size) {
            const auto name = as<std::uint32_t>(bytes + nameField);
            if (name >= library.stringTableSize()) return stringPastTheTable(what, name, library.stringTableSize());
        }
        return std::nullopt;
    };
    unsigned char bytes[sizeof(Elf64_Verdef)];
    unsigned char aux[sizeof(Elf64_Vernaux)];
    static_assert(sizeof bytes >= sizeof(Elf64_Verneed) && sizeof aux >= sizeof(Elf64_Verdaux));
    std::uint64_t address = *start;
    for (std::uint64_t i = 0;; ++i) {
        const std::string what = "its " + std::string(chain.what) + " " + number(i);
        if (auto problem = record(what, address, chain.size, chain.nameField, bytes)) return problem;
        std::uint64_t auxAddress = advance(address, as<std::uint32_t>(bytes + chain.auxField));
        for (std::uint64_t j = 0;; ++j) {
            const std::string auxWhat = what + "'s auxiliary record " + number(j);
            if (auto problem = record(auxWhat, auxAddress, chain.auxSize, chain.auxNameField, aux)) return problem;
            const auto next = as<std::uint32_t>(aux + chain.auxNextField);
            if (next == 0) break;
            auxAddress = advance(auxAddress, next);
        }
        const auto next = as<std::uint32_t>(bytes + chain.nextField);
        if (next == 0) return std::nullopt;
        address = advance(address, next);
    }
}

// Binding lazily, the loader writes the words that begin the PLT's global offset table.
std::optional<std::string> checkPltGot(const Library& library) {
    if (kPltGotReserved == 0 || !library.dynamic[DT_JMPREL]) return std::nullopt;
    const std::uint64_t table = *library.dynamic[DT_PLTGOT];
    if (library.writable(table, kPltGotReserved)) return std::nullopt;
    return "its global offset table DT_PLTGOT (address " + number(table) + ", " + number(kPltGotReserved) +
           " bytes) lies outside the writable loaded segments";
}

// The dynamic section and the tables it gives the loader, which reads and writes them before any
// check of its own: each lies in the loaded segments, and what they name lies inside them.
std::optional<std::string> checkDynamic(const std::vector<Elf64_Phdr>& segments, const Read& read) {
    const Mapped mapped(segments, read);
    const Elf64_Phdr* segment = nullptr;
    if (auto problem = checkReadSegments(segments, mapped, segment)) return problem;
    if (segment == nullptr) return std::nullopt;  // the loader refuses it by itself
    Library library{mapped, {}};
    if (auto problem = readDynamic(mapped, *segment, library.dynamic)) return problem;
    if (auto problem = checkEntries(library.dynamic)) return problem;
    if (auto problem = checkStrings(library)) return problem;
    if (const auto table = library.dynamic[DT_HASH])
        if (auto problem = checkHash(library, *table)) return problem;
    if (const auto table = library.dynamic[DT_GNU_HASH])
        if (auto problem = checkGnuHash(library, *table)) return problem;
    for (const auto& kind : kRelocationTables)
        if (auto problem = checkRelocations(library, kind)) return problem;
    if (auto problem = checkPackedRelocations(library)) return problem;
    if (auto problem = checkPltGot(library)) return problem;
    if (auto problem = checkSymbols(library)) return problem;
    for (const auto& chain : kVersionChains)
        if (auto problem = checkVersions(library, chain)) return problem;
    return std::nullopt;
}

std::optional<std::string> check(std::uint64_t fileSize, const Read& read) {
    Elf64_Ehdr header;
    if (fileSize < sizeof header) return "it is too short for an ELF header (" + number(fileSize) + " bytes)";
    if (!read(0, &header, sizeof header)) return unreadable("its ELF header");
    if (auto problem = checkHeader(header)) return problem;
    std::vector<Elf64_Phdr> segments;
    if (auto problem = checkSegments(header, fileSize, read, segments)) return problem;
    if (auto problem = checkSections(header, fileSize, read)) return problem;
    return checkDynamic(segments, read);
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
