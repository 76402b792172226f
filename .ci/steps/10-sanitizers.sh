#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite; any report fails.
# Then tells how many walkthroughs, fault tests and saved fuzz inputs ran in
# the plain build's run and in this one.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset asan
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
for build in build build-asan; do
  log=$build/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  # Each class of end-to-end tests is a test of its own that tells its count.
  walkthroughs=$(awk '/^walkthroughs: [0-9]+ played$/ { sum += $2 } END { print sum + 0 }' "$log")
  faults=$(awk '/^fault tests: [0-9]+ run$/ { sum += $3 } END { print sum + 0 }' "$log")
  replayed=$(awk '/^replayed [0-9]+ inputs$/ { sum += $2 } END { print sum + 0 }' "$log")
  echo "$build: ${walkthroughs:-0} walkthroughs played, ${faults:-0} fault tests run, ${replayed:-0} saved fuzz inputs replayed"
done
