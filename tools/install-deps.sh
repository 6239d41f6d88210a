#!/bin/sh
# Installs the Debian packages the game needs to build, run and test; does nothing when all are present.
set -e
packages="cmake ninja-build g++ pkg-config libsdl2-dev libgl-dev libbullet-dev libbox2d-dev librecast-dev
libglm-dev libsqlite3-dev libstb-dev libfreetype-dev fonts-dejavu-core fonts-noto-color-emoji libgtest-dev
libgmock-dev libbenchmark-dev xvfb xauth libx11-dev libgl1-mesa-dri clang-tidy"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "missing packages:$missing; run this script as root or install sudo" >&2
  exit 1
fi
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
