#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the include
# directions of tools/layers.txt, the build with the link guard (each layer
# linked whole with only the layers below it, the program from every object
# file), the unit and end-to-end tests, and the fuzzers, briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
bash "$top/tools/check_includes.sh" "$top"
build="$top/build-test"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S "$top" -B "$build" -DFOLDRIX_WERROR=ON -DBUILD_TESTING=ON -DFOLDRIX_LINK_GUARD=ON >/dev/null
cmake --build "$build" -j"$jobs"
cd "$build"
ctest -j"$jobs" --output-on-failure --timeout 300
# Every reader of outside bytes under the fuzzer (AddressSanitizer), briefly.
bash "$top/tests/fuzz/run.sh" "$build/fuzz"
