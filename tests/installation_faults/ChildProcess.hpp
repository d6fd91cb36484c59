#pragma once
// Runs a piece of a test in a forked child process, so that a scenario that installs once per process,
// or that may kill its process, does so in a process of its own. The child's text report comes back
// through a pipe; a child that dies or hangs is told apart from one that reports.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>

namespace testsupport {

struct ChildResult {
    int status = 0;      // as waitpid gives it
    std::string report;  // what the child wrote

    bool exited() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string death() const {
        if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
        return "the child exited with status " + std::to_string(WEXITSTATUS(status));
    }
};

// Forks; the child runs body and writes its answer back, then ends without running exit handlers
// (status 3 when body threw).
// A child that runs longer than the alarm is killed by it.
inline ChildResult runInChild(const std::function<std::string()>& body, unsigned alarmSeconds = 60) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::alarm(alarmSeconds);
        std::string report;
        try {
            report = body();
        } catch (...) {
            ::_exit(3);  // never back into the parent's test run
        }
        for (std::size_t written = 0; written < report.size();) {
            const ssize_t n = ::write(pipeEnds[1], report.data() + written, report.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(2);
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    while (::waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace testsupport
