#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs self-test registries of the installed
# program there with the source tree out of reach (a tmpfs over it in a mount namespace of
# their own), each through the installed profile wrapper. A registry is named as REGISTRY,
# or REGISTRY:FILE for a test case file of the installed data (the Regression replay), or
# headless/REGISTRY for a run of the installed headless runner; switches after "--" go to
# every run (the Random suite's "-e:SECONDS"). Variables naming a data folder are not passed
# on: the installed programs find their data themselves.
# Exit 77 (skipped) when no mount namespace can be had.
# Usage: installed-run.sh BUILD_DIR SOURCE_DIR REGISTRY... [-- SWITCH...]
set -u
build=$1 source=$2
shift 2
registries=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  registries+=("$1")
  shift
done
[ $# -gt 0 ] && shift
switches=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-installed-XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
case $work in "$source"/*) echo "the work folder $work lies in the source tree"; exit 2 ;; esac
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "the installation failed"
  exit 1
fi
if ! unshare -rm true 2>/dev/null; then
  echo "no mount namespace (unshare -rm): the source tree cannot be hidden"
  exit 77
fi
data=$prefix/share/velmorax/selftest
failed=0
for entry in "${registries[@]}"; do
  name=${entry%%:*}
  file=
  [ "$name" != "$entry" ] && file=$data/${entry#*:}
  registry=${name#headless/}
  program=("$prefix/share/velmorax/selftest-in-program.sh" "$prefix/bin/velmorax")
  [ "$registry" != "$name" ] && program=("$prefix/bin/velmselftest")
  name=${name//\//-}
  # The MCP suites are configured with an integration server that listens nowhere.
  server=
  case $registry in Mcp | McpNet) server=http://127.0.0.1:9 ;; esac
  log=$work/$name.log report=$work/$name.xml
  unshare -rm bash -c '
    source=$1; shift
    mount -t tmpfs none "$source" || exit 2
    [ -z "$(ls -A "$source")" ] || exit 2
    exec "$@"' hide "$source" \
    env -u VELM_SELFTEST_DATA -u VELM_TEST_DATA -u VELM_SELFTEST_OUTPUT ${server:+VELM_SELFTEST_SERVER_URL=$server} \
    "${program[@]}" "-t:$registry" "-r:$report" "${switches[@]}" ${file:+"$file"} >"$log" 2>&1
  rc=$?
  # The Random suite replays every command file of the folder it finds: each committed one
  # must have been found in the installation.
  missing=
  if [ "$registry" = Random ]; then
    for committed in "$source"/tests/data/selftest/TC/Random/*.tc; do
      grep -qxF "Random: replaying $data/TC/Random/${committed##*/}" "$log" || missing+=" ${committed##*/}"
    done
  fi
  if [ -n "$missing" ]; then
    tail -n 60 "$log"
    echo "FAIL: $name did not replay the committed command files$missing from the installation"
    failed=1
  elif [ "$rc" -ne 0 ] || [ ! -s "$report" ] || grep -q '<FailedTest ' "$report"; then
    tail -n 60 "$log"
    echo "FAIL: $name (exit code $rc) with the source tree hidden"
    failed=1
  else
    echo "ok: $name with the source tree hidden ($(grep -c '<Test id=' "$report") tests)"
  fi
done
exit "$failed"
