// The host's load probe (zq_bundle_probe): loads the bundle libraries whose paths come on its
// standard input one by one into its own process and answers how each load went, so that a library
// that crashes, aborts, hangs or throws while it loads does so here and not in the host.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "foundation/cppmicroservices/LoadProbeProtocol.hpp"

namespace probe = foundation::cppmicroservices::probe;

namespace {

// Reads one path up to its end byte; false at the end of input or on a path that is too long.
bool readPath(std::string& path) {
    path.clear();
    char c;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == probe::kEnd) return true;
        if (path.size() == probe::kMaxText) return false;
        path.push_back(c);
    }
}

void answer(char kind, std::string text) {
    if (text.size() > probe::kMaxText) text.resize(probe::kMaxText);
    std::string bytes(1, kind);
    bytes += text;
    bytes.push_back(probe::kEnd);
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(STDIN_FILENO, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(2);
        written += static_cast<std::size_t>(n);
    }
}

// The loader's error text, without a zero byte that would end the answer early.
std::string loaderError() {
    const char* text = ::dlerror();
    return text && *text ? text : "the loader gave no reason";
}

}  // namespace

// dlopen is declared not to throw, but an exception from a global constructor passes through it: called
// through a pointer of a type that may throw, the exception reaches the handlers below.
void* (*volatile const openLibrary)(const char*, int) = ::dlopen;

int main() {
    // Exit handlers and static destructors of the loaded libraries never run: the probe ends with _exit.
    for (std::string path; readPath(path);) {
        try {
            // Bound at once as the host's loader binds; a library that binds only lazily is tried so.
            if (openLibrary(path.c_str(), RTLD_NOW | RTLD_LOCAL) || openLibrary(path.c_str(), RTLD_LAZY | RTLD_LOCAL))
                answer(probe::kLoaded, {});
            else
                answer(probe::kRefused, loaderError());
        } catch (const std::exception& e) {
            // The loader's lock stays taken by the exception: this process loads nothing more.
            answer(probe::kThrew, e.what());
            ::_exit(0);
        } catch (...) {
            answer(probe::kThrewOther, {});
            ::_exit(0);
        }
    }
    ::_exit(0);
}
