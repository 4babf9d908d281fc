#!/usr/bin/env bash
# Builds what is missing and starts Glyphcraft, or another of the programs: ./run.sh --help.
set -euo pipefail

usage() {
  cat <<'END'
usage: ./run.sh [PROGRAM [ARGUMENTS...]]
Installs the Debian packages the programs need that are missing, builds the program into build/
unless it is up to date (showing the build's progress on a terminal), then starts
  ./run.sh                     Glyphcraft, the character set editor (the default)
  ./run.sh ramglyph FILE.SCR   RAMGLYPH: loads a saved font file into the adapter
  ./run.sh vgactl COMMAND      vgactl: text, chars [TEXT], shot FILE.png, font FILE,
                               reset or show
  ./run.sh glyphfont COMMAND   glyphfont: export, import, builtin or show (--help for more)
  ./run.sh --help              this text
Settings, in the environment:
  GLYPHCRAFT_FRONT     window, terminal or script:PATH; default: window where there is a
                       display, else terminal when run from one, else an error
  GLYPHCRAFT_ADAPTER   the adapter file; default: $XDG_RUNTIME_DIR/glyphcraft/adapter,
                       else $HOME/.cache/glyphcraft/adapter
  GLYPHCRAFT_SOUND     on or off; default: on where an audio device opens
  GLYPHCRAFT_TRACE     a file that gets a line for each video BIOS call, tone and exit code
  GLYPHCRAFT_CONSOLE   on, off or /dev/ttyN: the Linux console whose font follows the
                       adapter's; default: on, the program's own where it is one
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
build="$here/build"
program_file="$build/$program"
# Written when run.sh has built the program, dated when the build began: a file changed while it
# ran counts as newer, and one of the same time was changed before the build read it.
stamp="$build/run-sh/$program.stamp"
# Dated as the build's configuration (CMakeCache.txt) that the program was built with.
configuration_stamp="$build/run-sh/$program.configuration"

# Up to date: built by run.sh since the last change to a file of the tree or to the build's
# configuration. This costs a few milliseconds where `cmake --build` takes a tenth of a second
# with nothing to do; a new, changed or removed file counts, as its folder changes too.
# A folder that find cannot read counts as changed.
up_to_date() {
  [ -x "$program_file" ] && [ -f "$stamp" ] && [ -f "$configuration_stamp" ] || return 1
  [ ! "$build/CMakeCache.txt" -nt "$configuration_stamp" ] || return 1
  local newer
  newer="$(cd "$here" && find . \( -path ./.git -o -path ./build -o -path './build-*' \) -prune \
             -o -newer "$stamp" -print -quit 2> /dev/null)" && [ -z "$newer" ]
}

# Configured once; after that the build itself configures again when a CMake file changed.
configured() {
  [ -f "$build/CMakeCache.txt" ] && { [ -f "$build/Makefile" ] || [ -f "$build/build.ninja" ]; }
}

# On a terminal the build shows its progress; elsewhere its output is kept in a log that is shown
# only when it fails, so that the program's own output stays alone.
build_step() {
  if [ -t 1 ]; then
    "$@"
  else
    "$@" > "$build/run-sh/build.log" 2>&1 || { cat "$build/run-sh/build.log" >&2; return 1; }
  fi
}

# From this machine's builds: the processor seconds of each program's build from nothing, and the
# seconds of its steps that run one at a time.
first_build_seconds() {
  local cpu_seconds
  case "$program" in
    glyphcraft) cpu_seconds=52 ;;
    ramglyph) cpu_seconds=45 ;;
    vgactl) cpu_seconds=41 ;;
    glyphfont) cpu_seconds=35 ;;
  esac
  echo $(( 4 + (cpu_seconds + cores - 1) / cores ))
}

if ! up_to_date; then
  source "$here/scripts/ensure-packages.sh"
  # What it says about installing is not the program's output.
  ensure_packages "${BUILD_PACKAGES[@]}" >&2
  mkdir -p "$build/run-sh"
  # One build at a time in build/: a second run.sh waits, then finds the program built.
  exec 9> "$build/run-sh/lock"
  flock 9
  if ! up_to_date; then
    cores="$(nproc)"
    if [ -t 1 ] && [ ! -e "$program_file" ]; then
      echo "run.sh: first build of $program into build/, about $(first_build_seconds) s on" \
           "$cores cores; later calls start it at once"
    fi
    if ! configured; then
      build_step cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    fi
    touch "$stamp.new"
    build_step cmake --build "$build" --target "$program" -j"$cores"
    touch -r "$build/CMakeCache.txt" "$configuration_stamp"
    mv "$stamp.new" "$stamp"
  fi
  exec 9>&-
fi

exec "$program_file" "$@"
