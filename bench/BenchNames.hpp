#pragma once
// The names of the benchmark's handler services, shared by their bundle and the benchmark: the
// k-th service has its own ID, file type and extension.
#include <string>

namespace bench {

// How many service classes the benchmark bundle registers; no layout uses more.
inline constexpr int kMaxServices = 1024;

inline std::string serviceName(int k) { return "BenchService" + std::to_string(k); }
inline std::string fileType(int k) { return "bench_type_" + std::to_string(k); }
inline std::string extension(int k) { return "e" + std::to_string(k); }

}  // namespace bench
