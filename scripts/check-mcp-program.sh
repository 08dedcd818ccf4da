#!/usr/bin/env bash
# Checks the MCP endpoint of the program itself: starts build/bin/velmorax on Qt's offscreen
# platform with the fixture project, the switch -mcp:PORT on a free port and settings of its
# own (a temporary home whose settings hold a known key, the fixture pool as the user's pool
# file), waits for the port, and runs tests/mcp/sdk/program.mjs (the official MCP TypeScript
# SDK client) against it: a wrong key gets 401, the tools are listed, the project tree is
# called and validated against its output schema, the pool's unit of work is opened, the
# resource views' fixture project is opened and every view tool called and validated, and the answers it recorded are checked again by
# python3-jsonschema against the tools' output schemas. Then the trace log must hold
# "CMcpServer::Start -> 127.0.0.1:PORT", and after SIGTERM the program must end, the port be
# free and the pool's lock file be gone.
# Needs node and the SDK (npm install in tests/mcp/sdk); without them it exits with 77, which
# CTest counts as skipped. Waits are bounded generously (a loaded machine is slow), and
# nothing is timed.
#   scripts/check-mcp-program.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${VELM_BUILD_DIR:-build}}
program="$build_dir/bin/velmorax"
sdk=tests/mcp/sdk
if ! command -v node >/dev/null 2>&1 || [ ! -d "$sdk/node_modules/@modelcontextprotocol/sdk" ]; then
  echo "skipped: node or the MCP SDK is missing (cd $sdk && npm install)"
  exit 77
fi
[ -x "$program" ] || { echo "FAILED: $program is not built"; exit 1; }

root=$(mktemp -d)
program_pid=
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill -KILL "$program_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  if [ -f "$root/program.out" ]; then echo "--- program output"; tail -n 40 "$root/program.out"; fi
  exit 1
}

export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run"
export QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin LANG=C.UTF-8 KALMORO_TRACE_LEVEL=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Velmorax" "$XDG_DATA_HOME/Velmorax Project" "$XDG_RUNTIME_DIR"
chmod 700 "$root" "$HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/Velmorax" "$XDG_RUNTIME_DIR"

# The user's settings: a build stamp the program reads (1000, four bytes little-endian) and
# the key; owner-only, as the program keeps them.
key=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
settings="$XDG_CONFIG_HOME/Velmorax/Velmorax Project 10.0.ini"
printf '[Settings]\nnBuild=@ByteArray(\\xe8\\x3\\0\\0)\nMcp.strApiKey=%s\n' "$key" > "$settings"
chmod 600 "$settings"
pool_dir="$XDG_DATA_HOME/Velmorax Project"
cp tests/data/model/resourcepool.xml "$pool_dir/Kalmoro.xml"
lock_file="$pool_dir/~\$Kalmoro.xml"
cp tests/data/views/small.kpj "$root/small.kpj"
cp tests/data/views/resources.kpj "$root/resources.kpj"
log_file="$pool_dir/Kalmoro.log"

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
  node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

# The free port is released before the program binds it, so a connection of another test may
# take it in between; the program then says it could not listen, and starts again on another.
# Up to ten minutes for each start: only a broken program takes that long.
for attempt in 1 2 3; do
  port=$(free_port)
  "$program" "-mcp:$port" "$root/small.kpj" > "$root/program.out" 2>&1 &
  program_pid=$!
  taken=
  for _ in $(seq 1 1200); do
    if grep -q "could not be started on port $port" "$root/program.out"; then taken=1; break; fi
    port_open "$port" && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before it listened"
    sleep 0.5
  done
  [ -z "$taken" ] && break
  echo "port $port was taken before the program bound it (attempt $attempt)"
  kill -KILL "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  rm -f "$root/"'~$small.kpj'
done
port_open "$port" || fail "nothing listens on 127.0.0.1:$port"

node "$sdk/program.mjs" "$port" "$key" "$lock_file" "" "$root/view-tools.json" "$root/resources.kpj" || fail "the SDK client's check"
python3 - "$root/view-tools.json" <<'PY' || fail "the recorded view tool answers against their schemas"
import json, sys
import jsonschema
records = json.load(open(sys.argv[1]))
for record in records:
    jsonschema.validate(record["result"], record["schema"])
print(f"ok: {len(records)} recorded view tool answers match their output schemas")
PY

grep -q "CMcpServer::Start -> 127.0.0.1:$port" "$log_file" || fail "no start line in $log_file"
echo "ok: the trace holds the start line"

kill -TERM "$program_pid"
for _ in $(seq 1 600); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after SIGTERM"
wait "$program_pid" || true
program_pid=
echo "ok: SIGTERM ended the program"
port_open "$port" && fail "the port is still open after the end"
echo "ok: the port is free"
[ -e "$lock_file" ] && fail "the pool's lock file is left behind"
echo "ok: no pool lock left"
echo "MCP program check passed"
