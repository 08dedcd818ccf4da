#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test registry.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The official MCP SDK client the McpProgram test drives, as its lock file pins it.
if [ ! -d tests/mcp/sdk/node_modules/@modelcontextprotocol/sdk ]; then
  (cd tests/mcp/sdk && npm ci --no-audit --no-fund --silent)
fi
build_dir=${VELM_BUILD_DIR:-build}
cd "$build_dir"
# The full sweeps of the self-test registries (label "long") run with: ctest -L long
if ! ctest --output-on-failure --parallel "$(nproc)" -LE long; then
  # Paint tests that failed left their images here.
  if [ -d test-artefacts ]; then echo "images of failed paint tests: $PWD/test-artefacts"; fi
  exit 1
fi
