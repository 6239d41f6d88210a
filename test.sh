#!/bin/sh
# Installs what is missing, builds the normal and the sanitizer presets and runs every test in both.
set -e
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 4)
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then tools/tidy.sh; fi
done
