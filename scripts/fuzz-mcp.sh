#!/usr/bin/env bash
# Runs the MCP request fuzz target (fuzz/FuzzMcp.cpp) for the given seconds (default 600)
# with clang, AddressSanitizer and UBSan: scripts/fuzz.sh mcp-request SECONDS. Exit 0: no
# crash, leak, sanitizer report or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/fuzz.sh mcp-request "${1:-600}" "${@:2}"
