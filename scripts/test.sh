#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (window tests included, on Mesa llvmpipe).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${1:-}"
if [ -z "$preset" ]; then
  if [ -n "${CI:-}" ]; then preset=ci; else preset=release; fi
fi
bash scripts/build.sh "$preset"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
ctest --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
