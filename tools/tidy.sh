#!/bin/sh
# Runs clang-tidy with the project's checks on the C++ files changed since BASE (default: the
# previous commit) and on uncommitted ones; `--all` checks the whole tree. Needs a configured
# build folder for its compile commands (default: build/default).
set -e
cd "$(dirname "$0")/.."
build=${TIDY_BUILD:-build/default}
command -v clang-tidy >/dev/null 2>&1 || { echo "tidy: clang-tidy is not installed; skipped"; exit 0; }
if [ "$1" = "--all" ]; then
  files=$(git ls-files '*.cpp')
else
  base=${TIDY_BASE:-HEAD~1}
  git rev-parse -q --verify "$base" >/dev/null || base=$(git rev-list --max-parents=0 HEAD)
  files=$( (git diff --name-only "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard '*.cpp') | sort -u)
fi
# A changed header is checked through the sources beside it.
list=""
for f in $files; do
  [ -f "$f" ] || continue
  case "$f" in
    *.h) src="${f%.h}.cpp"; [ -f "$src" ] && list="$list $src" ;;
    *) list="$list $f" ;;
  esac
done
list=$(printf '%s\n' $list | sort -u)
[ -z "$list" ] && { echo "tidy: nothing changed"; exit 0; }
echo "tidy: $(printf '%s\n' $list | wc -l) files"
printf '%s\n' $list | xargs -P "$(nproc 2>/dev/null || echo 4)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
