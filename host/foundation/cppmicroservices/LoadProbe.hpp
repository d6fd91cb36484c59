#pragma once
// Tries bundle libraries in a helper process before the host's own loader maps them. A library
// whose global constructors throw leave the dynamic loader's lock taken, and one that crashes,
// aborts or hangs while it loads takes its process with it: in the helper it only ends the helper,
// which is started again for the next library. Internal to the host's framework access; exported
// for its tests.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "foundation/Export.hpp"

namespace foundation::cppmicroservices {

// The helper program: "zq_bundle_probe" in the folder of the library that holds this code, where
// the build and the installation both put it.
HOST_EXPORT std::string loadProbeProgram();

// One helper process, started when the first library is tried and again after one ended it;
// ended when the object goes.
class HOST_EXPORT LoadProbe {
public:
    LoadProbe(std::string program, std::chrono::milliseconds timeLimit);
    ~LoadProbe();
    LoadProbe(const LoadProbe&) = delete;
    LoadProbe& operator=(const LoadProbe&) = delete;

    // Why the library at the path must not be loaded into the host, or nothing when it loaded in the
    // helper, or when the helper's loader refused it with an error of its own (the host's loader then
    // refuses it the same way and reports that). The library stays loaded in the helper, as it will
    // in the host, so that each library is tried beside the ones before it.
    std::optional<std::string> problem(const std::string& path);
    // The same in two steps, so that the host can work while the helper loads: begin hands the
    // library to the helper (or gives why it cannot), wait gives the answer for the library begun.
    std::optional<std::string> begin(const std::string& path);
    std::optional<std::string> wait();

private:
    std::optional<std::string> start();
    // Ends the helper and gives how it ended when it had ended by itself (empty when that cannot be
    // told: the host reaps its children itself).
    std::string stop();

    std::string fProgram;
    std::chrono::milliseconds fTimeLimit;
    pid_t fPid = -1;
    int fChannel = -1;
    bool fSent = false;  // the library begun reached the helper
    std::chrono::steady_clock::time_point fDeadline;
};

// What identifies a file's content without reading it: the file and its size and change times.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;  // nanoseconds
    long long changed = 0;   // nanoseconds
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file a path names now, or nothing when its status cannot be read.
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace foundation::cppmicroservices
