#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test registry.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${VELM_BUILD_DIR:-build}
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)"
