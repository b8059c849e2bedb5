#!/usr/bin/env bash
# Debian packages for the Windows cross-build and for running its tests under Wine.
set -euo pipefail
packages=(g++-mingw-w64-x86-64 mingw-w64-tools wine64 wine ninja-build zip unzip xvfb xauth dpkg-dev xz-utils
          qt6-base-dev qt6-base-dev-tools googletest fonts-liberation2 fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
