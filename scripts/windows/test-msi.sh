#!/usr/bin/env bash
# The MSI as a lab administrator deploys it, in a fresh Wine prefix of its own:
#   scripts/windows/test-msi.sh PACKAGE.msi LINUX_MORSEVIB_LEVELS
# installs it silently for all users, checks the files and the Start-menu entries, runs both
# installed programs from the installed folder (morsevib-levels.exe against the Linux build, byte
# for byte), uninstalls it silently and checks that nothing of it is left.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
msi=$(readlink -f "$1")
linux_levels=$(readlink -f "$2")
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries on the host for the Start-menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wine wineboot --init >/dev/null 2>&1

installed="$WINEPREFIX/drive_c/Program Files/morsevib"
# The Start-menu folder for all users, which Windows takes for a per-machine package; Wine's
# msiexec puts it into the installing user's Start menu.
menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/morsevib"
       "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/morsevib")
fail() { echo "MSI: $*" >&2; exit 1; }

wine msiexec /i "Z:${msi//\//\\}" /qn || fail "msiexec /i failed (status $?)"
wineserver -w
for file in morsevib.exe morsevib-levels.exe Qt6Core.dll platforms/qwindows.dll morsevib-help/index.html \
            fonts/LiberationSans-Regular.ttf licenses/morsevib.txt licenses/Qt-third-party.txt README.txt; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
menu=""
for folder in "${menus[@]}"; do [ -d "$folder" ] && menu=$folder; done
[ -n "$menu" ] || fail "no Start-menu folder morsevib"
for entry in "Колебательные состояния двухатомной молекулы.lnk" "Справка morsevib.lnk"; do
  [ -f "$menu/$entry" ] || fail "no Start-menu entry «$entry» in $(ls "$menu" 2>&1)"
done
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
product=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
entry=$(wine reg query "$uninstall_key\\$product" 2>/dev/null | tr -d '\r') || fail "no entry in «Программы и компоненты»"
grep -q 'DisplayVersion.*1\.' <<<"$entry" || fail "the entry has no version: $entry"
grep -q 'Publisher.*The morsevib authors' <<<"$entry" || fail "the entry has no publisher: $entry"

# The installed programs: the first with nothing of the build on Wine's path.
check=$(cd "$installed" && wine ./morsevib-levels.exe --check 0.2688 | tr -d '\r')
[ "$(tail -1 <<<"$check")" = "level,yes" ] || fail "the installed morsevib-levels.exe failed: $check"
"$here/compare-levels.sh" "$linux_levels" "$installed/morsevib-levels.exe"
status=0
(cd "$installed" && timeout 20 xvfb-run -a wine ./morsevib.exe) || status=$?
wineserver -k 2>/dev/null || true
[ $status -eq 124 ] || fail "the installed morsevib.exe ended at once (status $status)"

wine msiexec /x "Z:${msi//\//\\}" /qn || fail "msiexec /x failed (status $?)"
wineserver -w
[ ! -e "$installed" ] || fail "left after uninstalling: $(cd "$installed" && find . | head)"
[ ! -e "$menu" ] || fail "Start-menu entries left after uninstalling: $(ls "$menu")"
! wine reg query "$uninstall_key\\$product" >/dev/null 2>&1 || fail "the «Программы и компоненты» entry is left"
! wine reg query 'HKLM\Software\morsevib' >/dev/null 2>&1 || fail "the registry key of the Start-menu entries is left"
echo "MSI: installed silently, both programs ran from $installed, uninstalled to nothing."
