// The check of a bundle library's ELF headers, over a real built bundle and spoilt copies of it.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "foundation/cppmicroservices/ElfCheck.hpp"
#include "support/TempFolder.hpp"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Edits a record of the image in place through a copy, whatever the alignment of its offset.
template <class Record>
void edit(Bytes& bytes, std::uint64_t offset, const std::function<void(Record&)>& change) {
    Record record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    change(record);
    std::memcpy(bytes.data() + offset, &record, sizeof record);
}

Elf64_Ehdr headerOf(const Bytes& bytes) {
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

void editHeader(Bytes& bytes, const std::function<void(Elf64_Ehdr&)>& change) { edit<Elf64_Ehdr>(bytes, 0, change); }

// Edits every program header of the given type.
void editSegments(Bytes& bytes, Elf64_Word type, const std::function<void(Elf64_Phdr&)>& change) {
    const auto header = headerOf(bytes);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        edit<Elf64_Phdr>(bytes, header.e_phoff + i * sizeof(Elf64_Phdr), [&](Elf64_Phdr& segment) {
            if (segment.p_type == type) change(segment);
        });
    }
}

struct Spoilt {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;  // a part of the refusal's text; none for a sound image
};

const std::vector<Spoilt> kImages = {
    {"Intact", [](Bytes&) {}, nullptr},
    {"Empty", [](Bytes& b) { b.clear(); }, "too short for an ELF header"},
    {"FirstFourKiB", [](Bytes& b) { b.resize(4096); }, "segment"},
    // A bundle of the real framework carries its resources after the section header table.
    {"SectionHeadersCut",
     [](Bytes& b) {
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
};

class ElfImage : public ::testing::TestWithParam<Spoilt> {};

TEST_P(ElfImage, IsAcceptedOnlyWhenSound) {
    Bytes bytes = readAll(HANDLER_SERVICE_BUNDLE);
    ASSERT_GT(bytes.size(), 8192u);
    GetParam().spoil(bytes);
    const auto problem = foundation::cppmicroservices::ElfImageProblem(bytes.data(), bytes.size());
    if (GetParam().reason == nullptr) {
        EXPECT_FALSE(problem) << *problem;
    } else {
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(GetParam().reason), std::string::npos) << *problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ElfImage, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<Spoilt>& info) { return std::string(info.param.name); });

TEST(ElfLibrary, FilesAreCheckedWithoutBlockingOnWhatIsNoRegularFile) {
    testsupport::TempFolder folder;
    const auto pipe = (folder.path() / "pipe.so").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);  // opening it for reading would wait for a writer
    using foundation::cppmicroservices::ElfLibraryProblem;
    EXPECT_FALSE(ElfLibraryProblem(HANDLER_SERVICE_BUNDLE));
    EXPECT_EQ(ElfLibraryProblem(pipe).value_or(""), "it is not a regular file");
    EXPECT_EQ(ElfLibraryProblem(folder.path().string()).value_or(""), "it is not a regular file");
    EXPECT_NE(ElfLibraryProblem((folder.path() / "gone.so").string()).value_or("").find("cannot be opened"),
              std::string::npos);
    folder.writeFile("short.so",
                     "\x7f"
                     "ELF");
    EXPECT_NE(ElfLibraryProblem((folder.path() / "short.so").string()).value_or("").find("too short"),
              std::string::npos);
}

}  // namespace
