#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need
# (chromium, python3 and a font: the help pages checked in a browser).
# Idempotent: does nothing when everything is present.
set -euo pipefail

# fonts-wine: Wine's own fonts (Marlett for the caption buttons, Tahoma,
# MS Sans Serif, the dialogs' font), which Wine reads from its data folder
# for every prefix; libwine only recommends it, and recommends are left out.
pkgs=(cmake make g++ libgtest-dev googletest
      wine wine64 fonts-wine g++-mingw-w64-x86-64 mingw-w64-tools
      xvfb xserver-xephyr xdotool imagemagick xauth libx11-dev libxtst-dev
      clang libclang-rt-14-dev zip unzip
      chromium python3 fonts-dejavu-core)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
