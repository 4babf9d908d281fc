#!/usr/bin/env bash
# What ./run.sh adds to the program it starts on an up-to-date build: `./run.sh vgactl text`
# against `build/vgactl text`, timed by hyperfine (installed from Debian when missing).
#   bench/run_sh_overhead.sh                the up-to-date call
#   bench/run_sh_overhead.sh --first-build  also a first build from nothing, of each program, in a
#                                           copy of the tree's files under /tmp (a few minutes)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/ensure-packages.sh"
ensure_packages hyperfine

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GLYPHCRAFT_ADAPTER="$work/adapter"

# The first call builds what is not up to date.
"$here/run.sh" vgactl text > /dev/null
hyperfine --shell=none --warmup 5 --min-runs 50 --export-csv "$work/times.csv" \
  "$here/run.sh vgactl text" "$here/build/vgactl text"
awk -F, 'NR == 2 { run_sh = $2 } NR == 3 { alone = $2 }
         END { printf "run.sh adds %.1f ms to the program\n", (run_sh - alone) * 1000 }' \
  "$work/times.csv"

if [ "${1:-}" = "--first-build" ]; then
  copy="$work/tree"
  mkdir "$copy"
  (cd "$here" && git ls-files -z | xargs -0 cp --parents -t "$copy")
  # The program's own exit code does not count (Glyphcraft finds no front here); the build's does.
  for program in glyphcraft ramglyph vgactl glyphfont; do
    command="$copy/run.sh"
    [ "$program" = glyphcraft ] || command+=" $program"
    hyperfine --shell=none --runs 2 --ignore-failure --prepare "rm -rf $copy/build" \
      --command-name "first build and start of $program on $(nproc) cores" "$command"
    [ -x "$copy/build/$program" ] || { echo "the build of $program failed" >&2; exit 1; }
  done
fi
