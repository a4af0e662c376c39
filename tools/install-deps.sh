#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, only when missing.
# wine32:i386 runs the 32-bit release exe where the kernel runs 32-bit code; it installs on
# every machine, and tools/test-i686.sh finds out whether it can run.
set -euo pipefail
packages=(
  cmake g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev python3
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 wine64 wine32:i386
  xvfb xdotool imagemagick mscompress liblnk-utils
  zlib1g-dev libz-mingw-w64-dev zip unzip osslsigncode openssl locales
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
