#!/usr/bin/env bash
# Sets everything up and runs the test suite:
#   bash scripts/test.sh                       normal build (build/default)
#   bash scripts/test.sh --sanitize address,undefined
#   bash scripts/test.sh --sanitize thread      only the tests labelled "concurrency"
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) exec bash scripts/usage.sh scripts/test.sh ;;
    --sanitize) sanitize="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh

variant=${sanitize:-default}
build="build/${variant//,/-}"
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON -DZQ_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j "$jobs"

ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)
if [ "$sanitize" = "thread" ]; then
  ctest_args+=(-L concurrency)
fi
ctest "${ctest_args[@]}"
