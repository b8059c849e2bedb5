#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments (e.g. noquest) go to it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display: start it under a virtual X server, e.g. xvfb-run -a ./run.sh${*:+ $*} (Debian package xvfb)" >&2
  exit 1
fi
exec build/app/morsevib "$@"
