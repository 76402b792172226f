#!/usr/bin/env bash
# The code's form: the formatter and the linters (scripts/lint), first of
# the extra steps because it is the quickest to fail.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The C++ is not in .clang-format's style yet: the levels' maps and tile
# tables must first be kept out of it, so that they keep their grids.
scripts/lint tidy shell js
