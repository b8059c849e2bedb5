#!/usr/bin/env bash
# Cross-builds the small Qt that morsevib needs for 64-bit Windows from Debian's own qt6-base
# source package, into a cache outside the work tree; does nothing when the cache is complete.
#   scripts/windows/build-qt.sh            (cache: $MORSEVIB_WIN_CACHE, default ~/.cache/morsevib-windows)
# The first build takes 70 to 120 minutes on two cores, longer on a busy machine; a build that was
# interrupted goes on where it stopped when this runs again.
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
    if ! apt-get source --download-only qt6-base=$qt_version+dfsg-2 >/dev/null 2>&1 &&
       ! apt-get source --download-only qt6-base >/dev/null 2>&1; then
      # apt-get source needs a deb-src twin of the Debian entry.
      $sudo tee /etc/apt/sources.list.d/morsevib-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
      $sudo apt-get update -qq
      apt-get source --download-only qt6-base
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
nice -n 10 cmake --build . --parallel "$(nproc)"
cmake --install .
touch "$prefix/.complete"
rm -rf "$build"
echo "Qt for Windows: $prefix"
