#!/usr/bin/env bash
# Builds the game and every native suite with clang and LLVM's C++ library
# (libc++, the one macOS and FreeBSD use), GoogleTest built for it from
# Debian's googletest sources, and runs them: what only GCC's libstdc++
# accepts fails here.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/optional-libcxx.txt
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx -j "$(nproc)"
# Built against libc++, or the step shows nothing.
for program in build-libcxx/liguang build-libcxx/tests/liguang_tests; do
  if ! ldd "$program" | grep -q 'libc++\.so'; then
    echo "$program is not linked against libc++" >&2
    exit 1
  fi
done
ctest --preset libcxx
