#pragma once
// A temporary installation root for the benchmarks: copies of the benchmark bundle library in
// its service folder, each with a manifest that declares a range of the benchmark's services.
// Everything is removed again at the end.
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace bench {

class BenchRoot {
public:
    BenchRoot();
    BenchRoot(const BenchRoot&) = delete;
    BenchRoot& operator=(const BenchRoot&) = delete;

    const std::filesystem::path& path() const { return fFolder.path(); }

    // A bundle "name" whose components are the services first .. first + count - 1; each also
    // declares the shared extension of every prefix. The library is a copy of the benchmark bundle
    // library, which has every service class.
    void addBundle(const std::string& name, int first, int count, const std::vector<std::string>& prefixes = {}) const;
    // The same as a copy of the small bundle library, which has only the first service's class: its
    // other components install, but cannot be made.
    void addSmallBundle(const std::string& name, int first, int count) const;

private:
    void add(const std::string& library, const std::string& name, int first, int count,
             const std::vector<std::string>& prefixes) const;

    testsupport::TempFolder fFolder;
};

}  // namespace bench
