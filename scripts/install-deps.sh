#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need. Quick when all are there.
# Every program a test starts comes from one of these packages; scripts/check-test-tools.sh checks
# that each is on the PATH afterwards.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev libxkbcommon-dev
          libgtest-dev googletest fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
          clang libclang-rt-14-dev # clang: the libFuzzer target of the number texts
          poppler-utils python3    # the tests read the report's PDF and its CSV back with them
          xvfb openbox x11-utils   # the desktop tests: an X server, a window manager, xprop,
          x11-xkb-utils xdotool    # setxkbmap to switch the keyboard layout, xdotool to press keys
          fonts-wine)              # Windows' bitmap "MS Sans Serif", which the window font must not become
if [ "${1:-}" = "--screens" ]; then
  packages+=(xauth imagemagick)
fi
exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
