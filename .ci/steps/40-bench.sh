#!/usr/bin/env bash
# A short run of the benchmarks, so they keep building and running.
set -euo pipefail
build/bench/liguang_bench --benchmark_min_time=0.05 --benchmark_color=false
