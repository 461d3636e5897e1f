#!/usr/bin/env bash
# Checks the package `make deb` built: lintian (no errors), the desktop entry's and the AppStream
# validators, then an install (into the machine when run as root, as on CI; otherwise unpacked into a
# throw-away root) and the installed game playing two games headless from /, with a throw-away home.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$PWD/quarrion_${version}_${arch}.deb
[ -f "$deb" ] || { echo "check-deb: no $deb; run make deb" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== lintian"
lintian --fail-on error --info "$deb"

echo "== the files"
dpkg-deb -x "$deb" "$work/root"
desktop=$work/root/usr/share/applications/example.quarrion.Quarrion.desktop
metainfo=$work/root/usr/share/metainfo/example.quarrion.Quarrion.metainfo.xml
for size in 16 32 48 64 128 256 512; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/example.quarrion.Quarrion.png
  [ -s "$icon" ] || { echo "check-deb: no ${size} px icon" >&2; exit 1; }
  # The PNG's own header says its size: bytes 17-24 are the width and the height.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || { echo "check-deb: the ${size} px icon is ${width}x${height}" >&2; exit 1; }
done
[ -s "$work/root/usr/share/man/man6/quarrion.6.gz" ]

echo "== desktop-file-validate"
# Debian 12's validator knows the desktop entry format up to 1.4; SingleMainWindow came with 1.5. That
# one key is let through by name, every other message fails the check.
report=$(desktop-file-validate "$desktop" 2>&1 || true)
echo "${report:-(no messages)}"
rest=$(printf '%s\n' "$report" | grep -v 'file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' | grep -v '^$' || true)
[ -z "$rest" ] || { echo "check-deb: the desktop entry does not validate" >&2; exit 1; }

echo "== appstreamcli validate"
appstreamcli validate --no-net --explain "$metainfo"

echo "== install"
if [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" || { apt-get install -y -f -qq; dpkg -i "$deb"; }
  game=/usr/games/quarrion
else
  game=$work/root/usr/games/quarrion
  # Unpacked elsewhere the game looks for its assets under /usr; point it at the unpacked ones.
  export QUARRION_ASSETS_DIR=$work/root/usr/share/games/quarrion
  # The fonts are links to the font package, relative to /usr/share: make them resolve in the root.
  mkdir -p "$work/root/usr/share/fonts"
  ln -s /usr/share/fonts/truetype "$work/root/usr/share/fonts/truetype"
fi

echo "== the installed game plays from /"
mkdir -p "$work/home"
(cd / && env HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$game" --headless --autoplay --games 2 --seed 1 --report "$work/report.json")
grep -q '"games": *2' "$work/report.json" || { echo "check-deb: the report does not count two games" >&2; cat "$work/report.json" >&2; exit 1; }
echo "check-deb: the package is good"
