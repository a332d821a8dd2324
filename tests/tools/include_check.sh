#!/usr/bin/env bash
# The include check of tools/test.sh: it passes on this tree, and fails on
# a planted upward include and on a system header above the platform layer.
set -euo pipefail
top=${FOLDRIX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
bash "$top/tools/check_includes.sh" "$top"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/platform" "$work/core" "$work/frame"
cp "$top/tools/layers.txt" "$top/tools/check_includes.sh" "$work/tools/"
printf '#pragma once\n' > "$work/platform/video.h"
printf '#pragma once\n' > "$work/frame/startup.h"
printf '#include <unistd.h>\n#include "platform/video.h"\n' > "$work/platform/video.cpp"
printf '#include "platform/video.h"\n#include "core/screen.h"\n' > "$work/core/screen.cpp"
bash "$work/tools/check_includes.sh" "$work"

printf '#include "platform/video.h"\n#include "frame/startup.h"\n' > "$work/core/upward.cpp"
printf '#include <sys/stat.h>\n' > "$work/core/raw.cpp"
if out=$(bash "$work/tools/check_includes.sh" "$work" 2>&1); then
  echo "the check passed a planted upward include" >&2
  exit 1
fi
echo "$out"
grep -qx 'core/upward.cpp:2: includes "frame/startup.h": core/ may not use frame/ (tools/layers.txt)' <<<"$out"
grep -qx 'core/raw.cpp:1: includes <sys/stat.h>: only platform/ calls the system this way (tools/layers.txt)' <<<"$out"
[ "$(wc -l <<<"$out")" -eq 2 ]
echo "include check: fails on the planted includes, passes on the tree"
