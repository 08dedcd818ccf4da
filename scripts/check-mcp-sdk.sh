#!/usr/bin/env bash
# Checks the MCP endpoint with the official MCP TypeScript SDK client (pinned in
# tests/mcp/sdk/package.json) over the test host serving the whole tool catalogue, each
# tool answering its example result from tests/data/mcp/results: connect with the key,
# list every published tool (the SDK accepts each descriptor and compiles its output
# schema), call and validate, survive the GET that answers 405, end with DELETE. Then the
# pool and calendar tools run with their real handlers on a copy of the fixture pool: the
# SDK calls each of them and validates its result; the file, history, baseline, report and
# dialog-mode tools follow on the document, saving, opening and exporting in that folder;
# then the project tools, and the assignment tools on a project of their own over the pool
# with a machine role, a machine and a material added. Last, the server tools run against
# the stand-in integration server (velmsis): the SDK calls each tool of that family once and
# validates its result.
# Needs node and npm.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELM_BUILD_DIR:-build}
cmake --build "$build_dir" --target velm_mcp_test_server velmsis
(cd tests/mcp/sdk && npm install --no-audit --no-fund --silent)
pool_dir=$(mktemp -d)
trap 'kill "${server_pid:-}" "${sis_pid:-}" "${sis_server_pid:-}" 2>/dev/null || true; rm -rf "$pool_dir"' EXIT
cp tests/data/model/resourcepool.xml "$pool_dir/pool.xml"
cp tests/data/model/resourcepool.xml "$pool_dir/other.xml"
printf '%s\n%s\n' "$pool_dir/fixture.kpj" "$pool_dir/missing.kpj" > "$pool_dir/fixture.kpp"
coproc SERVER { "$build_dir/bin/velm_mcp_test_server" --results tests/data/mcp/results --pool "$pool_dir/pool.xml"; }
server_pid=$SERVER_PID
read -r -t 20 _ port _ key _ tools <&"${SERVER[0]}"
node tests/mcp/sdk/client.mjs "$port" "$key" "$tools" "$pool_dir" "$PWD/tests/data/mcp/pool/holidays.xml"

# The server family against the stand-in integration server, with a password made up here.
# The stand-in reads its input from a pipe held open by this shell and ends with it.
kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
sis_password=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
mkfifo "$pool_dir/sis.in"
exec 7<>"$pool_dir/sis.in"
SIS_STANDIN_USERS="tester:$sis_password:Test User" "$build_dir/bin/velmsis" --lifetime 300 \
  <"$pool_dir/sis.in" >"$pool_dir/sis.out" &
sis_pid=$!
for _ in $(seq 200); do [ -s "$pool_dir/sis.out" ] && break; sleep 0.1; done
read -r _ sis_port _ <"$pool_dir/sis.out"
coproc SISSERVER { VELM_SIS_PASSWORD="$sis_password" "$build_dir/bin/velm_mcp_test_server" \
  --pool "$pool_dir/pool.xml" --sis "http://127.0.0.1:$sis_port/" tester; }
sis_server_pid=$SISSERVER_PID
read -r -t 20 _ port _ key _ tools <&"${SISSERVER[0]}"
node tests/mcp/sdk/sis.mjs "$port" "$key" "$pool_dir"
