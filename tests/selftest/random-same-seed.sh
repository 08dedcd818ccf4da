#!/usr/bin/env bash
# Two generation runs of the Random suite with one seed write the same command file: the
# shorter file (the runs end by the clock) is the start of the longer one, timing lines left
# out. Usage: random-same-seed.sh WORKDIR SCRIPT PROGRAM SEED SECONDS
set -u
work=$1 script=$2 program=$3 seed=$4 seconds=$5
rm -rf "$work" && mkdir -p "$work/1" "$work/2" || exit 2
for run in 1 2; do
  VELM_RANDOM_COMMANDS= VELM_RANDOM_SEED=$seed VELM_SELFTEST_OUTPUT="$work/$run" \
    "$script" "$program" -t:Random "-e:$seconds" "-r:$work/$run/report.xml" >"$work/$run/log" 2>&1 ||
    { cat "$work/$run/log"; echo "run $run failed"; exit 1; }
  # Timing lines ("==========K==========> MS") depend on the machine, and kind 55 writes the
  # clock's minute, which the two runs may straddle.
  grep -v -E '^=+[0-9]+=+> ' "$work/$run/Random-$seed.tc" | tr -d '\r' |
    sed -E 's/^55;([^;]*);[^;]*;/55;\1;NOW;/' >"$work/$run/commands" || exit 1
done
n1=$(wc -l <"$work/1/commands") n2=$(wc -l <"$work/2/commands")
n=$(( n1 < n2 ? n1 : n2 ))
[ "$n" -gt 20 ] || { echo "too few lines: $n"; exit 1; }
if ! cmp -s <(head -n "$n" "$work/1/commands") <(head -n "$n" "$work/2/commands"); then
  diff <(head -n "$n" "$work/1/commands") <(head -n "$n" "$work/2/commands") | head -20
  echo "the two runs with seed $seed wrote different commands"
  exit 1
fi
echo "the two runs with seed $seed wrote the same $n lines"
