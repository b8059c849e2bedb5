#!/usr/bin/env bash
# Builds the Debian package and writes it to dist/morsevib_<version>_amd64.deb, then checks it
# with lintian (any error fails the script). The build folder is build-deb/.
#   scripts/package-deb.sh [-DOPTION=VALUE ...]   CMake options, e.g. the title screen's lines
# CMake options are kept in the build folder's cache for later runs, as with cmake itself.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake_options=()
for argument in "$@"; do
  case $argument in
    -D*) cmake_options+=("$argument") ;;
    *) echo "usage: scripts/package-deb.sh [-DOPTION=VALUE ...]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
scripts/install-packages.sh dpkg-dev file lintian

build=build-deb
# Debian's compiler and linker flags (hardening) for what goes into the package.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
# Configured on every run, so that options given now take effect in a build folder made earlier.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    "${cmake_options[@]}" >/dev/null
else
  cmake -S . -B "$build" "${cmake_options[@]}" >/dev/null
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -rf "$build/dist"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/dist/morsevib_*_amd64.deb)
mkdir -p dist
cp "$deb" dist/
deb=dist/$(basename "$deb")

echo "lintian $deb:"
lintian --fail-on error --info "$deb"
echo "Wrote $deb"
