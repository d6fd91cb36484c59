// The check of a bundle library's ELF headers and dynamic section, over a real built bundle and spoilt
// copies of it, one field each.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "foundation/cppmicroservices/ElfCheck.hpp"
#include "installation_faults/ElfImage.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace testsupport::elf;
// The largest 64-bit offset. An offset near it overflows once a size is added: kMax - 8 plus a
// table of 56 bytes wraps round to 47, which a plain comparison with the file size would let
// through.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// These two texts are shared by many rows of kImages, as the reason or as the detail, so a change
// of the check's wording has to be followed here once.
constexpr const char* kOutside = "lies outside the file bytes of the loaded segments";
constexpr const char* kNotWritable = "outside the writable loaded segments";

// Moves the entry of a tag 1 GiB away from the library's base.
void moveFar(Bytes& b, Elf64_Sxword tag) { setDynamic(b, tag, dynamicValue(b, tag) + kGiB); }

// Gives the library packed relative relocations in place of its count of relative ones, written over
// its build ID, which nothing reads while loading.
void packRelocations(Bytes& b, const std::vector<Elf64_Relr>& entries) {
    // The build ID is the place to write because its bytes lie in a loaded segment, so the new
    // table itself passes as loaded file bytes and only its entries are left to refuse.
    const auto note = segmentOfType(b, PT_NOTE);
    const auto head = recordAt<Elf64_Nhdr>(b, fileOffsetOf(b, note.p_vaddr));
    // A failed ASSERT here records the failure and leaves only this helper; the calling test goes
    // on with the image as it then stands.
    ASSERT_EQ(head.n_type, NT_GNU_BUILD_ID);
    // The entries must fit in the descriptor, or they would overwrite what follows the note. A
    // 20-byte build ID, for example, has room for two entries of 8 bytes.
    ASSERT_GE(head.n_descsz, entries.size() * sizeof(Elf64_Relr));
    // The descriptor follows the 12-byte note header and the name, which is padded to a multiple
    // of 4. With the 4-byte name "GNU" and its NUL, (4 + 3) & ~3 is 4, so the entries begin 16
    // bytes into the note.
    const std::uint64_t at = note.p_vaddr + sizeof head + ((head.n_namesz + 3) & ~3u);
    ASSERT_EQ(at % alignof(Elf64_Relr), 0u);
    std::memcpy(b.data() + fileOffsetOf(b, at), entries.data(), entries.size() * sizeof(Elf64_Relr));
    // The three tags a packed table needs take over existing dynamic entries, so the dynamic
    // section neither grows nor moves. The entries given up are a relocation count and the
    // termination functions; the image is only examined here, never loaded.
    retag(b, DT_RELACOUNT, DT_RELR, at);
    retag(b, DT_FINI_ARRAY, DT_RELRSZ, entries.size() * sizeof(Elf64_Relr));
    retag(b, DT_FINI_ARRAYSZ, DT_RELRENT, sizeof(Elf64_Relr));
}

// The end of the last loaded segment's memory.
std::uint64_t loadedEnd(const Bytes& b) {
    // ELF orders loadable segments by ascending address, so the last one met in the table also
    // ends highest. The result stays 0 when there is none.
    std::uint64_t end = 0;
    for (const auto& s : segmentsOf(b))
        if (s.p_type == PT_LOAD) end = s.p_vaddr + s.p_memsz;
    return end;
}

// The highest GNU hash bucket's place: the buckets follow a 16-byte head and the bloom filter.
std::uint64_t lastGnuBucket(const Bytes& b) {
    // The table's head is four 32-bit words: the bucket count at 0, the first hashed symbol at 4,
    // the bloom filter's size at 8 and its shift at 12. The filter's words are 8 bytes each in a
    // 64-bit file, so a filter of 2 words puts the first bucket at table + 32.
    const std::uint64_t table = dynamicValue(b, DT_GNU_HASH);
    const auto buckets = recordAtAddress<std::uint32_t>(b, table);
    const auto bloom = recordAtAddress<std::uint32_t>(b, table + 8);
    const std::uint64_t first = table + 16 + std::uint64_t{bloom} * 8;
    std::uint64_t highest = first;
    // Compares the symbol indexes held in the buckets but keeps the address of the bucket, because
    // the caller overwrites that word. On equal indexes the earlier bucket stays.
    for (std::uint64_t i = 0; i < buckets; ++i)
        if (recordAtAddress<std::uint32_t>(b, first + 4 * i) > recordAtAddress<std::uint32_t>(b, highest))
            highest = first + 4 * i;
    return highest;
}

