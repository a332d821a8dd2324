#!/usr/bin/env bash
# Fails on an include that tools/layers.txt does not allow: a
# "<folder>/..." of a folder that is not below the including file's
# folder, or a system header above the platform layer.
#   check_includes.sh [TOP]   (TOP: the tree to check; default this one)
set -euo pipefail
top=$(cd "${1:-$(dirname "$0")/..}" && pwd)
table="$top/tools/layers.txt"
[ -f "$table" ] || { echo "check_includes: no $table" >&2; exit 2; }

cd "$top"
awk -v table="$table" '
  BEGIN {
    while ((getline line < table) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /:/) continue
      name = line; sub(/:.*/, "", name); gsub(/[ \t]/, "", name)
      rest = line; sub(/^[^:]*:/, "", rest)
      n = split(rest, parts, /[ \t]+/)
      if (name == "system") {
        for (i = 1; i <= n; i++) if (parts[i] != "") system_header[parts[i]] = 1
        continue
      }
      layer[name] = 1
      allowed[name, name] = 1
      for (i = 1; i <= n; i++) if (parts[i] != "") allowed[name, parts[i]] = 1
    }
    bad = 0
  }
  function is_system(h,   k, prefix) {
    if (h in system_header) return 1
    for (k in system_header)
      if (k ~ /\/\*$/) { prefix = substr(k, 1, length(k) - 1); if (index(h, prefix) == 1) return 1 }
    return 0
  }
  FNR == 1 { folder = FILENAME; sub(/\/.*/, "", folder) }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (target !~ /\//) next
    to = target; sub(/\/.*/, "", to)
    if (!(to in layer) && system("test -d \"" to "\"") != 0) next
    if (!((folder, to) in allowed)) {
      printf "%s:%d: includes \"%s\": %s/ may not use %s/ (tools/layers.txt)\n", FILENAME, FNR, target, folder, to
      bad = 1
    }
  }
  /^[ \t]*#[ \t]*include[ \t]*</ && folder != "platform" {
    target = $0; sub(/^[^<]*</, "", target); sub(/>.*/, "", target)
    if (is_system(target)) {
      printf "%s:%d: includes <%s>: only platform/ calls the system this way (tools/layers.txt)\n", FILENAME, FNR, target
      bad = 1
    }
  }
  END { exit bad }
' $(for d in $(awk '{sub(/#.*/, "")} /:/ {sub(/:.*/, ""); gsub(/[ \t]/, ""); if ($0 != "system") print}' "$table"); do
      [ -d "$d" ] && find "$d" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) | sort
    done)
