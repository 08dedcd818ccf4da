#!/usr/bin/env bash
# Checks every MCP schema with python3-jsonschema (Debian): our validator against
# jsonschema on a generated corpus over the building blocks and every catalogue tool's input
# and output schema; then every catalogue schema against the JSON Schema 2020-12
# meta-schema, and the example results under tests/data/mcp/results against their tools'
# output schemas, each also changed in one place (a member of another type, a required
# member left out), which must fail.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! python3 -c 'import jsonschema' 2>/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y python3-jsonschema
fi
build_dir=${VELM_BUILD_DIR:-build}
cmake --build "$build_dir" --target velmtest velm_mcp_test_server
QT_QPA_PLATFORM=offscreen VELM_MCP_REQUIRE_JSONSCHEMA=1 "$build_dir/bin/velmtest" Mcp CMcpSchemaCrossCheckTest
dump=$(mktemp)
trap 'rm -f "$dump"' EXIT
QT_QPA_PLATFORM=offscreen "$build_dir/bin/velm_mcp_test_server" --dump "$dump"
python3 scripts/check-mcp-results.py "$dump" tests/data/mcp/results
