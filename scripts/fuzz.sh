#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (build/fuzz, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target at once, one process each, for a fixed time on
# a fresh copy of its seeds (its folder's seeds/ and those its build made in its build folder's
# seeds/), with its dictionary and options:
#   bash scripts/fuzz.sh [target ...]     all targets, or the named ones (e.g. manifest ldap_filter)
#   bash scripts/fuzz.sh --help           this text, building nothing
# Environment: FUZZ_SECONDS per target (60), FUZZ_JOBS build jobs (nproc), FUZZ_TIMEOUT seconds
# per input (25), FUZZ_RSS_MB memory limit per target (2048).
# Prints one line per target and fails when any target finds a crash, a leak, a slow or a
# too-large input; the inputs found stay in the run's folder, which the failing lines name.
set -euo pipefail
cd "$(dirname "$0")/.."

for arg in "$@"; do
  case "$arg" in
    -h | --help) exec bash scripts/usage.sh scripts/fuzz.sh ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
  esac
done

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
per_input=${FUZZ_TIMEOUT:-25}
rss_mb=${FUZZ_RSS_MB:-2048}

bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null; then
  echo "The fuzz targets need clang and libFuzzer. Run as root:" >&2
  echo "  apt-get update && apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON \
  -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_EXAMPLES=OFF -DZQ_BUILD_BENCH=OFF -DZQ_BUILD_FUZZERS=ON \
  -DZQ_SANITIZE=address,undefined,float-cast-overflow,float-divide-by-zero >/dev/null
cmake --build "$build" -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/tests/fuzz/*/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz" >&2
  exit 1
fi

run=$(mktemp -d -t zq-fuzz.XXXXXX)
pids=()
for name in "${targets[@]}"; do
  exe="$build/tests/fuzz/$name/fuzz_$name"
  source="tests/fuzz/$name"
  if [ ! -x "$exe" ]; then
    echo "no fuzz target $name" >&2
    exit 1
  fi
  mkdir -p "$run/$name/corpus" "$run/$name/artifacts"
  for seeds in "$source/seeds" "$build/tests/fuzz/$name/seeds"; do
    if [ -d "$seeds" ]; then cp -R "$seeds/." "$run/$name/corpus/"; fi
  done
  args=("$run/$name/corpus" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb="$rss_mb"
        -print_final_stats=1 -artifact_prefix="$run/$name/artifacts/")
  [ -f "$source/$name.dict" ] && args+=(-dict="$source/$name.dict")
  if [ -f "$source/options" ]; then
    read -r -a extra < <(grep -v '^#' "$source/options" | tr '\n' ' ') || true
    args+=("${extra[@]}")
  fi
  "$exe" "${args[@]}" >"$run/$name/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log="$run/$name/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9]*' "$log" | tail -n 1 || true)
  found=$(ls -A "$run/$name/artifacts")
  if [ "$status" -eq 0 ] && [ -z "$found" ]; then
    printf '%-16s ok     %s runs, %s\n' "$name" "${runs:-?}" "${coverage:-no coverage reported}"
  else
    failed=1
    printf '%-16s FAILED (exit %s) %s runs, %s; inputs in %s, log %s\n' "$name" "$status" "${runs:-?}" \
      "${coverage:-no coverage reported}" "$run/$name/artifacts" "$log"
  fi
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
rm -rf "$run"
