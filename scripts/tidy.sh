#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the sources of the library and of the
# host stand-ins (framework/, custom/, bindings/, host/) and fails on any finding:
#   bash scripts/tidy.sh
# It installs clang-tidy-14 when it is missing (as root) and configures build/tidy with clang for
# its compile_commands.json; nothing is built. The tests are left out: they do on purpose what the
# checks warn of (read moved-from objects, make objects only to see them throw, stand in for libc's
# allocator). ZQ_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in -h | --help) exec bash scripts/usage.sh scripts/tidy.sh ;; esac

bash scripts/install-deps.sh clang-tidy-14

build=build/tidy
jobs=${ZQ_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_EXAMPLES=OFF -DZQ_BUILD_BENCH=OFF >/dev/null

# Each source once (some are compiled into more than one target), only from the four folders:
# generated sources live in the build folder.
root=$PWD
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  while read -r file; do
    case "$file" in "$root"/framework/* | "$root"/custom/* | "$root"/bindings/* | "$root"/host/*) echo "$file" ;; esac
  done | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "tidy: no sources in $build/compile_commands.json" >&2; exit 1; }

# One clang-tidy a source, its report printed whole; the count of compiler warnings clang-tidy
# hides is dropped.
tidy_one='out=$(clang-tidy-14 -p "$0" --quiet "$1" 2>&1); rc=$?
[ -z "$out" ] || printf "%s\n" "$out" | grep -v -E "^[0-9]+ warnings? (generated|treated as errors)\.$"
exit $rc'
if printf '%s\n' "${files[@]}" | xargs -d '\n' -P "$jobs" -n 1 bash -c "$tidy_one" "$build"; then
  echo "tidy: ${#files[@]} sources, no findings"
else
  echo "tidy: findings above (fix them, or NOLINT(check) with the reason on the line)" >&2
  exit 1
fi
