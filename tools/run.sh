#!/usr/bin/env bash
# Builds FOLDRIX and FOLXPRO and starts FOLDRIX in this terminal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target foldrix folxpro
export PATH="$top/build:$PATH"
exec "$top/build/foldrix" "$@"
