#!/usr/bin/env bash
# Builds the reference of the installed headers with Doxygen (the target docs of build/default)
# into build/default/docs/html/index.html; installs doxygen first when it is missing (as root).
# It fails when a public member of the installed headers is undocumented, naming each one.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in -h | --help) exec bash scripts/usage.sh scripts/docs.sh ;; esac

bash scripts/install-deps.sh doxygen

build=build/default
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_WERROR=ON >/dev/null
cmake --build "$build" --target docs
echo "docs: $build/docs/html/index.html"
