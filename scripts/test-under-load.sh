#!/usr/bin/env bash
# Runs the README's test command pinned to two cores while six busy loops hold the same two
# cores, three rounds in a row: the suite must not depend on how fast the machine is.
#   scripts/test-under-load.sh [preset]      (ROUNDS=n for another number of rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-}"
rounds="${ROUNDS:-3}"
cores="${CORES:-0,1}" # two cores; CORES=2,3 to leave 0 and 1 to other work

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT

for round in $(seq 1 "$rounds"); do
  echo "test-under-load: round $round of $rounds, with six busy loops on cores $cores"
  for _ in 1 2 3 4 5 6; do
    taskset -c "$cores" bash -c 'while :; do :; done' &
    busy+=("$!")
  done
  start=$SECONDS
  if ! taskset -c "$cores" bash scripts/test.sh ${preset:+"$preset"}; then
    echo "test-under-load: round $round failed"
    exit 1
  fi
  stop_busy
  echo "test-under-load: round $round passed in $((SECONDS - start)) s"
done
echo "test-under-load: $rounds rounds passed"
