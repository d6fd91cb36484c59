/*
 * Measures one registry installation in a fresh process. The parent side starts the running
 * executable again with the child flag and with its standard output going into a pipe; the child
 * times its first registry fetch and prints the result. The parent reads the pipe to its end, then
 * waits for the child and parses the text. Failures end as exit code 1 in the child and as
 * exceptions in the parent.
 */
#include "InstallationChild.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "foundation/I18n.hpp"
#include "foundation/cppmicroservices/FrameworkAccess.hpp"
#include "framework/HandlerServiceManager.hpp"

extern char** environ;

namespace bench {

int runInstallationChild(const std::string& root) {
    try {
        foundation::cppmicroservices::setInstallationRoot(fl::i18n::to_ustring(root));
        // The framework itself is the host's and starts before the library asks for it.
        foundation::cppmicroservices::getFramework();
        const auto start = std::chrono::steady_clock::now();
        auto registry = alm::HandlerServiceManager::get();
        const auto took = std::chrono::steady_clock::now() - start;
        // The clock has stopped by now, so counting and printing are not measured.
        std::cout << std::chrono::duration_cast<std::chrono::nanoseconds>(took).count() << " "
                  << registry->getInstalledServicesMetaData().size() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "installation child: " << e.what() << "\n";
        return 1;
    }
}

InstallationRun runInstallationInChild(const std::string& root) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // Local copies, because argv takes pointers to writable characters.
    std::string self = "/proc/self/exe", flag = kInstallationChildFlag, folder = root;
    char* argv[] = {self.data(), flag.data(), folder.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, read would not report the end of the output and the
    // loop below would hang.
    close(out[1]);

    std::string text;
    char buffer[256];
    // Skipped if the spawn failed; otherwise reads until 0, the end of the output, and retries
    // when a signal interrupts it.
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    if (spawned != 0) throw std::runtime_error("cannot start the installation child");
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost the installation child");
    // A child ended by a signal fails here too, not just one with a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the installation child failed");

    long long nanoseconds = 0;
    InstallationRun run;
    std::istringstream in(text);
    if (!(in >> nanoseconds >> run.services)) throw std::runtime_error("the installation child printed '" + text + "'");
    run.seconds = static_cast<double>(nanoseconds) * 1e-9;
    return run;
}

}  // namespace bench
