#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, when some are missing.
# Sourced by run.sh and test.sh.
VURNA_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libcurl4-openssl-dev libassimp-dev
  libgtest-dev libbenchmark-dev libx11-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core lame
  clang-14 libclang-rt-14-dev
  shared-mime-info desktop-file-utils xvfb xfonts-base weston
)

vurna_setup() {
  local missing=() p
  for p in "${VURNA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get update && apt-get install -y ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  $line" >&2
    return 1
  fi
}

# Configures a build tree once; later calls only build.
vurna_configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}