// Takes a virtual address, as the dynamic section gives it, not an offset into the file.
void setWord(Bytes& b, std::uint64_t address, std::uint32_t value) {
    editAt<std::uint32_t>(b, address, [value](std::uint32_t& w) { w = value; });
}

// One case of the parameterized test: how to damage a fresh copy of the bundle, and what the
// refusal must then say.
struct Spoilt {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;            // a part of the refusal's text; none for a sound image
    const char* detail = nullptr;  // a further part of it
};

// The expected texts are fragments of the message. Numbers that depend on how the bundle was built
// are left out, while those the damage itself fixes, such as address 1073741824, are spelled out.
// A row must leave intact whatever the check looks at before the damaged field, or another refusal
// comes first.
const std::vector<Spoilt> kImages = {
    {"Intact", [](Bytes&) {}, nullptr},
    {"Empty", [](Bytes& b) { b.clear(); }, "too short for an ELF header"},
    {"FirstFourKiB", [](Bytes& b) { b.resize(4096); }, "segment"},
    // A bundle of the real framework carries its resources after the section header table.
    {"SectionHeadersCut",
     [](Bytes& b) {
         // Cuts the file one byte short of the table's end. With the table at 10000 and 30 headers
         // of 64 bytes, 11919 bytes remain of the 11920 needed.
         const auto h = headerOf(b);
         b.resize(h.e_shoff + h.e_shnum * sizeof(Elf64_Shdr) - 1);
     },
     "section header table"},
    {"Magic", [](Bytes& b) { b[EI_MAG1] = 'X'; }, "not an ELF file"},
    {"Class32", [](Bytes& b) { b[EI_CLASS] = ELFCLASS32; }, "not a 64-bit ELF file"},
    {"ByteOrder", [](Bytes& b) { b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; }, "byte order"},
    {"Version", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_version = 2; }); }, "ELF version"},
    {"Executable", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }); }, "not a shared object"},
    {"OtherMachine", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_machine ^= 0x100; }); }, "another machine"},
    {"ProgramHeaderSize", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_phentsize = 32; }); },
     "program header entry size"},
    {"NoProgramHeaders", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_phnum = 0; }); }, "program header count"},
    {"ProgramHeadersWrapAround", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_phoff = kMax - 8; }); },
     "program header table"},
    {"SectionHeadersWrapAround", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_shoff = kMax - 8; }); },
     "section header table"},
    {"TooManySections", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_shnum = 0xfeff; }); },
     "section header table"},
    {"SectionNamesOutOfRange", [](Bytes& b) { editHeader(b, [](Elf64_Ehdr& h) { h.e_shstrndx = h.e_shnum; }); },
     "section name table index"},
    {"SectionPastTheEnd",
     [](Bytes& b) {
         // Moves the section that holds the section names so that it ends one byte past the file.
         // In a file of 20000 bytes, a section of 300 bytes starts at 19701 and ends at 20001.
         const auto h = headerOf(b);
         const std::uint64_t size = b.size();
         edit<Elf64_Shdr>(b, h.e_shoff + h.e_shstrndx * sizeof(Elf64_Shdr),
                          [size](Elf64_Shdr& s) { s.sh_offset = size - s.sh_size + 1; });
     },
     "its section"},
    {"SegmentWrapsAround",
     [](Bytes& b) { editSegments(b, PT_LOAD, [](Elf64_Phdr& p) { p.p_offset = kMax - p.p_filesz / 2; }); }, "segment"},
    {"SegmentLargerInTheFile",
     [](Bytes& b) { editSegments(b, PT_LOAD, [](Elf64_Phdr& p) { p.p_memsz = p.p_filesz / 2; }); },
     "more bytes in the file than in memory"},
    {"NoLoadableSegment", [](Bytes& b) { editSegments(b, PT_LOAD, [](Elf64_Phdr& p) { p.p_type = PT_NULL; }); },
     "no loadable segment"},
    {"LoadedSegmentsOverlap",
     [](Bytes& b) {
         // Address 0 breaks the ascending order only for a loaded segment that has another before
         // it.
         editSegments(
             b, PT_LOAD, [](Elf64_Phdr& p) { p.p_vaddr = 0; }, 1);
     },
     "begins before the end of the loaded segment before it"},
    {"DynamicSegmentFar", [](Bytes& b) { editSegments(b, PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_vaddr += kGiB; }); },
     "of type 2 (address", kOutside},
    {"NoteSegmentFar", [](Bytes& b) { editSegments(b, PT_NOTE, [](Elf64_Phdr& p) { p.p_vaddr += kGiB; }); },
     "of type 4 (address", kOutside},
    {"DynamicSegmentWithoutEnd",
     [](Bytes& b) {
         // Shrinks the segment to the 16-byte entries before the terminator, so 30 entries leave
         // 480 bytes and DT_NULL falls outside. Both sizes change together, so that the segment
         // never holds more in the file than in memory, which is refused for another reason.
         const std::uint64_t size = dynamicEntries(b).size() * sizeof(Elf64_Dyn);
         editSegments(b, PT_DYNAMIC, [size](Elf64_Phdr& p) { p.p_filesz = p.p_memsz = size; });
     },
     "its dynamic section has no DT_NULL entry"},
    {"TwoDynamicSegments", [](Bytes& b) { editSegments(b, PT_NOTE, [](Elf64_Phdr& p) { p.p_type = PT_DYNAMIC; }); },
     "more than one dynamic segment"},
    {"WritableDynamicInReadOnlySegment",
     [](Bytes& b) {
         // Only loaded segments lose their write flag; the dynamic segment keeps its own, and that
         // contradiction is what must be refused.
         const auto dynamic = segmentOfType(b, PT_DYNAMIC);
         editSegments(b, PT_LOAD, [&dynamic](Elf64_Phdr& p) {
             // One unsigned comparison tests both ends of the range. For a dynamic section at
             // 0x3000, a segment at 0x2000 of 0x1800 bytes gives 0x1000 and matches, while a
             // segment at 0x4000 wraps to a huge difference and does not.
             if (dynamic.p_vaddr - p.p_vaddr < p.p_memsz) p.p_flags &= ~PF_W;
         });
     },
     "is writable but lies in a read-only loaded segment"},
    {"NoStringTable", [](Bytes& b) { removeDynamic(b, DT_STRTAB); }, "its dynamic section has no DT_STRTAB"},
    {"NoSymbolTable", [](Bytes& b) { removeDynamic(b, DT_SYMTAB); }, "its dynamic section has no DT_SYMTAB"},
    {"RelocationsWithoutEntrySize", [](Bytes& b) { removeDynamic(b, DT_RELAENT); }, "has DT_RELA but no DT_RELAENT"},
    {"PltRelocationsWithoutSize", [](Bytes& b) { removeDynamic(b, DT_PLTRELSZ); }, "has DT_JMPREL but no DT_PLTRELSZ"},
    {"RelocationEntrySize", [](Bytes& b) { setDynamic(b, DT_RELAENT, 16); }, "its DT_RELAENT is 16, not 24"},
    {"SymbolEntrySize", [](Bytes& b) { setDynamic(b, DT_SYMENT, 32); }, "its DT_SYMENT is 32, not 24"},
    {"PltRelocationsWithoutAddends", [](Bytes& b) { setDynamic(b, DT_PLTREL, DT_REL); },
     "its DT_PLTREL is 17, not DT_RELA (7)"},
    {"StringTableFar", [](Bytes& b) { moveFar(b, DT_STRTAB); }, "its string table DT_STRTAB (address", kOutside},
    {"StringTableTooLong", [](Bytes& b) { setDynamic(b, DT_STRSZ, dynamicValue(b, DT_STRSZ) + kGiB); },
     "its string table DT_STRTAB (address", kOutside},
    {"StringTableUnended", [](Bytes& b) { setDynamic(b, DT_STRSZ, dynamicValue(b, DT_STRSZ) - 1); },
     "its string table does not end with a NUL byte"},
    {"NeededNamePastStrings", [](Bytes& b) { setDynamic(b, DT_NEEDED, dynamicValue(b, DT_STRSZ) + 16); },
     "its DT_NEEDED entry names string offset", "past its string table"},
    {"RunpathPastStrings", [](Bytes& b) { setDynamic(b, DT_RUNPATH, dynamicValue(b, DT_STRSZ)); },
     "its DT_RUNPATH entry names string offset", "past its string table"},
    {"RpathPastStrings", [](Bytes& b) { retag(b, DT_RUNPATH, DT_RPATH, kGiB); },
     "its DT_RPATH entry names string offset 1073741824, past its string table"},
    {"SonamePastStrings", [](Bytes& b) { retag(b, DT_RUNPATH, DT_SONAME, kMax); },
     "its DT_SONAME entry names string offset 18446744073709551615"},
    {"SymbolTableFar", [](Bytes& b) { moveFar(b, DT_SYMTAB); }, "its symbol table DT_SYMTAB (address", kOutside},
    {"SymbolTableCut",
     [](Bytes& b) {
         // Leaves room for just one 24-byte symbol before the segment's file bytes end, so the
         // table starts inside the segment and runs out of it.
         const auto first = segmentOfType(b, PT_LOAD);
         setDynamic(b, DT_SYMTAB, first.p_vaddr + first.p_filesz - sizeof(Elf64_Sym));
     },
     "its symbol table DT_SYMTAB (address", kOutside},
    {"SymbolNamePastStrings",
     [](Bytes& b) {
         // Valid offsets run from 0 to DT_STRSZ - 1, so the size itself is the smallest offset
         // that must be refused. Symbol 1 is changed because symbol 0 is the reserved null symbol.
         const std::uint32_t past = static_cast<std::uint32_t>(dynamicValue(b, DT_STRSZ));
         editAt<Elf64_Sym>(b, dynamicValue(b, DT_SYMTAB) + sizeof(Elf64_Sym),
                           [past](Elf64_Sym& s) { s.st_name = past; });
     },
     "its symbol 1 names string offset", "past its string table"},
    {"RelocationOfFarSymbol",
     [](Bytes& b) {
         // The symbol index is the upper half of r_info, and the type in the lower half is kept.
         // Index 0xffffff is 16777215, so the symbol table would need 16777216 entries, or 384
         // MiB.
         editRelocation(b, DT_JMPREL, 0,
                        [](Elf64_Rela& r) { r.r_info = ELF64_R_INFO(0xffffff, ELF64_R_TYPE(r.r_info)); });
     },
     "its symbol table DT_SYMTAB (address", "16777216 entries) lies outside"},
    {"SymbolVersionsFar", [](Bytes& b) { moveFar(b, DT_VERSYM); }, "its symbol version table DT_VERSYM", kOutside},
    {"GnuHashFar", [](Bytes& b) { moveFar(b, DT_GNU_HASH); }, "its GNU hash table DT_GNU_HASH (address", kOutside},
    {"GnuHashBloomFilter", [](Bytes& b) { setWord(b, dynamicValue(b, DT_GNU_HASH) + 8, 3); },
     "bloom filter of 3 words, not a power of two"},
    {"GnuHashBucketBeforeTheHashedSymbols", [](Bytes& b) { setWord(b, dynamicValue(b, DT_GNU_HASH) + 4, 0xffffff); },
     "before the first hashed symbol 16777215"},
    {"GnuHashChainFar", [](Bytes& b) { setWord(b, lastGnuBucket(b), 0x40000000); },
     "its GNU hash chain of symbol 1073741824 (address", kOutside},
    {"HashFar", [](Bytes& b) { retag(b, DT_GNU_HASH, DT_HASH, dynamicValue(b, DT_GNU_HASH) + kGiB); },
     "its hash table DT_HASH (address", kOutside},
    {"HashEntryPastItsSymbols",
     [](Bytes& b) {
         // One bucket and one symbol, so that the next word (the bloom filter size) names a symbol past it.
         const std::uint64_t table = dynamicValue(b, DT_GNU_HASH);
         // The address has to be read before this step, which leaves no DT_GNU_HASH entry to read
         // it from.
         retag(b, DT_GNU_HASH, DT_HASH, table);
         // A DT_HASH table starts with its bucket count and symbol count, and its buckets follow.
         // With one symbol only index 0 is valid, and a bloom filter size is at least 1.
         setWord(b, table, 1);
         setWord(b, table + 4, 1);
     },
     "its hash table entry 0 names symbol", "past its 1 symbols"},
    {"VersionNeedsFar", [](Bytes& b) { moveFar(b, DT_VERNEED); }, "its version need 0 (address", kOutside},
    {"VersionNeedFilePastStrings",
     [](Bytes& b) {
         const std::uint32_t past = static_cast<std::uint32_t>(dynamicValue(b, DT_STRSZ));
         editAt<Elf64_Verneed>(b, dynamicValue(b, DT_VERNEED), [past](Elf64_Verneed& v) { v.vn_file = past; });
     },
     "its version need 0 names string offset", "past its string table"},
    {"VersionNeedAuxiliaryFar",
     [](Bytes& b) {
         // vn_aux counts from the start of its own record, so this points 1 GiB past the version
         // need.
         editAt<Elf64_Verneed>(b, dynamicValue(b, DT_VERNEED), [](Elf64_Verneed& v) { v.vn_aux = 0x40000000; });
     },
     "its version need 0's auxiliary record 0 (address", kOutside},
    {"VersionDefinitionsFar", [](Bytes& b) { retag(b, DT_VERNEED, DT_VERDEF, dynamicValue(b, DT_VERNEED) + kGiB); },
     "its version definition 0 (address", kOutside},
    {"RelocationsFar", [](Bytes& b) { moveFar(b, DT_RELA); }, "its relocation table DT_RELA (address", kOutside},
    {"RelocationsTooMany",
     [](Bytes& b) { setDynamic(b, DT_RELASZ, dynamicValue(b, DT_RELASZ) + kGiB / 8 * sizeof(Elf64_Rela)); },
     "its relocation table DT_RELA (address", kOutside},
    {"RelocationsPartEntry", [](Bytes& b) { setDynamic(b, DT_RELASZ, dynamicValue(b, DT_RELASZ) + 1); },
     "is not a whole number of 24-byte entries"},
    {"PltRelocationsFar", [](Bytes& b) { moveFar(b, DT_JMPREL); }, "its relocation table DT_JMPREL (address", kOutside},
    {"RelocationsWithoutAddendsFar",
     [](Bytes& b) {
         // The size and entry size have to be given along with the address, or the missing tag
         // would be refused instead. One 16-byte entry gives the "16 bytes" of the expected text.
         retag(b, DT_RELACOUNT, DT_REL, kGiB);
         retag(b, DT_FINI_ARRAY, DT_RELSZ, sizeof(Elf64_Rel));
         retag(b, DT_FINI_ARRAYSZ, DT_RELENT, sizeof(Elf64_Rel));
     },
     "its relocation table DT_REL (address 1073741824, 16 bytes)", kOutside},
    {"RelativeRelocationTargetFar",
     [](Bytes& b) { editRelocation(b, DT_RELA, 0, [](Elf64_Rela& r) { r.r_offset += kGiB; }); },
     "its relocation 0 in DT_RELA (type ", kNotWritable},
    {"RelativeRelocationTargetReadOnly",
     [](Bytes& b) { editRelocation(b, DT_RELA, 0, [](Elf64_Rela& r) { r.r_offset = 0; }); },
     "its relocation 0 in DT_RELA (type ", "writes at address 0, outside the writable loaded segments"},
    {"PltRelocationTargetFar",
     [](Bytes& b) { editRelocation(b, DT_JMPREL, 0, [](Elf64_Rela& r) { r.r_offset += kGiB; }); },
     "its relocation 0 in DT_JMPREL (type ", kNotWritable},
    {"PackedRelocationTargetFar", [](Bytes& b) { packRelocations(b, {kGiB}); },
     "its relocation 0 in DT_RELR writes at address 1073741824, outside the writable loaded segments"},
    {"PackedRelocationBitmapPastTheEnd",
     [](Bytes& b) {
         // An even entry is an address to relocate: here the last aligned word in loaded memory,
         // so that entry 0 is accepted. With the end at 0x5013 it is 0x5008. An odd entry is a
         // bitmap over the 63 words that follow; its top bit stands for the word 62 * 8 bytes
         // after 0x5010, at 0x5200, past the end.
         packRelocations(b, {(loadedEnd(b) - 8) & ~std::uint64_t{7}, (std::uint64_t{1} << 63) | 1});
     },
     "its relocation 1 in DT_RELR writes at address", kNotWritable},
    {"PackedRelocationsWithoutEntrySize",
     [](Bytes& b) {
         // This has to come first, as it creates the DT_RELRENT entry that the next step removes.
         packRelocations(b, {kGiB});
         removeDynamic(b, DT_RELRENT);
     },
     "has DT_RELR but no DT_RELRENT"},
    {"PltGlobalOffsetTableFar", [](Bytes& b) { moveFar(b, DT_PLTGOT); }, "its global offset table DT_PLTGOT (address",
     kNotWritable},
};

