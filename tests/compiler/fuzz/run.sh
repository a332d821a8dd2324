#!/usr/bin/env bash
# Builds the profile compiler's fuzz target and runs it briefly.
#   run.sh [BUILD_DIR]   (FOLXPRO_FUZZ_SECONDS, default 30;
#                         FOLXPRO_FUZZ_ENGINE=loop forces the loop)
# With clang's fuzzer runtime it is a libFuzzer run; without it, an
# in-process loop over mutated inputs built with the default compiler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
out=${1:-$top/build-test/fuzz}
seconds=${FOLXPRO_FUZZ_SECONDS:-30}
mkdir -p "$out"
seeds=("$here"/seeds/* "$top/tests/compiler/data/foldrix_written.def")

engine=loop
cxx=${CXX:-c++}
if [ "${FOLXPRO_FUZZ_ENGINE:-}" != loop ] && command -v clang++ >/dev/null 2>&1; then
  probe="$out/probe.cpp"
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
  if clang++ -fsanitize=fuzzer,address "$probe" -o "$out/probe" >/dev/null 2>&1; then
    engine=libfuzzer
    cxx=clang++
  fi
fi
build="$out/$engine"
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DFOLXPRO_FUZZ_ENGINE="$engine" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "$engine" = libfuzzer ]; then
  corpus="$out/corpus"
  mkdir -p "$corpus"
  cp "${seeds[@]}" "$corpus"/
  "$build/fuzz_dict" > "$out/vocabulary.dict"
  "$build/fuzz_folxpro" "$corpus" -dict="$out/vocabulary.dict" -max_total_time="$seconds" \
    -max_len=70000 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/" 2>"$out/fuzz.log" || { tail -50 "$out/fuzz.log" >&2; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$out/fuzz.log" | tail -2
else
  "$build/fuzz_folxpro" "$seconds" "${seeds[@]}"
fi
echo "fuzz ($engine): no failure in ${seconds} s"
