#!/usr/bin/env bash
# Runs the program's self-test mode as CI does:
#   scripts/selftest-in-program.sh PROGRAM -t:REGISTRY [-r:REPORT] [FILE.tcs] [...]
# The program runs offscreen in a profile of its own (home, settings, data, runtime, cache
# and temporary folders, made here and removed afterwards), with a fixed time zone and
# locale, the fonts of tests/selftest/fonts.conf only, one screen of 1920 x 1080 at 96 dpi
# and scale 1, and the short unattended delays. The exit code is the program's. SIGTERM, SIGHUP
# and SIGINT are passed on to the program, and the profile goes only once it has ended.
set -u
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM -t:REGISTRY [-r:REPORT] [FILE] ..." >&2; exit 2; }
program=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
# The fonts file of the checkout (tests/selftest beside scripts/), else of an installation
# (share/velmorax/selftest beside this script there).
fonts=$here/../tests/selftest/fonts.conf
[ -f "$fonts" ] || fonts=$here/selftest/fonts.conf
root=$(mktemp -d "${TMPDIR:-/tmp}/velmselftest-XXXXXX") || exit 2
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/xdg" "$root/tmp"
chmod 700 "$root/runtime"
# One screen of 1920 x 1080 pixels at 96 dpi, scale 1: the metrics the suites expect.
screen="$root/screen.json"
printf '%s\n' '{"screens": [{"name": "VelmSelfTest", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' >"$screen"
# A stand-in server started by a test fixture (scripts/standin-fixture.sh) names its address,
# its user and password, the second user and the test client in the file VELM_SELFTEST_SERVER_FILE; a value
# set in the environment (even empty) comes first.
if [ -n "${VELM_SELFTEST_SERVER_FILE:-}" ]; then
  [ -f "$VELM_SELFTEST_SERVER_FILE" ] || {
    echo "$0: no stand-in server: $VELM_SELFTEST_SERVER_FILE is missing (did its fixture start?)" >&2
    exit 2
  }
  while IFS='=' read -r key value; do
    case "$key" in
      VELM_SELFTEST_SERVER_URL | VELM_SELFTEST_SERVER_USER | VELM_SELFTEST_SERVER_PASSWORD | VELM_SELFTEST_SERVER_CLIENT | \
        SIS_USER2 | SIS_USER2_PW)
        [ -n "${!key+set}" ] || printf -v "$key" '%s' "$value" ;;
    esac
  done <"$VELM_SELFTEST_SERVER_FILE"
fi
# An integration server named by VELM_SELFTEST_SERVER_URL is the profile's configured one,
# with the user and password of VELM_SELFTEST_SERVER_USER and VELM_SELFTEST_SERVER_PASSWORD and
# the client id of VELM_SELFTEST_SERVER_CLIENT.
if [ -n "${VELM_SELFTEST_SERVER_URL:-}" ]; then
  mkdir -p "$root/config/Velmorax"
  settings="$root/config/Velmorax/Velmorax Project 10.0.ini"
  (
    umask 077
    printf '[General]\nURLReference=%s\n' "$VELM_SELFTEST_SERVER_URL"
    [ -n "${VELM_SELFTEST_SERVER_USER:-}" ] && printf 'UserName=%s\n' "$VELM_SELFTEST_SERVER_USER"
    [ -n "${VELM_SELFTEST_SERVER_PASSWORD:-}" ] && printf 'Password=%s\n' "$VELM_SELFTEST_SERVER_PASSWORD"
    # The client whose pool the program loads from the server at start (its server pool): a
    # 32-bit value, stored as its four bytes, low first.
    if [ -n "${VELM_SELFTEST_SERVER_CLIENT:-}" ]; then
      c=$VELM_SELFTEST_SERVER_CLIENT
      printf 'ClinetId=@ByteArray(\\x%x\\x%x\\x%x\\x%x)\n' $((c & 255)) $((c >> 8 & 255)) $((c >> 16 & 255)) \
        $((c >> 24 & 255))
    fi
  ) >"$settings"
  chmod 600 "$settings"
fi
# A relative report path names a file in the folder the script was started from.
args=()
for a in "$@"; do
  case "$a" in
    -r:/*) args+=("$a") ;;
    -r:*) args+=("-r:$PWD/${a#-r:}") ;;
    *) args+=("$a") ;;
  esac
done
# In the background, so that a signal to this script reaches its trap at once; SIGINT and
# SIGQUIT stay as they were (a background command ignores them otherwise).
(
  trap - INT QUIT
  exec env -i \
    PATH="$PATH" \
    HOME="$root/home" \
    XDG_CONFIG_HOME="$root/config" \
    XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" \
    XDG_RUNTIME_DIR="$root/runtime" \
    XDG_CONFIG_DIRS="$root/xdg" \
    TMPDIR="$root/tmp" \
    QT_QPA_PLATFORM="offscreen:configfile=$screen" \
    QT_ENABLE_HIGHDPI_SCALING=0 \
    QT_SCALE_FACTOR=1 \
    QT_FONT_DPI=96 \
    FONTCONFIG_FILE="$fonts" \
    TZ=UTC \
    LANG=C.UTF-8 \
    LC_ALL=C.UTF-8 \
    VELM_SELFTEST_DELAY_MS="${VELM_SELFTEST_DELAY_MS:-200}" \
    ${VELM_SELFTEST_DATA:+VELM_SELFTEST_DATA="$VELM_SELFTEST_DATA"} \
    ${VELM_SELFTEST_OUTPUT:+VELM_SELFTEST_OUTPUT="$VELM_SELFTEST_OUTPUT"} \
    ${VELM_SELFTEST_SWEEP:+VELM_SELFTEST_SWEEP="$VELM_SELFTEST_SWEEP"} \
    ${SIS_USER2:+SIS_USER2="$SIS_USER2"} \
    ${SIS_USER2_PW:+SIS_USER2_PW="$SIS_USER2_PW"} \
    ${VELM_RANDOM_SEED:+VELM_RANDOM_SEED="$VELM_RANDOM_SEED"} \
    ${VELM_RANDOM_COMMANDS+VELM_RANDOM_COMMANDS="$VELM_RANDOM_COMMANDS"} \
    ${VELM_RANDOM_WEIGHTS:+VELM_RANDOM_WEIGHTS="$VELM_RANDOM_WEIGHTS"} \
    ${VELM_RANDOM_PROJECT:+VELM_RANDOM_PROJECT="$VELM_RANDOM_PROJECT"} \
    ${VELM_RANDOM_PLANT_WBS:+VELM_RANDOM_PLANT_WBS="$VELM_RANDOM_PLANT_WBS"} \
    ${VELM_RANDOM_VIEW:+VELM_RANDOM_VIEW="$VELM_RANDOM_VIEW"} \
    "$program" "${args[@]}"
) &
child=$!
for signal in TERM HUP INT; do
  trap "kill -s $signal $child 2>/dev/null" "$signal"
done
# A trapped signal interrupts wait: wait again until the program has ended.
while :; do
  wait "$child"
  rc=$?
  kill -0 "$child" 2>/dev/null || break
done
# Its own status when the last wait was the interrupted one.
wait "$child" 2>/dev/null
last=$?
[ "$last" -ne 127 ] && rc=$last
exit "$rc"
