#!/usr/bin/env bash
# make_seeds.sh BUILD OUT: seed inputs for the fuzz targets that the programs themselves make, and
# a few of Debian's console fonts, so that no binary font is kept in the tree.
set -euo pipefail
build="$1"
out="$2"
rm -rf "$out"
for target in terminal_input key_names dos_names adapter font_file script psf gzip bdf raw sheet \
              glyphfont_text; do
  mkdir -p "$out/$target"
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export GLYPHCRAFT_ADAPTER="$work/adapter" GLYPHCRAFT_FRONT="script:$work/script" GLYPHCRAFT_SOUND=off
: > "$work/script"
"$build/vgactl" reset > /dev/null
cp "$work/adapter" "$out/adapter/reset"
"$build/glyphfont" builtin "$out/font_file/BUILTIN.SCR"
head -c 12031 "$out/font_file/BUILTIN.SCR" > "$out/font_file/short"
"$build/ramglyph" "$out/font_file/BUILTIN.SCR" > /dev/null || true
cp "$work/adapter" "$out/adapter/loaded"

font="$out/font_file/BUILTIN.SCR"
"$build/glyphfont" export "$font" "$out/psf/builtin.psf"
"$build/glyphfont" export "$font" "$out/psf/builtin1.psf" --psf1
"$build/glyphfont" export "$font" "$out/bdf/builtin.bdf"
"$build/glyphfont" export "$font" "$out/raw/builtin.f16"
"$build/glyphfont" export "$font" "$out/sheet/builtin.png" --scale 1 --text "Ab"
fonts=/usr/share/consolefonts
# PSF1 with a Unicode table, and PSF2 (of 12 rows, which the reader refuses with a message).
for console_font in default8x16.psf.gz lat1-12.psf.gz; do
  if [ -f "$fonts/$console_font" ]; then
    cp "$fonts/$console_font" "$out/gzip/"
    gzip -dc "$fonts/$console_font" > "$out/psf/${console_font%.gz}"
  fi
done
gzip -c "$out/raw/builtin.f16" > "$out/gzip/builtin.f16.gz"
