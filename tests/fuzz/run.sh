#!/usr/bin/env bash
# Builds the fuzz targets and runs each briefly.
#   run.sh [BUILD_DIR]   (FOLDRIX_FUZZ_SECONDS: seconds per target, default
#                         5, FOLXPRO's 30; FOLDRIX_FUZZ_ENGINE=loop forces
#                         the loop)
# With clang's fuzzer runtime each is a libFuzzer run; without it, an
# in-process loop over mutated inputs built with the default compiler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${1:-$top/build-test/fuzz}
seconds=${FOLDRIX_FUZZ_SECONDS:-5}
folxpro_seconds=${FOLDRIX_FUZZ_SECONDS:-30}
mkdir -p "$out"

engine=loop
cxx=${CXX:-c++}
cc=${CC:-cc}
if [ "${FOLDRIX_FUZZ_ENGINE:-}" != loop ] && command -v clang++ >/dev/null 2>&1; then
  probe="$out/probe.cpp"
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
  if clang++ -fsanitize=fuzzer,address "$probe" -o "$out/probe" >/dev/null 2>&1; then
    engine=libfuzzer
    cxx=clang++
    cc=clang
  fi
fi
build="$out/$engine"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
  -DFOLDRIX_FUZZ_ENGINE="$engine" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_folxpro fuzz_key_decoder fuzz_input_script fuzz_tree_file \
  fuzz_parm_file fuzz_viewer_lines fuzz_grep fuzz_format fuzz_dates_lists fuzz_dict >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export FOLDRIX_HEADLESS=1
"$build/fuzz_dict" > "$out/vocabulary.dict"

# fuzz NAME SECONDS [-dict=FILE] SEED...
fuzz() {
  local name=$1 secs=$2
  shift 2
  local dict=()
  if [ "${1:-}" != "${1#-dict=}" ]; then dict=("$1"); shift; fi
  if [ "$engine" = libfuzzer ]; then
    local corpus="$out/corpus-$name"
    mkdir -p "$corpus"
    cp "$@" "$corpus"/
    "$build/$name" "$corpus" "${dict[@]}" -max_total_time="$secs" -max_len=70000 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/$name-" 2>"$out/$name.log" ||
      { tail -50 "$out/$name.log" >&2; exit 1; }
    echo "$name: $(grep -E 'stat::number_of_executed_units' "$out/$name.log" | tail -1)"
  else
    "$build/$name" "$secs" "${dict[@]}" "$@"
  fi
}

fuzz fuzz_folxpro "$folxpro_seconds" -dict="$out/vocabulary.dict" "$here"/seeds/folxpro/* \
  "$top/tests/compiler/data/foldrix_written.def"
fuzz fuzz_key_decoder "$seconds" "$here"/seeds/key_decoder/*
fuzz fuzz_input_script "$seconds" "$here"/seeds/input_script/*
fuzz fuzz_tree_file "$seconds" "$top"/tests/golden/tree/*.dat
fuzz fuzz_parm_file "$seconds" "$here"/seeds/parm_file/*
fuzz fuzz_viewer_lines "$seconds" "$here"/seeds/viewer_lines/*
fuzz fuzz_grep "$seconds" "$here"/seeds/grep/*
fuzz fuzz_format "$seconds" "$here"/seeds/format/*
fuzz fuzz_dates_lists "$seconds" "$here"/seeds/dates_lists/*
echo "fuzz ($engine): no failure"
