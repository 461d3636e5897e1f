#!/usr/bin/env bash
# `make deb`: builds quarrion_VERSION_ARCH.deb in the tree's root with Debian's own tooling. The tree is
# copied to build-deb/ first, since dpkg-buildpackage writes its results beside the folder it builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
stage=build-deb/quarrion-$version
mkdir -p "$stage"
rsync -a --delete --exclude '/build*' --exclude '/.git' --exclude '/quarrion_*.deb' ./ "$stage/"
(cd "$stage" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b)
mv -f "build-deb/quarrion_${version}_${arch}.deb" .
echo "make-deb: quarrion_${version}_${arch}.deb"
