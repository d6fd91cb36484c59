#!/usr/bin/env bash
# usage: bash scripts/install-cppmicroservices.sh SOURCE PREFIX
# Builds the real CppMicroServices (3.8) from its source, offline, and installs into PREFIX what the
# library needs: the framework, Declarative Services, the component and log service APIs, the
# asynchronous work service, the code generator SCRCodeGen and the resource compiler.
#   SOURCE  a source archive (.tar.xz or .tar.gz, as `git archive` makes it) or an unpacked source folder
#   PREFIX  the installation prefix; give it to the library's build as CMAKE_PREFIX_PATH
# A second run with the same SOURCE and PREFIX only checks the installation. Installs the Debian
# packages the build needs (scripts/install-deps.sh). Built against Debian's Boost (its Boost.Nowide
# stands in for the submodule that source archives lack), with RUNPATH $ORIGIN so that the
# Declarative Services bundle finds the libraries beside it.
set -euo pipefail
case "${1:-}" in -h | --help) exec bash "$(dirname "$0")/usage.sh" "$0" ;; esac
[ $# -eq 2 ] || { echo "usage: bash scripts/install-cppmicroservices.sh SOURCE PREFIX" >&2; exit 2; }
source=$(realpath -m "$1")
prefix=$(realpath -m "$2")
[ -e "$source" ] || { echo "CppMicroServices source '$1' does not exist" >&2; exit 1; }

bash "$(dirname "$0")/install-deps.sh"

# What the installation was made from: the archive's checksum, or the folder's path.
if [ -d "$source" ]; then
  origin="folder $source"
else
  origin="archive $(sha256sum "$source" | cut -d' ' -f1)"
fi
stamp="$prefix/share/cppmicroservices3/zq-installed-from"
needed=(lib/libCppMicroServices.so lib/libDeclarativeServices.so lib/libusServiceComponent.so
        bin/SCRCodeGen3 bin/usResourceCompiler3 share/cppmicroservices3/cmake/CppMicroServicesConfig.cmake)
installed() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$origin" ] || return 1
  for f in "${needed[@]}"; do [ -e "$prefix/$f" ] || return 1; done
}
if installed; then
  echo "CppMicroServices is installed in $prefix (from $origin)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$source" ]; then
  tree="$source"
else
  case "$source" in
    *.tar.xz | *.tar.gz | *.tgz) ;;
    *) echo "CppMicroServices source '$1' is neither a .tar.xz or .tar.gz archive nor a folder" >&2; exit 1 ;;
  esac
  tar -xf "$source" -C "$work"
  tree=$(find "$work" -mindepth 1 -maxdepth 2 -name CMakeLists.txt -path '*/CMakeLists.txt' -printf '%h\n' | head -n 1)
fi
[ -f "$tree/CMakeLists.txt" ] && [ -d "$tree/compendium/DeclarativeServices" ] ||
  { echo "'$1' holds no CppMicroServices source tree" >&2; exit 1; }

# The source links its Boost.Nowide to a target boost::boost that Debian's Boost configuration does
# not define; it is defined here, after the project's first line, without touching the source.
cat > "$work/boost-target.cmake" <<'EOF'
if(US_USE_SYSTEM_BOOST AND NOT TARGET boost::boost)
  find_package(Boost 1.74 REQUIRED)
  add_library(boost::boost INTERFACE IMPORTED GLOBAL)
  target_link_libraries(boost::boost INTERFACE Boost::headers)
endif()
EOF

cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_INSTALL_RPATH='$ORIGIN' -DUS_USE_SYSTEM_BOOST=ON -DCMAKE_PROJECT_INCLUDE="$work/boost-target.cmake" \
  -DUS_BUILD_TESTING=OFF -DUS_BUILD_EXAMPLES=OFF -DUS_BUILD_DOC_HTML=OFF -DUS_BUILD_DOC_MAN=OFF \
  -DUS_ENABLE_THREADING_SUPPORT=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "configuring CppMicroServices failed" >&2; exit 1; }
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; echo "building CppMicroServices failed" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
echo "$origin" >"$stamp"
installed || { echo "the installation in $prefix lacks a part the library needs" >&2; exit 1; }
echo "CppMicroServices is installed in $prefix (from $origin)"
