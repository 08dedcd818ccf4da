#!/usr/bin/env bash
# Builds one libFuzzer target with clang (address and UB sanitizers) in build-fuzz/ and runs
# it for the given time on its seeds (fuzz/corpus/TARGET, copied into the working corpus
# build-fuzz/corpus/TARGET). A crash, hang or out-of-memory input is written to
# build-fuzz/artifacts/TARGET/; save it under fuzz/corpus/TARGET/ with the fix, so that the
# Fuzz test registry replays it.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh list
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS [options]}
if [ "$target" = list ]; then
  ls fuzz/corpus
  exit 0
fi
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS [options]}
shift 2
[ -d "fuzz/corpus/$target" ] || { echo "unknown target $target (scripts/fuzz.sh list)"; exit 2; }
build_dir=${VELM_FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$build_dir/build.ninja" ]; then
  # Other compilers' warnings are not clang's: warnings stay warnings in this build.
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELM_FUZZ=ON -DVELM_WERROR=OFF >/dev/null
fi
cmake --build "$build_dir" --target "velm_fuzz_$target" --parallel "$(nproc)"
corpus="$build_dir/corpus/$target"
artifacts="$build_dir/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
cp -n "fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=0}
export QT_QPA_PLATFORM=offscreen
exec "$build_dir/bin/velm_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus"
