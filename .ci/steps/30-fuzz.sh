#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from its seed corpus, side by
# side, under AddressSanitizer and UndefinedBehaviorSanitizer, and tells how
# many inputs each one tried. A crash, a sanitizer report or a hang fails
# the step and leaves the input in build-fuzz/runs/<target>/faults/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-fuzz.txt
seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
runs=build-fuzz/runs
rm -rf "$runs"
# The targets run side by side, each for the whole time: the step lasts as
# long as one of them.
names=()
pids=()
for target in build-fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$runs/$name/corpus" "$runs/$name/faults"
  # New inputs go to the first corpus folder, so the seeds stay as they are.
  "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$runs/$name/faults/" \
    "$runs/$name/corpus" "fuzz/corpus/$name" >"$runs/$name/log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
total=0
faulty=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  log=$runs/$name/log
  if ! wait "${pids[$i]}"; then
    tail -n 80 "$log"
    echo "fuzz $name: fault found; the input is in $runs/$name/faults/"
    faulty+=("$name")
    continue
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $name: ${executed:-0} executions in ${seconds} s, no fault"
  total=$((total + ${executed:-0}))
done
[ ${#faulty[@]} -eq 0 ] || exit 1
echo "fuzz: ${total} executions over ${#names[@]} targets, no fault"
