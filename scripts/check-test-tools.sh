#!/usr/bin/env bash
# Fails, naming each one, when a program that the tests start is not on the PATH. Run after
# scripts/install-deps.sh: a missing program would otherwise make its tests skip or fail far
# from the cause.
set -uo pipefail
tools=(Xvfb openbox xprop setxkbmap xdotool pdfinfo pdftotext pdftoppm python3)
missing=()
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Programs the tests start are not on the PATH: ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 1
fi
