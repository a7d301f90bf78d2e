#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every harness for at least FUZZ_RUNS inputs (default one million), spread over FUZZ_JOBS
# processes (default 8) that share the harness's corpus. Prints, for each harness, the inputs
# run, the time taken and whether any process crashed, hung or reported a sanitizer error; the
# exit status is non-zero when one did. Logs: build/fuzz/runs/<harness>-<n>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${FUZZ_RUNS:-1000000}"
jobs="${FUZZ_JOBS:-8}"
harnesses=(fuzz_number_text fuzz_placement_text fuzz_build_settings fuzz_settings_store fuzz_secure_prefs fuzz_world_restore)
if [ "$#" -gt 0 ]; then harnesses=("$@"); fi

bash scripts/setup.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null
bin=build/fuzz/fuzz
logs=build/fuzz/runs
mkdir -p "$logs"
per=$(( (runs + jobs - 1) / jobs ))
failed=0
printf '%-22s %12s %10s %10s  %s\n' harness inputs seconds "inputs/s" result
for h in "${harnesses[@]}"; do
  corpus="$bin/corpus/$h"
  mkdir -p "$corpus"
  rm -f "$logs/$h"-*.log
  start=$(date +%s.%N)
  pids=()
  for n in $(seq 1 "$jobs"); do
    "$bin/$h" -runs="$per" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -seed="$n" \
      -artifact_prefix="$logs/$h-$n-" "$corpus" >"$logs/$h-$n.log" 2>&1 &
    pids+=("$!")
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  inputs=$(cat "$logs/$h"-*.log | awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
  if grep -lE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|ALARM: working on|fuzz check failed|deadly signal' "$logs/$h"-*.log >/dev/null; then
    status=1
  fi
  result="no crash, no hang, no sanitizer report"
  if [ "$status" -ne 0 ]; then result="FAILED (see $logs/$h-*.log)"; failed=1; fi
  printf '%-22s %12s %10.1f %10.0f  %s\n' "$h" "$inputs" "$seconds" "$(awk -v n="$inputs" -v s="$seconds" 'BEGIN { print n / s }')" "$result"
done
exit "$failed"
