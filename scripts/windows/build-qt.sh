#!/usr/bin/env bash
# Cross-builds the small Qt that morsevib needs for 64-bit Windows from Debian's own qt6-base
# source package, into a cache outside the work tree; does nothing when the cache is complete.
#   scripts/windows/build-qt.sh            (cache: $MORSEVIB_WIN_CACHE, default ~/.cache/morsevib-windows)
# The first build takes about 35 CPU-minutes (measured: 5 min 22 s on 15 cores, with the packages it
# installs; about 20 minutes on two idle cores); a build that was interrupted goes on where it
# stopped when this runs again. It starts $CMAKE_BUILD_PARALLEL_LEVEL compilers when that is set,
# one per core otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MORSEVIB_WIN_CACHE:-$HOME/.cache/morsevib-windows}
qt_version=6.4.2
prefix=$cache/qt-$qt_version-mingw64
[ -f "$prefix/.complete" ] && { echo "Qt for Windows: $prefix"; exit 0; }

# One build at a time: a second run waits for the first and then finds the cache complete.
mkdir -p "$cache"
exec 9>"$cache/qt.lock"
if ! flock -n 9; then
  echo "Another run is building Qt for Windows; waiting for it."
  flock 9
fi
[ -f "$prefix/.complete" ] && { echo "Qt for Windows: $prefix"; exit 0; }

"$here/install-deps.sh"
mkdir -p "$cache/src"
cd "$cache/src"
if [ ! -d qtbase-everywhere-src-$qt_version ]; then
  if ! ls qt6-base_$qt_version*.orig.tar.xz >/dev/null 2>&1; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # The source of the very Qt whose host tools (moc, rcc, uic) the cross-build runs.
    revision=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    # apt-get source needs a deb-src twin of the Debian entry; one added here is taken away again
    # once the source is downloaded, with the package lists it brought.
    src_list=/etc/apt/sources.list.d/morsevib-deb-src.sources
    added_src_list=0
    if ! apt-get source --download-only "qt6-base=$revision" >/dev/null 2>&1; then
      if [ ! -f "$src_list" ]; then
        # The twin of Debian's own entries, where they are in the deb822 form Debian 12 installs.
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
          sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
        else
          printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
            'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
        fi | $sudo tee "$src_list" >/dev/null
        added_src_list=1
      fi
      $sudo apt-get update -qq
      status=0
      apt-get source --download-only "qt6-base=$revision" || status=$?
      if [ $added_src_list -eq 1 ]; then
        $sudo rm -f "$src_list"
        $sudo apt-get update -qq || true
      fi
      [ $status -eq 0 ] || { echo "The archive has no source of qt6-base $revision" >&2; exit 1; }
    fi
  fi
  tar xf qt6-base_$qt_version*.orig.tar.xz
fi

build=$cache/qt-build
if [ -f "$build/build.ninja" ]; then
  # An interrupted build goes on where it stopped.
  echo "Resuming the Qt build in $build"
  cd "$build"
else
  rm -rf "$build"; mkdir -p "$build"; cd "$build"
  # The dfsg source lacks Wintab (tablet events) and Direct2D is off, so DirectWrite 3 must be off too.
  nice -n 10 "$cache/src/qtbase-everywhere-src-$qt_version/configure" \
    -prefix "$prefix" -release -shared \
    -xplatform win32-g++ -qt-host-path /usr \
    -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-direct2d \
    -no-feature-vulkan -no-feature-sql -no-feature-network -no-feature-printsupport \
    -no-feature-concurrent -no-feature-xml -no-feature-tabletevent -no-feature-directwrite3 \
    -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng -qt-libjpeg -qt-doubleconversion \
    -- -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
       -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
fi
nice -n 10 cmake --build . --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --install .
touch "$prefix/.complete"
rm -rf "$build"
echo "Qt for Windows: $prefix"