// Carries no state of its own; it only hands each row of kImages to the test.
class ElfImage : public ::testing::TestWithParam<Spoilt> {};

TEST_P(ElfImage, IsAcceptedOnlyWhenSound) {
    // Each case reads the bundle anew, so the damage of one row never reaches another.
    Bytes bytes = readAll(HANDLER_SERVICE_BUNDLE);
    // Checked before the damage, since some rows shorten the image. It also makes sure that
    // resizing to 4096 bytes truncates the library rather than padding it with zeros.
    ASSERT_GT(bytes.size(), 8192u);
    GetParam().spoil(bytes);
    const auto problem = foundation::cppmicroservices::ElfImageProblem(bytes.data(), bytes.size());
    if (GetParam().reason == nullptr) {
        // The streamed message is evaluated only when the expectation fails, so an empty optional
        // is never dereferenced.
        EXPECT_FALSE(problem) << *problem;
    } else {
        // Has to be an ASSERT: it ends the test when the damage went unnoticed, before the lines
        // below dereference the result.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(GetParam().reason), std::string::npos) << *problem;
        if (GetParam().detail) {
            EXPECT_NE(problem->find(GetParam().detail), std::string::npos) << *problem;
        }
    }
}

// Names each case after its row instead of its index, so a failure reads as
// Images/ElfImage.IsAcceptedOnlyWhenSound/Magic and survives a reordering of the table.
INSTANTIATE_TEST_SUITE_P(Images, ElfImage, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<Spoilt>& info) { return std::string(info.param.name); });

