#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests and the packaging script need it:
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGS...]
# quiet, in a Wine prefix of its own in the cache, with the Qt and MinGW run-time DLLs found without
# copying them, and with every QT_* variable handed on (Wine passes QT_* to a Windows program only
# when it is spelled WINEQT_*).
set -euo pipefail
cache=${MORSEVIB_WIN_CACHE:-$HOME/.cache/morsevib-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installation prompts

dll_dirs=("$cache/qt-6.4.2-mingw64/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  dll_dirs+=("$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
done
path=""
for dir in "${dll_dirs[@]}"; do path+="Z:${dir//\//\\};"; done
export WINEPATH="$path${WINEPATH:-}"

# A new prefix announces itself on stderr once: make it quietly first.
[ -d "$WINEPREFIX" ] || wine wineboot --init >/dev/null 2>&1 || true

for name in $(compgen -e); do
  case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
exec wine "$@"
