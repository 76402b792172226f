#!/usr/bin/env bash
# The behaviour suite built with emscripten and run under Node.js: the web
# edition runs the very game that the native suite checks.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps scripts/packages/web.txt
export NODE_PATH=/usr/share/nodejs
cmake --preset web-tests
cmake --build --preset web-tests -j "$(nproc)"
ctest --preset web-tests
