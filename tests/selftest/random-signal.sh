#!/usr/bin/env bash
# A generation run of the Random suite that would go on for an hour ends soon after a
# termination signal: SIGTERM to the wrapper, SIGHUP to the wrapper, and SIGTERM to its whole
# process group (as timeout and CI send it). Each time the wrapper waits for the program,
# the program is gone when the wrapper ends, the exit code says failure, the report carries
# the note that the run was ended, and the run's profile folder is removed.
# Usage: random-signal.sh WORKDIR SCRIPT PROGRAM
set -u
work=$1 script=$2 program=$3
rm -rf "$work" && mkdir -p "$work" || exit 2
failed=0
fail() { echo "FAIL ($case): $*"; [ -f "$log" ] && cat "$log"; failed=1; }
for case in term-wrapper hup-wrapper term-group; do
  log="$work/$case.log" report="$work/$case.xml" tmp="$work/$case.tmp"
  mkdir -p "$tmp" "$work/$case.out"
  # A session of its own, so that the whole group can be signalled.
  TMPDIR="$tmp" VELM_RANDOM_COMMANDS= VELM_RANDOM_SEED=777 VELM_SELFTEST_OUTPUT="$work/$case.out" \
    setsid "$script" "$program" -t:Random -e:3600 "-r:$report" >"$log" 2>&1 &
  wrapper=$!
  # The run is going once the generation's project is open (its command file exists).
  for _ in $(seq 1200); do
    compgen -G "$tmp/velmselftest-*/tmp/random-*/Random-777.tc" >/dev/null && break
    kill -0 "$wrapper" 2>/dev/null || break
    sleep 0.1
  done
  program_pid=$(pgrep -P "$wrapper" | head -n 1)
  if [ -z "$program_pid" ]; then
    fail "the program did not start"
    kill -KILL -- "-$wrapper" 2>/dev/null
    continue
  fi
  case $case in
    term-wrapper) kill -TERM "$wrapper" ;;
    hup-wrapper) kill -HUP "$wrapper" ;;
    term-group) kill -TERM -- "-$wrapper" ;;
  esac
  # Generous: the run would otherwise go on for an hour.
  for _ in $(seq 600); do
    kill -0 "$wrapper" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$wrapper" 2>/dev/null; then
    fail "still running 60 s after the signal"
    kill -KILL -- "-$wrapper" 2>/dev/null
    wait "$wrapper" 2>/dev/null
    continue
  fi
  wait "$wrapper"
  rc=$?
  kill -0 "$program_pid" 2>/dev/null && { fail "the wrapper ended before the program"; kill -KILL "$program_pid"; }
  [ "$rc" -ne 0 ] || fail "exit code 0 for an ended run"
  signal=SIGTERM
  [ "$case" = hup-wrapper ] && signal=SIGHUP
  grep -q "<Note name=\"ended\">the run was ended by $signal</Note>" "$report" 2>/dev/null ||
    fail "the report does not say the run was ended by $signal"
  compgen -G "$tmp/velmselftest-*" >/dev/null && fail "the profile folder is left"
  [ "$failed" -eq 0 ] && echo "ok ($case): ended with exit code $rc, report says so"
done
exit "$failed"
