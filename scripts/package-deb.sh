#!/usr/bin/env bash
# Builds the Debian package and writes it to dist/morsevib_<version>_amd64.deb, then checks it
# with lintian (any error fails the script). The build folder is build-deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-packages.sh dpkg-dev file lintian

build=build-deb
# Debian's compiler and linker flags (hardening) for what goes into the package.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
rm -rf "$build/dist"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/dist/morsevib_*_amd64.deb)
mkdir -p dist
cp "$deb" dist/
deb=dist/$(basename "$deb")

echo "lintian $deb:"
lintian --fail-on error --info "$deb"
echo "Wrote $deb"
