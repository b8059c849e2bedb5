#!/usr/bin/env bash
# morsevib-levels.exe under Wine must print, byte for byte, what the Linux build prints:
#   scripts/windows/compare-levels.sh LINUX_PROGRAM WINDOWS_PROGRAM.exe
# Runs both on the same argument sets (the reference cases of the tests, D2, finer steps)
# and compares standard output, standard error, the exit status and the files written: the
# pictures, the report's figure (a PDF, its creation date aside) and its data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$(readlink -f "$1")
windows=$(readlink -f "$2")
cases=(
  ""
  "--check 0.2688"
  "--check 0.5"
  "--check 0.27 --png picture.png"
  "--E2 1.3 --square --png picture.png --size 320x240"
  "--E1 4.7 --E2 5"
  "--check 4.7471"
  "--check 5"
  "--B 0"
  "--step 0"
  "--h 0.001 --step 0.01"
  "--M 1.007 --E2 1"
  "--M 0.7"
  "--M 1.0 --square --png picture.png"
  "--check 0.783 --h 0.00003"
  "--M 2 --check 0.3"
  "--E2 2 --square --step 0.002"
  "--check 0.2688 --h 0.00005"
  "--foo"
  "--R0 abc"
  "--h 1,5"
  "--help"
  "--figure figure.pdf --data data.csv"
  "--check 0.2688 --square --figure figure.pdf --data data.csv"
  "--M 0.7 --figure figure.png"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for arguments in "${cases[@]}"; do
  for side in linux windows; do
    mkdir -p "$work/$side"
    status=0
    # Word splitting of $arguments is wanted: each case is a list of plain words.
    # shellcheck disable=SC2086
    if [ $side = linux ]; then
      (cd "$work/$side" && "$linux" $arguments >out 2>err) || status=$?
    else
      (cd "$work/$side" && "$here/wine-run.sh" "$windows" $arguments >out 2>err) || status=$?
    fi
    echo $status >"$work/$side/status"
  done
  differing=""
  for side in linux windows; do
    [ ! -e "$work/$side/figure.pdf" ] || LC_ALL=C sed -i 's|/CreationDate (D:[^)]*)|/CreationDate ()|' "$work/$side/figure.pdf"
  done
  for file in out err status picture.png figure.pdf figure.png data.csv; do
    if [ -e "$work/linux/$file" ] || [ -e "$work/windows/$file" ]; then
      cmp -s "$work/linux/$file" "$work/windows/$file" || differing+=" $file"
    fi
  done
  verdict=same
  [ -z "$differing" ] || verdict="DIFFERS in$differing"
  printf '%-60s %s (%s lines, exit %s)\n' "morsevib-levels ${arguments:-(defaults)}" "$verdict" \
    "$(wc -l <"$work/linux/out")" "$(cat "$work/linux/status")"
  if [ "$verdict" != same ]; then
    failed=1
    diff <(cat "$work/linux/out" "$work/linux/err") <(cat "$work/windows/out" "$work/windows/err") | head -20 || true
  fi
  rm -rf "$work/linux" "$work/windows"
done
[ $failed -eq 0 ] && echo "morsevib-levels: Windows and Linux builds agree byte for byte."
exit $failed
