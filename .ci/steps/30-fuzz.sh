#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from its seed corpus, under
# AddressSanitizer and UndefinedBehaviorSanitizer, and tells how many inputs
# each one tried. A crash, a sanitizer report or a hang fails the step and
# leaves the input in build-fuzz/runs/<target>/faults/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-fuzz.txt
seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
runs=build-fuzz/runs
rm -rf "$runs"
total=0
targets=0
for target in build-fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$runs/$name/corpus" "$runs/$name/faults"
  log=$runs/$name/log
  # New inputs go to the first corpus folder, so the seeds stay as they are.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$runs/$name/faults/" \
      "$runs/$name/corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz $name: fault found; the input is in $runs/$name/faults/"
    exit 1
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $name: ${executed:-0} executions in ${seconds} s, no fault"
  total=$((total + ${executed:-0}))
  targets=$((targets + 1))
done
echo "fuzz: ${total} executions over ${targets} targets, no fault"
