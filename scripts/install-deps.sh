#!/usr/bin/env bash
# usage: bash scripts/install-deps.sh [package ...]
# Installs the Debian packages the build needs, and the packages named (such as doxygen for the
# docs). As root it runs apt-get for what is missing; otherwise it prints the command to run.
set -euo pipefail
case "${1:-}" in -h | --help) exec bash "$(dirname "$0")/usage.sh" "$0" ;; esac

packages=(cmake ninja-build g++ libboost-dev libboost-thread-dev libboost-system-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev pkgconf
          clang libclang-rt-14-dev "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
