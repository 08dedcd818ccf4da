#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs self-test registries of the installed
# program there with the source tree out of reach (a tmpfs over it in a mount namespace of
# their own), each through the installed profile wrapper. A registry is named as REGISTRY,
# or REGISTRY:FILE for a test case file of the installed data (the Regression replay).
# Exit 77 (skipped) when no mount namespace can be had.
# Usage: installed-run.sh BUILD_DIR SOURCE_DIR REGISTRY...
set -u
build=$1 source=$2
shift 2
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
for entry in "$@"; do
  registry=${entry%%:*}
  file=
  [ "$registry" != "$entry" ] && file=$data/${entry#*:}
  # The MCP suites are configured with an integration server that listens nowhere.
  server=
  case $registry in Mcp | McpNet) server=http://127.0.0.1:9 ;; esac
  log=$work/$registry.log
  unshare -rm bash -c '
    source=$1; shift
    mount -t tmpfs none "$source" || exit 2
    [ -z "$(ls -A "$source")" ] || exit 2
    exec "$@"' hide "$source" \
    env ${server:+VELM_SELFTEST_SERVER_URL=$server} "$prefix/share/velmorax/selftest-in-program.sh" \
    "$prefix/bin/velmorax" "-t:$registry" "-r:$work/$registry.xml" ${file:+"$file"} >"$log" 2>&1
  rc=$?
  if [ "$rc" -ne 0 ] || [ ! -s "$work/$registry.xml" ] || grep -q '<FailedTest ' "$work/$registry.xml"; then
    tail -n 60 "$log"
    echo "FAIL: $registry (exit code $rc) with the source tree hidden"
    failed=1
  else
    echo "ok: $registry with the source tree hidden ($(grep -c '<Test id=' "$work/$registry.xml") tests)"
  fi
done
exit "$failed"
