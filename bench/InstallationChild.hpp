#pragma once
// The installation benchmark's child process: the registry installs once per process, so each
// measured installation runs in a process of its own (this program, started with the flag).
#include <string>

namespace bench {

inline const char* const kInstallationChildFlag = "--installation-child";

// In the child: installs the bundles of the root and prints "<nanoseconds> <installed services>".
int runInstallationChild(const std::string& root);

struct InstallationRun {
    double seconds = 0;
    long services = 0;
};

// In the benchmark: runs one child for the root and reads what it measured.
InstallationRun runInstallationInChild(const std::string& root);

}  // namespace bench
