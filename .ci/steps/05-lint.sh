#!/usr/bin/env bash
# The code's form: the formatter and the linters (scripts/lint), first of
# the extra steps because it is the quickest to fail.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/lint
