#!/usr/bin/env bash
# make_seeds.sh BUILD OUT: seed inputs for the fuzz targets that the programs themselves make, and
# a few of Debian's console fonts, so that no binary font is kept in the tree.
set -euo pipefail
build="$1"
out="$2"
rm -rf "$out"
for target in terminal_input key_names dos_names adapter font_file script psf gzip bdf raw sheet \
              glyphfont_text pcf hex base_font other_formats; do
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
"$build/glyphfont" export "$font" "$out/hex/builtin.hex"
# PCF in both byte and bit orders, of row padding 1 and 4, and one of X's own fonts.
if command -v bdftopcf > /dev/null; then
  bdftopcf -o "$out/pcf/builtin.pcf" "$out/bdf/builtin.bdf"
  bdftopcf -p4 -u2 -l -L -o "$out/pcf/builtin-lsb.pcf" "$out/bdf/builtin.bdf"
  bdftopcf -p1 -u1 -m -M -t -o "$out/pcf/builtin-msb.pcf" "$out/bdf/builtin.bdf"
fi
fonts=/usr/share/consolefonts
# PSF1 with a Unicode table, PSF2 of 12 rows, and PSF1 of 19 rows, which needs a crop.
for console_font in default8x16.psf.gz lat1-12.psf.gz lat4-19.psf.gz; do
  if [ -f "$fonts/$console_font" ]; then
    cp "$fonts/$console_font" "$out/gzip/"
    gzip -dc "$fonts/$console_font" > "$out/psf/${console_font%.gz}"
  fi
done
gzip -c "$out/raw/builtin.f16" > "$out/gzip/builtin.f16.gz"
x_font=/usr/share/fonts/X11/misc/8x13-ISO8859-1.pcf.gz
[ -f "$x_font" ] && gzip -dc "$x_font" > "$out/pcf/8x13-ISO8859-1.pcf"
# Unifont's first lines and one of its 16x16 glyphs.
unifont=/usr/share/unifont/unifont.hex
if [ -f "$unifont" ]; then
  head -n 200 "$unifont" > "$out/hex/unifont-start.hex"
  grep -m 1 '^4E00:' "$unifont" >> "$out/hex/unifont-start.hex" || true
fi
# Base fonts of every format after the design's date, 1 January 2000 (8 bytes, little-endian).
for base in "$out"/psf/* "$out"/bdf/* "$out"/pcf/* "$out"/raw/* "$out"/gzip/*; do
  [ -f "$base" ] || continue
  { printf '\x80\x43\x6d\x38\x00\x00\x00\x00'; cat "$base"; } > "$out/base_font/$(basename "$base")"
done
# Every font above and the OpenType ones, to be told from a font file.
"$build/glyphfont" export "$font" "$out/other_formats/builtin.otb"
"$build/glyphfont" export "$font" "$out/other_formats/builtin.ttf"
for target in font_file psf gzip bdf pcf hex sheet; do
  for seed in "$out/$target"/*; do
    if [ -f "$seed" ]; then cp "$seed" "$out/other_formats/$target-${seed##*/}"; fi
  done
done
