#!/usr/bin/env bash
# Kills the whole game (SIGKILL) again and again, headless: through the menu's settings, Continue,
# Play and New game, the scene loads, the first frames and the world saves, most kills inside a
# store write. After each kill the stores are read back: one whole world (never a mix of two),
# the odometer and the achievements never back, the settings kept. Prints the kills, those inside
# a write, the losses, the mixes and the time; the exit status is non-zero on any loss or mix.
#   scripts/kill-soak.sh [preset]     (KILLS=n kills, default 1000; CHAINS=n data folders run at
#                                      once, default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
bash scripts/setup.sh >/dev/null
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-6}" --target test_app_soak >/dev/null
start=$SECONDS
ALSOFT_DRIVERS=null KILL_SOAK_KILLS="${KILLS:-1000}" KILL_SOAK_CHAINS="${CHAINS:-8}" \
  "build/$preset/tests/app/test_app_soak" --gtest_filter='KillSoak.*'
echo "kill-soak: $(( SECONDS - start )) s"
