# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# ensure_packages PACKAGE... : apt-get as root, through sudo where it is available, else the exact
# command is printed and the script stops.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -eq 0 ]; then
    "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "${apt[@]}" update -qq && sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Please install the missing packages first:"
    echo "  apt-get install ${missing[*]}"
    exit 1
  fi
}

# What the four programs need to build and run: all that run.sh installs.
BUILD_PACKAGES=(g++ cmake make pkg-config zlib1g-dev libpng-dev libsdl2-dev libx11-dev libxrender-dev
                libncurses-dev console-data)
# What the tests and the benchmarks need besides: test.sh installs these too.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool tmux kbd xfonts-utils bdf2psf groff
               xfonts-base xfonts-terminus unifont pcf2bdf
               desktop-file-utils clang libclang-rt-14-dev lintian dpkg-dev appstream
               xterm rxvt-unicode stterm kitty alacritty libgl1-mesa-dri python3-fonttools
               python3-freetype fontconfig x11-xserver-utils libharfbuzz-bin pango1.0-tools
               chromium fonttools qemu-system-x86 busybox-static
               # FreeType's library, for the fuzz targets that check the OpenType fonts they
               # write; ots-sanitize, the check that browsers make of a font
               libfreetype-dev opentype-sanitizer)
