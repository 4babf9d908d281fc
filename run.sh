#!/usr/bin/env bash
# Builds what is missing and starts Glyphcraft; `./run.sh ramglyph FILE` runs the loader and
# `./run.sh vgactl ...` the adapter tool and `./run.sh glyphfont ...` the font converter.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/ensure-packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" >/dev/null

program=glyphcraft
case "${1:-}" in
  ramglyph|vgactl|glyphfont) program="$1"; shift ;;
esac
exec "$here/build/$program" "$@"
