#!/usr/bin/env bash
# Sets everything up and runs the test suite:
#   bash scripts/test.sh                       normal build (build/default)
#   bash scripts/test.sh --sanitize address,undefined
#   bash scripts/test.sh --sanitize thread      only the tests labelled "concurrency"
#   bash scripts/test.sh --compiler clang       built with clang (build/clang, build/clang-<sanitizers>)
#   bash scripts/test.sh --framework PREFIX     built for the real CppMicroServices installed in PREFIX
#                                               (scripts/install-cppmicroservices.sh), in build/cppms[-...];
#                                               the tests of the framework stand-in itself are left out
# The options combine. ZQ_JOBS sets the parallel build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
compiler=""
framework=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) exec bash scripts/usage.sh scripts/test.sh ;;
    --sanitize) sanitize="$2"; shift 2 ;;
    --compiler) compiler="$2"; shift 2 ;;
    --framework) framework=$(realpath -m "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh

variant=${sanitize:-default}
compilers=()
case "$compiler" in
  "" | gcc) ;;
  clang)
    command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install -y clang" >&2; exit 1; }
    compilers=(-DCMAKE_CXX_COMPILER=clang++)
    variant="clang${sanitize:+-$sanitize}" ;;
  *) echo "unknown compiler $compiler (gcc or clang)" >&2; exit 2 ;;
esac
frameworks=()
if [ -n "$framework" ]; then
  [ -d "$framework" ] || { echo "no CppMicroServices installed in $framework" >&2; exit 1; }
  frameworks=(-DZQ_FRAMEWORK=cppmicroservices -DCMAKE_PREFIX_PATH="$framework")
  variant="cppms-$variant"
  variant=${variant%-default}
fi
build="build/${variant//,/-}"
jobs=${ZQ_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON -DZQ_SANITIZE="$sanitize" \
  "${compilers[@]}" "${frameworks[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

# The real framework's component runtime dlopens libraries with thread-local data, whose entries
# this toolchain's LeakSanitizer misreads and crashes on at exit ("Tracer caught signal 11"): it
# scans no thread-local data there, and so misses the loader's own bookkeeping, suppressed.
if [ -n "$framework" ] && [[ "$sanitize" == *address* ]]; then
  export LSAN_OPTIONS="use_tls=0:print_suppressions=0:suppressions=$PWD/scripts/lsan-dynamic-loader.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)
if [ "$sanitize" = "thread" ]; then
  ctest_args+=(-L concurrency)
fi
if [ -n "$framework" ]; then
  ctest_args+=(-LE standin)
fi
ctest "${ctest_args[@]}"
