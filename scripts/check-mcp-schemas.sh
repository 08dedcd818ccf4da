#!/usr/bin/env bash
# Checks every MCP schema against the JSON Schema 2020-12 meta-schema and our validator
# against python3-jsonschema on a generated corpus. Needs python3-jsonschema (Debian).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! python3 -c 'import jsonschema' 2>/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y python3-jsonschema
fi
build_dir=${VELM_BUILD_DIR:-build}
cmake --build "$build_dir" --target velmtest
QT_QPA_PLATFORM=offscreen VELM_MCP_REQUIRE_JSONSCHEMA=1 "$build_dir/bin/velmtest" Mcp CMcpSchemaCrossCheckTest
