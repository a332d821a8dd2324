#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
build="$top/build-test"
cmake -S "$top" -B "$build" -DFOLDRIX_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest -j"$(nproc)" --output-on-failure --timeout 300
# The profile compiler under the fuzzer (AddressSanitizer), briefly.
bash "$top/tests/compiler/fuzz/run.sh" "$build/fuzz"
