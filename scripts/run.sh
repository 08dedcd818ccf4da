#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${VELM_BUILD_DIR:-build}
if [ ! -x "$build_dir/bin/velmorax" ]; then
  echo "The program itself cannot be started yet: so far only its libraries and tests are built."
  echo "Run scripts/test.sh to build and run the tests."
  exit 0
fi
exec "$build_dir/bin/velmorax" "$@"
