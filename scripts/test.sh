#!/usr/bin/env bash
# Sets everything up and runs the test suite:
#   bash scripts/test.sh                       normal build (build/default)
#   bash scripts/test.sh --sanitize address,undefined
#   bash scripts/test.sh --sanitize thread      only the tests labelled "concurrency"
#   bash scripts/test.sh --compiler clang       built with clang (build/clang, build/clang-<sanitizers>)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
compiler=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) exec bash scripts/usage.sh scripts/test.sh ;;
    --sanitize) sanitize="$2"; shift 2 ;;
    --compiler) compiler="$2"; shift 2 ;;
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
build="build/${variant//,/-}"
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON -DZQ_SANITIZE="$sanitize" \
  "${compilers[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)
if [ "$sanitize" = "thread" ]; then
  ctest_args+=(-L concurrency)
fi
ctest "${ctest_args[@]}"
