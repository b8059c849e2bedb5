#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need. Quick when all are there.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev libxkbcommon-dev
          libgtest-dev googletest fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
          clang libclang-rt-14-dev # clang: the libFuzzer target of the number texts
          poppler-utils python3    # the tests read the report's PDF and its CSV back with them
          xvfb openbox x11-utils   # the desktop tests: an X server, a window manager, xprop
          fonts-wine)              # Windows' bitmap "MS Sans Serif", which the window font must not become
if [ "${1:-}" = "--screens" ]; then
  packages+=(xauth imagemagick xdotool)
fi
exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
