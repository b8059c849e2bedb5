#!/usr/bin/env bash
# The Windows build in one command: cross-builds morsevib.exe, morsevib-levels.exe and the tests
# with MinGW-w64, runs the tests under Wine (headless, offscreen platform), checks that
# morsevib-levels.exe prints byte for byte what the Linux build prints, and writes
# dist/morsevib-<version>-windows-x64.zip.
#   scripts/package-windows.sh            build, test, compare, zip
#   scripts/package-windows.sh --test     build, test, compare (what CI runs)
# Qt and GoogleTest for Windows are built once into the cache ($MORSEVIB_WIN_CACHE, default
# ~/.cache/morsevib-windows); the first Qt build takes about 70 to 120 minutes on two cores (one
# run at a time builds it, others wait; an interrupted build resumes).
# The build folder is build-windows/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/scripts/windows
cache=${MORSEVIB_WIN_CACHE:-$HOME/.cache/morsevib-windows}
qt=$cache/qt-6.4.2-mingw64
gtest=$cache/googletest-mingw64
build=$root/build-windows
zip_too=1
[ "${1:-}" = "--test" ] && zip_too=0

"$here/install-deps.sh"
"$here/build-qt.sh"
"$here/build-googletest.sh"

# --- The cross-build. Qt's toolchain file finds Qt for Windows and hands on to ours.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"

# --- The tests under Wine, without a display: the offscreen platform, whose font database on
# Windows reads only the folder QT_QPA_FONTDIR names.
fonts=$build/fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation2/Liberation{Sans,Serif}-*.ttf "$fonts/"
# Qt's Russian translations beside the tests, where the program finds them beside itself.
mkdir -p "$build/tests/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$build/tests/translations/"
echo "Running the Windows tests under Wine:"
(cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
   QT_QPA_FONTDIR="Z:${fonts//\//\\}" ctest --output-on-failure --timeout 900 --parallel "$(nproc)")

# --- The command-line companion agrees with the Linux build.
linux_build=$root/build
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux_build" --target morsevib-levels --parallel "$(nproc)" >/dev/null
"$here/compare-levels.sh" "$linux_build/cli/morsevib-levels" "$build/cli/morsevib-levels.exe"

[ $zip_too -eq 1 ] || exit 0

# --- The folder that the zip holds: the programs, the DLLs they import from Qt and MinGW (Windows'
# own DLLs are on every Windows), the windows platform plugin and the native style, the help
# book, the fonts, Qt's Russian translations, the licences and the README.
version=$(sed -n 's/^project(morsevib VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=morsevib-$version
stage=$build/stage/$name
rm -rf "$build/stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/fonts" "$stage/translations" "$stage/licenses"
cp "$build/app/morsevib.exe" "$build/cli/morsevib-levels.exe" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
# The native look; without it Qt falls back to its own Fusion style.
[ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ] && cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp -r "$build/app/morsevib-help" "$stage/"
rm -f "$stage/morsevib-help/.copied"
cp "$fonts"/*.ttf "$stage/fonts/"
# Qt's own dialogs in Russian; the program looks for them in "translations" beside itself.
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"

dll_dirs=("$qt/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  dll_dirs+=("$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
done
declare -A copied=()
queue=("$stage"/*.exe "$stage"/platforms/*.dll)
[ -f "$stage/styles/qwindowsvistastyle.dll" ] && queue+=("$stage/styles/qwindowsvistastyle.dll")
while [ ${#queue[@]} -gt 0 ]; do
  binary=${queue[0]}; queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "${copied[$dll]:-}" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        copied[$dll]=1
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done
find "$stage" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

cp /usr/share/common-licenses/LGPL-3 "$stage/licenses/Qt-LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$stage/licenses/GPL-3.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$stage/licenses/fonts-liberation.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/mingw-w64-gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-winpthread.txt"
cp "$root/packaging/copyright" "$stage/licenses/morsevib.txt"
# Notepad wants the byte order mark and CR LF.
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/; s/\$/\r/" "$root/packaging/windows/README.txt"; } \
  >"$stage/README.txt"

mkdir -p "$root/dist"
zip_file=$root/dist/$name-windows-x64.zip
rm -f "$zip_file"
(cd "$build/stage" && zip -q -r -X "$zip_file" "$name")

# --- Unpacked elsewhere, with nothing of the build on its path, the programs start.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
(cd "$check" && unzip -q "$zip_file")
levels_out=$(cd "$check/$name" && WINEPREFIX=$cache/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  wine ./morsevib-levels.exe --check 0.2688)
[ "$(echo "$levels_out" | tail -1)" = "level,yes" ] || { echo "The unpacked morsevib-levels.exe failed: $levels_out" >&2; exit 1; }
# The window program under a virtual X server with the windows platform: still running after 20 s
# means it found its DLLs and plugins and shows its title screen.
status=0
(cd "$check/$name" && WINEPREFIX=$cache/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
   timeout 20 xvfb-run -a wine ./morsevib.exe) || status=$?
WINEPREFIX=$cache/wine wineserver -k 2>/dev/null || true
[ $status -eq 124 ] || { echo "The unpacked morsevib.exe ended at once (status $status)" >&2; exit 1; }
echo "Wrote $zip_file ($(du -h "$zip_file" | cut -f1)); the unpacked programs start."
