#!/usr/bin/env bash
# The same label job written four ways, side by side in one run: 5000 rows (bench/make_bench_data.py)
# on Avery 5160 (167 pages), a bold name, a bold price and a Code 128 of the SKU. Tagsmith on
# all cores and on two (taskset), a ReportLab script (bench/reportlab_labels.py) and gLabels 3
# batch (bench/glabels_labels.glabels). Prints wall and processor seconds, peak resident
# memory and the file's size, the best wall time of 3 runs each.
#   bench/against_others.sh [ROWS]        (Debian: installs python3-reportlab and glabels)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rows="${1:-5000}"
"$root/scripts/install-deps" test
if command -v dpkg-query >/dev/null; then
  missing=()
  for p in python3-reportlab glabels; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi
"$root/scripts/build" --target tagsmith >/dev/null
build="${TAGSMITH_BUILD_DIR:-$root/build}"
timer="$(command -v gtime || echo /usr/bin/time)" # GNU time: Homebrew's gnu-time on macOS
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_bench_data.py" "$work" "$rows"
sed "s|src=\"rows.csv\"|src=\"$work/rows.csv\"|" "$root/bench/glabels_labels.glabels" >"$work/job.glabels"
export QT_QPA_PLATFORM=offscreen

# Runs a command 3 times (once for gLabels, which takes a minute); prints the best run's wall
# seconds, processor seconds, peak MB and the size of the file it wrote.
measure() {
  local out="$1" tries="$2"
  shift 2
  local best="" line
  for ((i = 0; i < tries; i++)); do
    rm -f "$out"
    local start end
    start=$(date +%s%N)
    "$timer" -f '%U %S %M' -o "$work/usage" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r user sys kb < <(tail -n 1 "$work/usage")
    line=$(awk -v ns=$((end - start)) -v u="$user" -v s="$sys" -v kb="$kb" -v b="$(wc -c <"$out")" \
      'BEGIN { printf "%.2f %.2f %.0f %.2f", ns / 1e9, u + s, kb / 1024, b / 1048576 }')
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
  done
  echo "$best"
}

tagsmith=("$build/tagsmith" export --data "$work/rows.csv" --template "$work/b-code128.json"
  --sheet avery-5160-compatible -o "$work/t.pdf")
printf '| %-38s | %7s | %14s | %11s | %7s |\n' "" wall "processor time" "peak memory" file
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..40})" ---------- ---------------- ------------- ---------
row() {
  read -r wall cpu mb size <<<"$2"
  printf '| %-38s | %5s s | %12s s | %8s MB | %4s MB |\n' "$1" "$wall" "$cpu" "$mb" "$size"
}
row "Tagsmith, all cores ($(nproc))" "$(measure "$work/t.pdf" 3 "${tagsmith[@]}")"
row "Tagsmith, two cores" "$(measure "$work/t.pdf" 3 taskset -c 0,1 "${tagsmith[@]}")"
row "ReportLab $(/usr/bin/python3 -c 'import reportlab; print(reportlab.Version)') script" \
  "$(measure "$work/r.pdf" 3 /usr/bin/python3 "$root/bench/reportlab_labels.py" "$work/rows.csv" "$work/r.pdf")"
row "gLabels $(dpkg-query -W -f='${Version}' glabels 2>/dev/null | cut -d- -f1) batch" \
  "$(measure "$work/g.pdf" 1 glabels-3-batch -o "$work/g.pdf" "$work/job.glabels")"
for f in t r g; do
  printf '%s: %s pages\n' "$f.pdf" "$(pdfinfo "$work/$f.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')"
done
