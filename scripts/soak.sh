#!/usr/bin/env bash
# The bot soak for a game hour (SECONDS_OF_PLAY=n game seconds for another length; SEED=n): the
# random-input bot plays at fixed 1/60 s steps with the invariants checked every game second,
# first under AddressSanitizer and UndefinedBehaviorSanitizer (the ci-asan preset: any report
# ends the run with an error), then in the plain ci build, where the resident memory's growth
# per game hour is measured (the sanitizer's quarantine holds freed memory back). Prints each
# run's game hours, invariant breaks, actions and memory figures, and the wall time; the exit
# status is non-zero when either run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
play="${SECONDS_OF_PLAY:-3600}"
seed="${SEED:-1}"
bash scripts/setup.sh >/dev/null
status=0
for preset in ci-asan ci; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${JOBS:-6}" --target test_app_soak >/dev/null
  start=$SECONDS
  log="build/$preset/bot-soak.log"
  if ALSOFT_DRIVERS=null BOT_SOAK_SECONDS="$play" BOT_SOAK_SEED="$seed" ASAN_OPTIONS=detect_leaks=1 \
     "build/$preset/tests/app/test_app_soak" --gtest_filter='BotSoak.*' >"$log" 2>&1; then
    result=passed
  else
    result="FAILED (see $log)"
    status=1
  fi
  reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log" || true)
  echo "soak ($preset): $result in $(( SECONDS - start )) s, $reports sanitizer reports"
  grep -E '^bot soak' "$log" || true
done
exit "$status"
