#!/usr/bin/env bash
# Builds the benchmarks (Release, build/bench) and runs them; arguments go to Google Benchmark,
# e.g. bash scripts/bench.sh --benchmark_filter=FirstLookup
# With --framework PREFIX first, against the real CppMicroServices installed in PREFIX
# (scripts/install-cppmicroservices.sh), in build/bench-cppms.
# Relative paths in them (--benchmark_out=file) are taken from the current folder. ZQ_BUILD_JOBS
# sets the build's job count (all cores by default). The output ends with the ratios that the
# benchmarks are judged by.
set -euo pipefail
scripts="$(cd "$(dirname "$0")" && pwd)"
case "${1:-}" in -h | --help) exec bash "$scripts/usage.sh" "$0" ;; esac

bash "$scripts/install-deps.sh"

build="$scripts/../build/bench"
frameworks=()
if [ "${1:-}" = "--framework" ]; then
  [ -d "${2:-}" ] || { echo "no CppMicroServices installed in '${2:-}'" >&2; exit 1; }
  frameworks=(-DZQ_FRAMEWORK=cppmicroservices -DCMAKE_PREFIX_PATH="$(realpath "$2")")
  build="$build-cppms"
  shift 2
fi
cmake -S "$scripts/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_WERROR=ON -DZQ_BUILD_BENCH=ON -DZQ_BUILD_TESTS=OFF \
  "${frameworks[@]}" >/dev/null
cmake --build "$build" -j "${ZQ_BUILD_JOBS:-$(nproc)}" --target zq_bench

"$build/bench/zq_bench" "$@"
