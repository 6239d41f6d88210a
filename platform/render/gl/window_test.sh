#!/usr/bin/env bash
# Runs the game program in a virtual display with the software rasterizer and checks what
# it drew or how it failed. Usage: window_test.sh CASE ARCADE CHECKER OUTDIR
# Exits 77 (skipped) when no virtual display server is installed.
set -u
case_name=$1 arcade=$2 checker=$3 out=$4
mkdir -p "$out/data"
export LIBGL_ALWAYS_SOFTWARE=1
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (package xvfb); skipping"
  exit 77
fi
# A random first display number keeps parallel runs from racing for the same one.
in_display() { xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

case $case_name in
  portrait | tall | landscape)
    size=540x960
    [ "$case_name" = tall ] && size=450x975 # 9:19.5, inside the display
    [ "$case_name" = landscape ] && size=1200x675
    shot="$out/$case_name.jpg"
    rm -f "$shot"
    in_display "$arcade" --data "$out/data" --scene "render smoke" --window "$size" --frames 30 --screenshot "$shot" ||
      fail "the program failed"
    "$checker" "$shot"
    ;;
  scenes)
    # Here the checker is the scene-checks program; it keeps the frames it looked at.
    mkdir -p "$out/scenes"
    in_display "$checker" "$out/scenes" || fail "scene checks failed (frames in $out/scenes)"
    ;;
  tiny)
    # A window too small to show anything must still run and write its screenshot.
    in_display "$arcade" --data "$out/data" --scene "render smoke" --window 1x1 --frames 5 --screenshot "$out/tiny.jpg" ||
      fail "the program failed in a 1 x 1 window"
    ;;
  huge)
    # A window larger than the display opens at the display's size, keeping its shape, and says so.
    shot="$out/huge.jpg"
    rm -f "$shot"
    msg=$(in_display "$arcade" --data "$out/data" --scene "render smoke" --window 100000x50000 --frames 2 --screenshot "$shot" 2>&1) ||
      fail "the program failed: $msg"
    echo "$msg"
    [ "$(grep -c 'larger than the display' <<<"$msg")" = 1 ] || fail "expected one line about the display's size"
    # The frame size from the JPEG's start-of-frame marker: height, then width.
    read -r h1 h2 w1 w2 < <(od -An -tx1 -v "$shot" | tr -s ' \n' ' ' | sed -E 's/.* ff c0 00 11 08 (..) (..) (..) (..) .*/\1 \2 \3 \4/')
    size="$((16#$w1$w2))x$((16#$h1$h2))"
    [ "$size" = 1280x640 ] || fail "expected a 1280x640 screenshot, got $size"
    ;;
  test-scene)
    # The renderer's scenes are for tests: not in the list, yet loadable by name.
    [ "$("$arcade" --list-scenes | wc -l)" -gt 0 ] || fail "--list-scenes printed nothing"
    for scene in "render smoke" "sprite smoke"; do
      ! "$arcade" --list-scenes | grep -qx "$scene" || fail "--list-scenes lists the test scene \"$scene\""
      last=$("$arcade" --data "$out/data" --headless --frames 1 --scene "$scene" | tail -n 1)
      [ "$last" = "$scene" ] || fail "the test scene \"$scene\" did not load by name (last line: $last)"
    done
    ;;
  close-wm | close-destroy | close-kill)
    # Closing the window ends the run normally, with or without a window manager: status 0,
    # no X error, and the store closed with its progress written (SQLite removes the
    # write-ahead log only then). Here CHECKER is the window closer.
    how=${case_name#close-}
    data="$out/$case_name-data"
    rm -rf "$data"
    # shellcheck disable=SC2016
    msg=$(in_display bash -c '
      "$1" --data "$2" --scene "render smoke" & pid=$!
      "$3" "$4" || { kill $pid; exit 3; }
      for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      if kill -0 $pid 2>/dev/null; then kill -9 $pid; echo "still running 30 s after the close"; exit 4; fi
      wait $pid' _ "$arcade" "$data" "$checker" "$how" 2>&1)
    rc=$?
    echo "$msg"
    [ $rc -eq 0 ] || fail "expected exit status 0 after the close ($how), got $rc"
    ! grep -q -E 'X Error|XIO' <<<"$msg" || fail "X errors were printed"
    [ -f "$data/store.db" ] || fail "no store was made"
    [ ! -e "$data/store.db-wal" ] || fail "the store was left open"
    ;;
  zero-frames)
    # Zero frames means none, as headless: the run ends at once.
    in_display timeout 60 "$arcade" --data "$out/data" --scene "render smoke" --frames 0 ||
      fail "--frames 0 did not end the windowed run"
    ;;
  no-font)
    msg=$(ARCADE_FONT_DIR="$out/no-such-folder" in_display "$arcade" --data "$out/data" --scene "render smoke" --frames 1 2>&1)
    rc=$?
    echo "$msg"
    [ $rc -ne 0 ] || fail "a missing font must fail the run"
    [ "$(grep -c 'fonts-dejavu-core' <<<"$msg")" = 1 ] || fail "expected one line naming fonts-dejavu-core"
    ;;
  no-display)
    msg=$(env -u DISPLAY -u WAYLAND_DISPLAY "$arcade" --data "$out/data" --scene "render smoke" --frames 1 2>&1)
    rc=$?
    echo "$msg"
    [ $rc -eq 2 ] || fail "expected exit status 2 without a display, got $rc"
    [ "$(grep -c -- '--headless' <<<"$msg")" = 1 ] || fail "expected one line suggesting --headless"
    [ "$(wc -l <<<"$msg")" = 1 ] || fail "expected a single line"
    ;;
  sprites)
    # Named pictures from the emoji font; the one name without a picture is reported once.
    shot="$out/sprites.jpg"
    rm -f "$shot"
    msg=$(in_display "$arcade" --data "$out/data" --scene "sprite smoke" --frames 30 --screenshot "$shot" 2>&1) ||
      fail "the program failed: $msg"
    echo "$msg"
    [ "$(grep -c 'no picture is named' <<<"$msg")" = 1 ] || fail "expected one line for the name without a picture"
    grep -q 'no picture is named "no such picture"' <<<"$msg" || fail "the line must name the sprite"
    ! grep -q 'has no glyph' <<<"$msg" || fail "every name of the sprite table needs a glyph in the emoji font"
    "$checker" "$shot"
    ;;
  no-emoji)
    # Without the emoji font the run goes on: one error naming the package, sprites in their tint.
    shot="$out/no-emoji.jpg"
    rm -f "$shot"
    msg=$(ARCADE_EMOJI_FONT="$out/no-such-font.ttf" in_display "$arcade" --data "$out/data" --scene "sprite smoke" \
      --frames 5 --screenshot "$shot" 2>&1) || fail "a missing emoji font must not fail the run: $msg"
    echo "$msg"
    [ "$(grep -c 'fonts-noto-color-emoji' <<<"$msg")" = 1 ] || fail "expected one line naming fonts-noto-color-emoji"
    "$checker" "$shot" --no-emoji
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
