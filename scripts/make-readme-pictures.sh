#!/usr/bin/env bash
# Makes the README's pictures with the script front, in a folder and on an adapter of their own:
# start.png, the screen Glyphcraft starts with, and dialog.png, the save dialog over a letter
# being drawn.
# usage: scripts/make-readme-pictures.sh [GLYPHCRAFT [FOLDER]]
#        (defaults: build/glyphcraft and docs/pictures)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$here/build/glyphcraft}")"
mkdir -p "${2:-$here/docs/pictures}"
pictures="$(cd "${2:-$here/docs/pictures}" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A dot of the grid, (COLUMN, ROW) from 1, is the cell pair from column 2 * COLUMN of row ROW + 1.
dots() {
  local row="$1" column
  shift
  for column in "$@"; do
    printf 'mouse %d %d\ndown left\nwait 60\nup left\nwait 20\n' $((2 * column)) $((row + 1))
  done
}

{
  echo "wait 300"
  echo "mouse 13 15"
  echo "wait 100"
  echo "shot $pictures/start.png"
  # A bold A with a flat top, drawn with the mouse, then F2 with a name typed.
  dots 3 3 4 5 6
  dots 4 2 3 4 5 6 7
  for row in 5 6 7 9 10 11 12; do dots "$row" 1 2 7 8; done
  dots 8 1 2 3 4 5 6 7 8
  echo "mouse 13 15"
  echo "wait 100"
  echo "key F2"
  echo "wait 200"
  echo "key C-y"
  echo "type MYFONT"
  echo "wait 200"
  echo "shot $pictures/dialog.png"
} >"$work/script"

# The pictures depend on nothing of the user's settings.
while read -r setting; do unset "$setting"; done < <(compgen -e | grep '^GLYPHCRAFT_' || true)
status=0
(cd "$work" && GLYPHCRAFT_FRONT="script:$work/script" GLYPHCRAFT_ADAPTER="$work/adapter" \
   GLYPHCRAFT_SOUND=off "$program" >"$work/out" 2>&1) || status=$?
# The script front ends the program with 124 once the script is done.
if [ "$status" -ne 124 ]; then
  echo "make-readme-pictures: $program ended with $status:" >&2
  cat "$work/out" >&2
  exit 1
fi
echo "$pictures/start.png"
echo "$pictures/dialog.png"
