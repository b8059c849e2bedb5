#!/usr/bin/env bash
# Debian packages for the Windows cross-build and for running its tests under Wine.
set -euo pipefail
packages=(g++-mingw-w64-x86-64 mingw-w64-tools wine64 wine ninja-build zip unzip xvfb xauth dpkg-dev xz-utils
          qt6-base-dev qt6-base-dev-tools googletest fonts-liberation2 fonts-dejavu-core
          qt6-translations-l10n  # Qt's Russian texts, carried in the zip
          fonts-wine             # Windows' own fonts under Wine: message boxes, help and tooltips as on Windows
          wixl msitools python3) # the MSI; the third-party notices are read from Qt's attribution files
exec "$(dirname "$0")/../install-packages.sh" "${packages[@]}"
