#!/usr/bin/env bash
# The Windows build in one command: cross-builds morsevib.exe, morsevib-levels.exe and the tests
# with MinGW-w64, runs the tests under Wine (headless, offscreen platform), checks that
# morsevib-levels.exe prints byte for byte what the Linux build prints, and writes
# dist/morsevib-<version>-windows-x64.zip and dist/morsevib-<version>-windows-x64.msi, the MSI
# tried in a fresh Wine prefix (installed, run, uninstalled: scripts/windows/test-msi.sh).
#   scripts/package-windows.sh            build, test, compare, zip, MSI
#   scripts/package-windows.sh --test     build, test, compare (what CI runs)
#   scripts/package-windows.sh -DMORSEVIB_INSTITUTION="..."   CMake options for the build
# CMake options are kept in the build folder's cache for later runs, as with cmake itself.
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
cmake_options=()
for argument in "$@"; do
  case $argument in
    --test) zip_too=0 ;;
    -D*) cmake_options+=("$argument") ;;
    *) echo "usage: scripts/package-windows.sh [--test] [-DOPTION=VALUE ...]" >&2; exit 2 ;;
  esac
done

"$here/install-deps.sh"
"$here/build-qt.sh"
"$here/build-googletest.sh"

# --- The cross-build. Qt's toolchain file finds Qt for Windows and hands on to ours. Configured
# on every run, so that options given now take effect in a build folder made earlier.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" "${cmake_options[@]}" >/dev/null
else
  cmake -S "$root" -B "$build" "${cmake_options[@]}" >/dev/null
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# --- The tests under Wine, without a display: the offscreen platform, whose font database on
# Windows reads only the folder QT_QPA_FONTDIR names.
fonts=$build/fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation2/Liberation{Sans,Serif}-*.ttf "$fonts/"
# Windows' own bitmap "MS Sans Serif" (Wine's Cyrillic copy), as every Windows has it: the tests
# see it, the zip does not carry it.
cp /usr/share/wine/fonts/sserifer.fon "$fonts/"
# Qt's Russian translations beside the tests, where the program finds them beside itself.
mkdir -p "$build/tests/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$build/tests/translations/"
# The tests' Wine prefix is theirs alone: Qt settings that a dialog of an older build left there
# would keep the test of the save dialog's settings from running.
"$here/wine-run.sh" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
# The fonts beside the test programs too, where the program finds them beside itself (the test
# under Windows' own platform reads them from there).
mkdir -p "$build/tests/fonts"
cp "$fonts"/*.ttf "$build/tests/fonts/"
echo "Running the Windows tests under Wine:"
# In the C locale, which Wine takes for US English: Windows then runs the Western code pages, in
# which Russian file names survive only through the wide command line.
run_tests() {
  (cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
     QT_QPA_FONTDIR="Z:${fonts//\//\\}" ctest --timeout 900 "$@")
}
test_log=$build/windows-tests.log
run_tests --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" | tee "$test_log"
# A skipped test counts as passed by CTest. Under Wine a test may skip only for a reason outside
# the program (a tool or a file system that Windows or this machine lacks); any other skip means
# that something it needed was missing or taken by another test, and fails the run.
outside_reasons='not installed: |no file system can be mounted|neither a full device nor|could not act as an ordinary user'
unexplained=0
for name in $(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*$/\1/p' "$test_log"); do
  # GoogleTest prints its reason on the line after "…: Skipped".
  reason=$(run_tests -V -R "^${name//./\\.}\$" 2>&1 | grep -A1 -m1 ': Skipped$' | tail -1 | sed 's/^[0-9]*: //' || true)
  if echo "$reason" | grep -Eq "$outside_reasons"; then
    echo "Skipped for a reason outside the program: $name: $reason"
  else
    echo "*** A Windows test skipped without a reason outside the program: $name: $reason" >&2
    unexplained=1
  fi
done
[ $unexplained -eq 0 ] || exit 1

# --- The command-line companion agrees with the Linux build.
linux_build=$root/build
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux_build" --target morsevib-levels --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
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
# The third-party code in our Qt DLLs, from Qt's attribution files, and where their source is.
qt_source=$(ls -d "$cache"/src/qtbase-everywhere-src-*/ | head -1)
"$here/qt-notices.py" "$qt_source" "$stage/licenses/Qt-third-party.txt"
qt_dsc=$(ls "$cache"/src/qt6-base_*.dsc | head -1)
qt_debian_version=$(sed -n 's/^Version: //p' "$qt_dsc")
qt_orig=$(ls "$cache"/src/qt6-base_*.orig.tar.xz | head -1)
mkdir -p "$stage/licenses/qt-source"
cp "$here/build-qt.sh" "$here/mingw-toolchain.cmake" "$stage/licenses/qt-source/"
sed -e "s|@QT_DEBIAN_VERSION@|$qt_debian_version|g" -e "s|@QT_VERSION@|${qt_debian_version%%+*}|g" \
    -e "s|@QT_ORIG@|$(basename "$qt_orig")|g" -e "s|@QT_SHA256@|$(sha256sum "$qt_orig" | cut -d' ' -f1)|g" \
    -e "s|@QT_DEBIAN_TAR@|$(basename "$(ls "$cache"/src/qt6-base_*.debian.tar.xz | head -1)")|g" \
    -e 's/$/\r/' "$root/packaging/windows/qt-source.txt" >"$stage/licenses/qt-source/README.txt"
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

# --- The MSI, from the same folder: wixl-heat lists its files, packaging/windows/morsevib.wxs
# adds the Start-menu entries and the entry in «Программы и компоненты». wixl stores the
# texts in the code page its environment names (WINDOWS_LANGUAGE) and leaves the database's own
# code page unset, which Windows would read in the system's code page: the Cyrillic one is set.
msi_work=$build/msi
rm -rf "$msi_work"
mkdir -p "$msi_work"
cp "$root/packaging/windows/morsevib.wxs" "$root/packaging/windows/morsevib.ico" "$msi_work/"
(cd "$build/stage" && find "$name" -type f | LC_ALL=C sort |
   wixl-heat -p "$name/" --win64 --component-group ProgramFiles --var var.SourceDir --directory-ref INSTALLDIR) \
  >"$msi_work/files.wxs"
msi_file=$root/dist/$name-windows-x64.msi
rm -f "$msi_file"
# wixl finds the sources by paths relative to where it runs.
(cd "$msi_work" && WINDOWS_LANGUAGE=ru wixl -a x64 -D Version="$version" -D SourceDir="../stage/$name" \
   -D IconFile=morsevib.ico -D Win64=yes -o "$msi_file" morsevib.wxs files.wxs)
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$msi_work/_ForceCodepage.idt"
(cd "$msi_work" && WINDOWS_LANGUAGE=ru msibuild "$msi_file" -i _ForceCodepage.idt)
"$here/test-msi.sh" "$msi_file" "$linux_build/cli/morsevib-levels"
echo "Wrote $msi_file ($(du -h "$msi_file" | cut -f1))."
