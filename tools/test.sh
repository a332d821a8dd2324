#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the include
# directions of tools/layers.txt, the build with the link guard (each layer
# linked whole with only the layers below it, the program from every object
# file), the unit and end-to-end tests, and the fuzzers, briefly.
#   test.sh           the whole suite once, then the fuzzers briefly (CI)
#   test.sh --stress  the whole suite five times over with -j twice the
#                     processors while a CPU load runs beside it; says how
#                     many runs passed and fails unless all did
# FOLDRIX_JOBS sets the build and test jobs (default: the processors).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
stress=0
case "${1:-}" in
  "") ;;
  --stress) stress=1 ;;
  *) echo "usage: $0 [--stress]" >&2; exit 64 ;;
esac
bash "$top/tools/install-deps.sh"
bash "$top/tools/check_includes.sh" "$top"
build="$top/build-test"
jobs=${FOLDRIX_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -DFOLDRIX_WERROR=ON -DBUILD_TESTING=ON -DFOLDRIX_LINK_GUARD=ON >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"

if [ "$stress" -eq 0 ]; then
  ctest -j"$jobs" --output-on-failure --timeout 300
  # Every reader of outside bytes under the fuzzer (AddressSanitizer), briefly.
  bash "$top/tests/fuzz/run.sh" "$build/fuzz"
  exit 0
fi

runs=5
cpus=$(nproc)
load=()
suite=""
# The load and a running suite (its process group) end with this script,
# however it ends.
stop_load() {
  [ -z "$suite" ] || kill -- "-$suite" 2>/dev/null || true
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in $suite "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
  load=()
  suite=""
}
trap stop_load EXIT
trap 'exit 130' INT TERM
# One busy loop per processor.
for _ in $(seq 1 "$cpus"); do
  (while :; do :; done) &
  load+=("$!")
done
passed=0
for run in $(seq 1 "$runs"); do
  log="$build/stress-$run.log"
  setsid --wait ctest -j"$((2 * cpus))" --output-on-failure --timeout 300 > "$log" 2>&1 &
  suite=$!
  # A signal interrupts this wait (not a suite run in the foreground).
  if wait "$suite"; then
    passed=$((passed + 1))
    echo "stress run $run: passed"
  else
    echo "stress run $run: FAILED (log: $log)"
    sed -n '/The following tests FAILED/,$p' "$log"
  fi
  suite=""
done
stop_load
echo "stress: $passed of $runs runs passed"
[ "$passed" -eq "$runs" ]
