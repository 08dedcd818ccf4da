#!/usr/bin/env bash
# Builds the MCP request fuzzer with clang, AddressSanitizer and UBSan in build-fuzz/ and
# runs it over the given number of inputs (default 10 million). Exit 0: no crash, leak,
# sanitizer report or hang.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000000}
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELM_FUZZ=ON -DVELM_SANITIZE=ON >/dev/null
fi
cmake --build build-fuzz --target velm_mcp_request_fuzz
mkdir -p build-fuzz/mcp-corpus
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
  build-fuzz/bin/velm_mcp_request_fuzz -runs="$runs" -timeout=10 -max_len=16384 -print_final_stats=1 \
  build-fuzz/mcp-corpus
