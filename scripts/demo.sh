#!/usr/bin/env bash
# usage: bash scripts/demo.sh [installation-root [sample-folder]]
#
# Installs what is missing, builds build/default and runs zq_demo: it installs the handler-service
# bundles of the installation root (its service folder bin/plurnix/alm_services), lists them, finds
# the service for "txt" files and works on the sample folder. Relative folders are taken from the
# current folder. Both default to the ones laid out in build/default/examples (demo_root, samples).
set -euo pipefail
scripts="$(cd "$(dirname "$0")" && pwd)"
case "${1:-}" in -h | --help) exec bash "$scripts/usage.sh" "$0" ;; esac
[ $# -le 2 ] || { bash "$scripts/usage.sh" "$0" >&2; exit 2; }

bash "$scripts/install-deps.sh"

build="$scripts/../build/default"
cmake -S "$scripts/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON -DZQ_SANITIZE="" >/dev/null
# The build speaks only when it fails, so the demo's own lines stand alone.
log="$build/demo-build.log"
cmake --build "$build" -j "$(nproc)" --target zq_demo >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

"$build/examples/zq_demo" "$@"
