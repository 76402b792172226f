#!/usr/bin/env bash
# The web edition's benchmark in headless Chromium, so it keeps running.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web bench
