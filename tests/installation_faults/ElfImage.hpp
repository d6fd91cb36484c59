#pragma once
// Reading and spoiling the bytes of a built bundle library: its ELF header, program headers, and the
// dynamic section and the tables it gives, found as the loader finds them, so that a test spoils one
// field whatever the layout of the build.
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport::elf {

using Bytes = std::vector<unsigned char>;

inline constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

inline Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class Record>
Record recordAt(const Bytes& bytes, std::uint64_t offset) {
    if (offset > bytes.size() || sizeof(Record) > bytes.size() - offset)
        throw std::out_of_range("no record at offset " + std::to_string(offset));
    Record record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    return record;
}

// Edits a record of the image in place through a copy, whatever the alignment of its offset.
template <class Record>
void edit(Bytes& bytes, std::uint64_t offset, const std::function<void(Record&)>& change) {
    Record record = recordAt<Record>(bytes, offset);
    change(record);
    std::memcpy(bytes.data() + offset, &record, sizeof record);
}

inline Elf64_Ehdr headerOf(const Bytes& bytes) { return recordAt<Elf64_Ehdr>(bytes, 0); }

inline void editHeader(Bytes& bytes, const std::function<void(Elf64_Ehdr&)>& change) {
    edit<Elf64_Ehdr>(bytes, 0, change);
}

inline std::vector<Elf64_Phdr> segmentsOf(const Bytes& bytes) {
    const auto header = headerOf(bytes);
    std::vector<Elf64_Phdr> segments;
    for (std::size_t i = 0; i < header.e_phnum; ++i)
        segments.push_back(recordAt<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr)));
    return segments;
}

// Edits every program header of the given type, or only the one of them with the given rank.
inline void editSegments(Bytes& bytes, Elf64_Word type, const std::function<void(Elf64_Phdr&)>& change, int rank = -1) {
    const auto header = headerOf(bytes);
    int seen = 0;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        edit<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr), [&](Elf64_Phdr& segment) {
            if (segment.p_type != type) return;
            if (rank < 0 || seen == rank) change(segment);
            ++seen;
        });
    }
}

inline Elf64_Phdr segmentOfType(const Bytes& bytes, Elf64_Word type) {
    for (const auto& segment : segmentsOf(bytes))
        if (segment.p_type == type) return segment;
    throw std::out_of_range("no segment of type " + std::to_string(type));
}

// The file offset of a loaded address, as a loaded segment maps it.
inline std::uint64_t fileOffsetOf(const Bytes& bytes, std::uint64_t address) {
    for (const auto& s : segmentsOf(bytes))
        if (s.p_type == PT_LOAD && address >= s.p_vaddr && address - s.p_vaddr < s.p_filesz)
            return s.p_offset + (address - s.p_vaddr);
    throw std::out_of_range("address " + std::to_string(address) + " is not in the file");
}

template <class Record>
Record recordAtAddress(const Bytes& bytes, std::uint64_t address) {
    return recordAt<Record>(bytes, fileOffsetOf(bytes, address));
}

template <class Record>
void editAt(Bytes& bytes, std::uint64_t address, const std::function<void(Record&)>& change) {
    edit<Record>(bytes, fileOffsetOf(bytes, address), change);
}

// The file offsets of the dynamic entries before DT_NULL.
inline std::vector<std::uint64_t> dynamicEntries(const Bytes& bytes) {
    std::vector<std::uint64_t> entries;
    for (std::uint64_t at = fileOffsetOf(bytes, segmentOfType(bytes, PT_DYNAMIC).p_vaddr);; at += sizeof(Elf64_Dyn)) {
        if (recordAt<Elf64_Dyn>(bytes, at).d_tag == DT_NULL) return entries;
        entries.push_back(at);
    }
}

// The file offset of the first dynamic entry of the tag.
inline std::uint64_t dynamicEntry(const Bytes& bytes, Elf64_Sxword tag) {
    for (const auto at : dynamicEntries(bytes))
        if (recordAt<Elf64_Dyn>(bytes, at).d_tag == tag) return at;
    throw std::out_of_range("no dynamic entry of tag " + std::to_string(tag));
}

inline std::uint64_t dynamicValue(const Bytes& bytes, Elf64_Sxword tag) {
    return recordAt<Elf64_Dyn>(bytes, dynamicEntry(bytes, tag)).d_un.d_val;
}

inline void setDynamic(Bytes& bytes, Elf64_Sxword tag, std::uint64_t value) {
    edit<Elf64_Dyn>(bytes, dynamicEntry(bytes, tag), [value](Elf64_Dyn& d) { d.d_un.d_val = value; });
}

// Turns the first entry of one tag into an entry of another.
inline void retag(Bytes& bytes, Elf64_Sxword from, Elf64_Sxword to, std::uint64_t value) {
    edit<Elf64_Dyn>(bytes, dynamicEntry(bytes, from), [to, value](Elf64_Dyn& d) {
        d.d_tag = to;
        d.d_un.d_val = value;
    });
}

// An entry the loader of a shared object passes over, to stand in for a removed one.
inline void removeDynamic(Bytes& bytes, Elf64_Sxword tag) { retag(bytes, tag, DT_DEBUG, 0); }

// Edits a relocation of a table with addends (DT_RELA, DT_JMPREL) by its index.
inline void editRelocation(Bytes& bytes, Elf64_Sxword table, std::uint64_t index,
                           const std::function<void(Elf64_Rela&)>& change) {
    editAt<Elf64_Rela>(bytes, dynamicValue(bytes, table) + index * sizeof(Elf64_Rela), change);
}

}  // namespace testsupport::elf
