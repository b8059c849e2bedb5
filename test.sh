#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Non-zero exit on any failure.
# $CMAKE_BUILD_PARALLEL_LEVEL compilers and $CTEST_PARALLEL_LEVEL tests at a time when they are
# set, one per core otherwise.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/check-test-tools.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
cd build && ctest --output-on-failure --timeout 600 --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
