#!/usr/bin/env bash
# Builds what is missing and starts Glyphcraft, or another of the programs: ./run.sh --help.
set -euo pipefail

usage() {
  cat <<'END'
usage: ./run.sh [PROGRAM [ARGUMENTS...]]
Installs the Debian packages that are missing, builds into build/, then starts
  ./run.sh                     Glyphcraft, the character set editor (the default)
  ./run.sh ramglyph FILE.SCR   RAMGLYPH: loads a saved font file into the adapter
  ./run.sh vgactl COMMAND      vgactl: text, shot FILE.png, font FILE, reset or show
  ./run.sh glyphfont COMMAND   glyphfont: export, import, builtin or show (--help for more)
  ./run.sh --help              this text
Settings, in the environment:
  GLYPHCRAFT_FRONT     window, terminal or script:PATH; default: window where there is a
                       display, else terminal when run from one, else an error
  GLYPHCRAFT_ADAPTER   the adapter file; default: $XDG_RUNTIME_DIR/glyphcraft/adapter,
                       else $HOME/.cache/glyphcraft/adapter
  GLYPHCRAFT_SOUND     on or off; default: on where an audio device opens
  GLYPHCRAFT_TRACE     a file that gets a line for each video BIOS call, tone and exit code
  GLYPHCRAFT_SCALE     1 to 8, the window's first scale; default: 2, less on a small screen
  GLYPHCRAFT_ASPECT    square or 4:3; default: square
For example: GLYPHCRAFT_FRONT=terminal ./run.sh
END
}

program=glyphcraft
case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  ramglyph|vgactl|glyphfont) program="$1"; shift ;;
  "") ;;
  *) echo "run.sh: no program called $1" >&2; usage >&2; exit 2 ;;
esac

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/ensure-packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" >/dev/null

exec "$here/build/$program" "$@"
