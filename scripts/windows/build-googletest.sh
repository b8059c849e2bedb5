#!/usr/bin/env bash
# Cross-builds GoogleTest for 64-bit Windows from Debian's /usr/src/googletest into the cache;
# does nothing when it is there. About a minute and a half.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MORSEVIB_WIN_CACHE:-$HOME/.cache/morsevib-windows}
prefix=$cache/googletest-mingw64
[ -f "$prefix/.complete" ] && { echo "GoogleTest for Windows: $prefix"; exit 0; }
build=$cache/googletest-build
rm -rf "$build" "$prefix"
cmake -S /usr/src/googletest -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >/dev/null
nice -n 10 cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --install "$build" >/dev/null
touch "$prefix/.complete"
rm -rf "$build"
echo "GoogleTest for Windows: $prefix"
