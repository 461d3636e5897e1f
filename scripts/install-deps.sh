#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and headless play need, and only those missing.
# Safe to run again: when everything is present it installs nothing. With --deb it adds what `make deb`
# needs to build the package and check it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libssl-dev openssl libsqlite3-dev libpqxx-dev postgresql
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 xvfb xauth xdotool
  clang libclang-rt-14-dev llvm
  python3
)
if [ "${1:-}" = "--deb" ]; then
  packages+=(debhelper devscripts dpkg-dev fakeroot lintian desktop-file-utils appstream rsync)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
