#pragma once
// The names of the benchmark's handler services, shared by their bundle and the benchmark: the
// k-th service has its own ID, file type, task type and extension; a bundle may also give its
// services extensions that every seventh of them shares (one of kSharedExtensions per prefix).
#include <string>

namespace bench {

// How many service classes the benchmark bundle has (set by bench/CMakeLists.txt); no layout uses more.
inline constexpr int kMaxServices = BENCH_MAX_SERVICES;
inline constexpr int kSharedExtensions = 7;

inline std::string serviceName(int k) { return "BenchService" + std::to_string(k); }
inline std::string fileType(int k) { return "bench_type_" + std::to_string(k); }
inline std::string taskType(int k) { return "bench_task_" + std::to_string(k); }
inline std::string extension(int k) { return "e" + std::to_string(k); }
inline std::string sharedExtension(const std::string& prefix, int k) {
    return prefix + std::to_string(k % kSharedExtensions);
}

}  // namespace bench
