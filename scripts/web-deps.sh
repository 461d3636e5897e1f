#!/usr/bin/env bash
# The web build's tools and libraries. Installs emscripten (and chromium and node for the page's tests)
# from Debian when missing, then builds SDL2 and SDL2_mixer for the browser from Debian's own source
# packages once into a cache folder outside the tree, with a private include folder holding only the
# header-only libraries the game needs. Prints the cache folder. Safe to run again: it reuses the cache.
set -euo pipefail

cache="${QUARRION_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarrion-web}"
sdl_version=2.26.5
mixer_version=2.6.2

packages=(emscripten libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core cmake ninja-build python3)
if [ "${1:-}" = "--test" ]; then
  packages+=(chromium nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # node from another origin also serves when it is on PATH
    if { [ "$p" = nodejs ] || [ "$p" = npm ]; } && command -v "${p/nodejs/node}" > /dev/null; then
      continue
    fi
    missing+=("$p")
  fi
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

mkdir -p "$cache"
prefix="$cache/prefix"

# The source tarballs come from the same mirror the machine installs from, through a sources list and
# package lists of our own, so the machine's own lists stay as they are.
fetch_sources() {
  local apt="$cache/apt"
  mkdir -p "$apt/lists/partial" "$cache/src"
  if [ ! -f "$apt/sources.list" ]; then
    local uri suite keyring
    uri=$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
      grep -v security | sed -E 's/^URIs: *//; s/^deb (\[[^]]*\] )?//; s/ .*//' | head -1 || true)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    echo "deb-src [signed-by=$keyring] $uri $suite main" > "$apt/sources.list"
  fi
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$apt/lists" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq >&2
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only libsdl2 libsdl2-mixer >&2)
}

if [ ! -f "$prefix/lib/libSDL2.a" ] || [ ! -f "$prefix/lib/libSDL2_mixer.a" ]; then
  if ! ls "$cache"/src/libsdl2_"$sdl_version"*.orig.tar.* > /dev/null 2>&1 ||
    ! ls "$cache"/src/libsdl2-mixer_"$mixer_version"*.orig.tar.* > /dev/null 2>&1; then
    fetch_sources
  fi
  work="$cache/work"
  rm -rf "$work"
  mkdir -p "$work"
  tar -xf "$(ls "$cache"/src/libsdl2_"$sdl_version"*.orig.tar.* | head -1)" -C "$work"
  tar -xf "$(ls "$cache"/src/libsdl2-mixer_"$mixer_version"*.orig.tar.* | head -1)" -C "$work"
  jobs="${JOBS:-6}"
  emcmake cmake -S "$work/SDL2-$sdl_version" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF > "$work/sdl.log" 2>&1 ||
    { cat "$work/sdl.log" >&2; exit 1; }
  cmake --build "$work/sdl-build" -j "$jobs" >> "$work/sdl.log" 2>&1 || { tail -50 "$work/sdl.log" >&2; exit 1; }
  cmake --install "$work/sdl-build" >> "$work/sdl.log" 2>&1
  # The game's sounds are made in code: the mixer needs no decoders.
  emcmake cmake -S "$work/SDL2_mixer-$mixer_version" -B "$work/mixer-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF \
    > "$work/mixer.log" 2>&1 || { cat "$work/mixer.log" >&2; exit 1; }
  cmake --build "$work/mixer-build" -j "$jobs" >> "$work/mixer.log" 2>&1 || { tail -50 "$work/mixer.log" >&2; exit 1; }
  cmake --install "$work/mixer-build" >> "$work/mixer.log" 2>&1
  rm -rf "$work"
fi

# Only the header-only libraries' own folders, never all of /usr/include.
include="$cache/include"
mkdir -p "$include"
for dir in glm nlohmann stb; do
  ln -sfn "/usr/include/$dir" "$include/$dir"
done
echo "$cache"