TEST(ElfLibrary, FilesAreCheckedWithoutBlockingOnWhatIsNoRegularFile) {
    testsupport::TempFolder folder;
    const auto pipe = (folder.path() / "pipe.so").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // opening it for reading would wait for a writer
    using foundation::cppmicroservices::ElfLibraryProblem;
    // The undamaged bundle must pass by its path too, which shows that the refusals below come
    // from the files given.
    EXPECT_FALSE(ElfLibraryProblem(HANDLER_SERVICE_BUNDLE));
    EXPECT_EQ(ElfLibraryProblem(pipe).value_or(""), "it is not a regular file");
    // A directory can be opened for reading, so it has to be refused by its file type and not by a
    // failing open.
    EXPECT_EQ(ElfLibraryProblem(folder.path().string()).value_or(""), "it is not a regular file");
    EXPECT_NE(ElfLibraryProblem((folder.path() / "gone.so").string()).value_or("").find("cannot be opened"),
              std::string::npos);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the E of ELF would become part of \x7f.
    folder.writeFile("short.so",
                     "\x7f"
                     "ELF");
    // The four bytes are a correct ELF magic, so the refusal can only come from the length; a
    // 64-bit ELF header takes 64 bytes.
    EXPECT_NE(ElfLibraryProblem((folder.path() / "short.so").string()).value_or("").find("too short"),
              std::string::npos);
}

}  // namespace
