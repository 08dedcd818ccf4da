#!/usr/bin/env bash
# Saves a PNG of the program's main window:  scripts/screenshot.sh OUT.png [FILE] [SWITCHES]
# With a display (DISPLAY set) and xdotool and ImageMagick's import at hand, the program is
# started there and its window is taken from the screen. Otherwise the program is started on
# Qt's offscreen platform by velmorax-grab, which takes the picture of the window itself
# (1280 x 800 unless VELM_SHOT_SIZE says WIDTHxHEIGHT). Builds first when the tools are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELM_BUILD_DIR:-build}
[ $# -ge 1 ] || { echo "usage: scripts/screenshot.sh OUT.png [FILE] [SWITCHES]" >&2; exit 2; }
out=$1; shift
[[ "$out" == /* ]] || out="$OLDPWD/$out"
args=()
for a in "$@"; do
  if [ -e "$OLDPWD/$a" ] && [[ "$a" != /* ]]; then args+=("$OLDPWD/$a"); else args+=("$a"); fi
done
if [ ! -x "$build_dir/bin/velmorax" ] || [ ! -x "$build_dir/bin/velmorax-grab" ]; then
  bash scripts/build.sh
fi
size=${VELM_SHOT_SIZE:-1280x800}
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null && command -v import >/dev/null; then
  "$build_dir/bin/velmorax" "${args[@]}" &
  pid=$!
  window=""
  for _ in $(seq 1 60); do
    window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || { kill "$pid"; echo "the program showed no window" >&2; exit 1; }
  sleep 1
  import -window "$window" "$out"
  kill "$pid"
else
  QT_QPA_PLATFORM=offscreen "$build_dir/bin/velmorax-grab" "$out" "${size%x*}" "${size#*x}" "${args[@]}"
fi
echo "$out"
