#!/usr/bin/env bash
# Export of a huge data list: 1,000,000 rows as CSV (one short column) and as XML items,
# each written by `tagsmith export` on the Avery 5160 sheet. Prints wall and CPU seconds,
# the peak resident memory and its ratio to the input file.
#   bench/large_export.sh [ROWS]        (default 1000000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rows="${1:-1000000}"
"$root/scripts/build" --target tagsmith >/dev/null
build="${TAGSMITH_BUILD_DIR:-$root/build}"
timer="$(command -v gtime || echo /usr/bin/time)" # GNU time: Homebrew's gnu-time on macOS
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$rows" <<'PY'
import sys
folder, rows = sys.argv[1], int(sys.argv[2])
with open(f"{folder}/rows.csv", "w") as f:
    f.write("name\n")
    f.writelines(f"{i}\n" for i in range(rows))
with open(f"{folder}/rows.xml", "w") as f:
    f.write("<items>\n")
    f.writelines(f"<item><name>{i}</name></item>\n" for i in range(rows))
    f.write("</items>\n")
PY
export QT_QPA_PLATFORM=offscreen
printf '%-9s %9s %9s %9s %9s %9s %9s\n' input "file MB" labels seconds "cpu s" "peak MB" "x file"
for input in rows.csv rows.xml; do
  start=$(date +%s%N)
  "$timer" -f '%M %U %S' -o "$work/usage" "$build/tagsmith" export --data "$work/$input" \
    --sheet avery-5160-compatible -o "$work/out.pdf" >"$work/out"
  end=$(date +%s%N)
  read -r kb user sys <"$work/usage"
  bytes=$(stat -c %s "$work/$input" 2>/dev/null || stat -f %z "$work/$input")
  awk -v i="$input" -v b="$bytes" -v n="$rows" -v ns=$((end - start)) -v kb="$kb" -v u="$user" -v s="$sys" \
    'BEGIN { printf "%-9s %9.1f %9d %9.1f %9.1f %9.0f %9.1f\n", i, b / 1048576, n, ns / 1e9, u + s, kb / 1024, kb * 1024 / b }'
done
