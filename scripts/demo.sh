#!/usr/bin/env bash
# Sets everything up and runs the demo: installs the sample handler-service bundle from the
# installation root laid out in build/default/examples/demo_root and works on the sample folder.
#   bash scripts/demo.sh [installation-root [sample-folder]]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/default
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON -DZQ_SANITIZE="" >/dev/null
# The build speaks only when it fails, so the demo's own lines stand alone.
log="$build/demo-build.log"
cmake --build "$build" -j "$(nproc)" --target zq_demo >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

"$build/examples/zq_demo" "$@"
