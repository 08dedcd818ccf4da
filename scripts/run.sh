#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program, handing it the arguments
# (a project file to open, switches such as -mcp):  scripts/run.sh [FILE] [SWITCHES]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${VELM_BUILD_DIR:-build}
args=()
for a in "$@"; do
  # A relative project path names a file below the folder the script was called from.
  if [ -e "$OLDPWD/$a" ] && [[ "$a" != /* ]]; then args+=("$OLDPWD/$a"); else args+=("$a"); fi
done
# The heap on transparent huge pages: a large project's start touches some 200 MB, and on
# machines where each page fault is dear that alone costs more than the rest of the start.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
exec "$build_dir/bin/velmorax" "${args[@]}"
