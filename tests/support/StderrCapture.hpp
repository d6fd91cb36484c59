#pragma once
// Sends what the process writes to standard error into a temporary file for the lifetime of the
// object, so that a test can read what the default log sink wrote.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace testsupport {

class StderrCapture {
public:
    StderrCapture() : fFile(std::tmpfile()) {
        if (fFile == nullptr) throw std::system_error(errno, std::generic_category(), "tmpfile");
        std::fflush(stderr);
        fSaved = ::dup(STDERR_FILENO);
        if (fSaved < 0 || ::dup2(::fileno(fFile), STDERR_FILENO) < 0) {
            std::fclose(fFile);
            throw std::system_error(errno, std::generic_category(), "dup2");
        }
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(fSaved, STDERR_FILENO);
        ::close(fSaved);
        std::fclose(fFile);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // All that was written to standard error since the capture began.
    std::string text() const {
        std::fflush(stderr);
        std::string out;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(::fileno(fFile), buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }

private:
    std::FILE* fFile;
    int fSaved = -1;
};

}  // namespace testsupport
