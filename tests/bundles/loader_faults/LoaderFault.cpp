// A global constructor that fails while the library is loaded, in the way its macro names.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

#if defined(LOADER_FAULT_CUT)
// Puts a copy of the library's first 4 KiB in place of its file, as a truncated update would
// after the library was checked; the loading process keeps its mapping of the whole file.
void replaceOwnFileByItsStart() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&replaceOwnFileByItsStart), &info) == 0 || info.dli_fname == nullptr) return;
    const std::string path = info.dli_fname;
    std::ifstream in(path, std::ios::binary);
    std::string start(4096, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    const std::string cut = path + ".cut";
    std::ofstream(cut, std::ios::binary) << start;
    std::rename(cut.c_str(), path.c_str());
}
#endif

struct Fault {
    Fault() {
#if defined(LOADER_FAULT_THROW)
        throw std::runtime_error("loader fault: the constructor throws");
#elif defined(LOADER_FAULT_ABORT)
        std::abort();
#elif defined(LOADER_FAULT_SEGFAULT)
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
#elif defined(LOADER_FAULT_HANG)
        for (;;) ::sleep(1000);
#elif defined(LOADER_FAULT_CUT)
        replaceOwnFileByItsStart();
#else
#error "a loader fault bundle is built with one LOADER_FAULT_ macro"
#endif
    }
};

const Fault fault;

}  // namespace
