#include "foundation/cppmicroservices/LoadProbe.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/cppmicroservices/LoadProbeProtocol.hpp"

extern char** environ;

namespace foundation::cppmicroservices {
namespace {

std::string errorText(int error) { return std::error_code(error, std::system_category()).message(); }

long long nanoseconds(const timespec& time) { return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec; }

// How a helper that ended by itself ended, from its wait status.
std::string ending(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = ::strsignal(signal);
        return "signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Sends all bytes; false when the helper is gone. Never raises SIGPIPE in the host.
bool sendAll(int channel, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(channel, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// An answer, or why none came.
struct Answer {
    enum { kComplete, kClosed, kLate } state = kClosed;
    char kind = 0;
    std::string text;
};

// Reads one answer until its end byte, the end of the stream or the deadline.
Answer receive(int channel, std::chrono::steady_clock::time_point deadline) {
    Answer answer;
    std::string bytes;
    for (;;) {
        // An answer that came while the host was busy is read even when the deadline has passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{channel, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1 << 30)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return answer;
        if (polled == 0) {
            if (left.count() > 0) continue;
            answer.state = Answer::kLate;
            return answer;
        }
        char buffer[4096];
        const ssize_t n = ::recv(channel, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return answer;
        const char* end = static_cast<const char*>(std::memchr(buffer, probe::kEnd, static_cast<std::size_t>(n)));
        bytes.append(buffer, end ? static_cast<std::size_t>(end - buffer) : static_cast<std::size_t>(n));
        if (bytes.size() > probe::kMaxText + 1) bytes.resize(probe::kMaxText + 1);
        if (end && !bytes.empty()) {
            answer.state = Answer::kComplete;
            answer.kind = bytes[0];
            answer.text = bytes.substr(1);
            return answer;
        }
        if (end) return answer;  // an end byte without a kind: not an answer
    }
}

// Gives the descriptor a number above the standard streams, so that the helper's standard input
// can be made from it whatever the host has open.
int aboveStandardStreams(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

}  // namespace

std::string loadProbeProgram() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&loadProbeProgram), &info) == 0 || info.dli_fname == nullptr) return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / "zq_bundle_probe").string();
}

LoadProbe::LoadProbe(std::string program, std::chrono::milliseconds timeLimit)
    : fProgram(std::move(program)), fTimeLimit(timeLimit) {}

LoadProbe::~LoadProbe() { stop(); }

std::optional<std::string> LoadProbe::start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return "no channel to it: " + errorText(errno);
    const int host = ends[0];
    const int helper = aboveStandardStreams(ends[1]);
    if (helper < 0) {
        const int error = errno;
        ::close(host);
        return "no channel to it: " + errorText(error);
    }
    // The helper gets the channel as its standard input, nothing on its standard output (a library
    // may print there), the host's standard error, no other descriptor, no blocked signal and every
    // signal's default action. Its only argument is its name: paths come over the channel.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, helper, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = fProgram;
    char* argv[] = {name.data(), nullptr};
    const int spawned = ::posix_spawn(&fPid, fProgram.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(helper);
    if (spawned != 0) {
        ::close(host);
        fPid = -1;
        return "the program '" + fProgram + "' cannot be started: " + errorText(spawned);
    }
    fChannel = host;
    return std::nullopt;
}

std::string LoadProbe::stop() {
    if (fPid < 0) return {};
    ::close(fChannel);
    fChannel = -1;
    // Killing a helper that has ended already changes nothing; its status is still the one it ended with.
    ::kill(fPid, SIGKILL);
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(fPid, &status, 0)) < 0 && errno == EINTR) {
    }
    fPid = -1;
    if (waited < 0) return {};  // the host reaps its children itself
    return ending(status);
}

std::optional<std::string> LoadProbe::problem(const std::string& path) {
    if (auto failure = begin(path)) return failure;
    return wait();
}

std::optional<std::string> LoadProbe::begin(const std::string& path) {
    if (path.size() > probe::kMaxText || path.find(probe::kEnd) != std::string::npos)
        return std::string("its path cannot be handed to a separate process");
    // A helper that ended since the last answer (a thread that a library started may end it) is
    // not handed the next library: its end would be blamed on it.
    if (fPid >= 0) {
        pollfd idle{fChannel, POLLIN, 0};
        if (::poll(&idle, 1, 0) != 0) stop();
    }
    if (fPid < 0) {
        if (auto failure = start()) return "it cannot be tried in a separate process: " + *failure;
    }
    fDeadline = std::chrono::steady_clock::now() + fTimeLimit;
    fSent = sendAll(fChannel, path + probe::kEnd);
    return std::nullopt;
}

std::optional<std::string> LoadProbe::wait() {
    const Answer answer = fSent ? receive(fChannel, fDeadline) : Answer{};
    fSent = false;
    if (answer.state == Answer::kLate) {
        stop();
        return "it did not load within " + std::to_string(fTimeLimit.count()) + " ms in a separate process";
    }
    if (answer.state == Answer::kClosed) {
        const std::string how = stop();
        return "loading it ended a separate process" + (how.empty() ? std::string() : " with " + how);
    }
    if (answer.kind == probe::kLoaded || answer.kind == probe::kRefused) return std::nullopt;
    // The helper's loader is left locked by the exception; it ends itself.
    stop();
    if (answer.kind == probe::kThrew) return "a global constructor threw: " + answer.text;
    if (answer.kind == probe::kThrewOther)
        return std::string("a global constructor threw an exception that is not a std::exception");
    return std::string("a separate process that tried it gave no answer that can be read");
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
           changed == other.changed;
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

}  // namespace foundation::cppmicroservices
