#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, once.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev
  clang-format libgtest-dev libgmock-dev googletest libbenchmark-dev libsimdjson-dev fonts-open-sans xvfb clang
  libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
