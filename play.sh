#!/bin/sh
# Installs what is missing, builds the game and runs it: ./play.sh [arcade options]
set -e
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target arcade
exec build/default/arcade "$@"
