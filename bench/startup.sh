#!/usr/bin/env bash
# Start-up of the editor window: wall-clock time from starting the process to the window's
# first paint, on an empty profile (first start), or on one holding saved work: a My Templates
# list of MB megabytes and 5000 rows (bench/make_stored_work.py). Runs under Xvfb when there is
# no display.
#   bench/startup.sh [RUNS] [MB]     (default 7 runs, no saved work; prints every run, then the median)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAGSMITH_BUILD_DIR:-$root/build}"
runs="${1:-7}"
stored="${2:-}"
if [ -z "${DISPLAY:-}" ] && [ -z "${INSIDE_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
seed=""
if [ -n "$stored" ]; then
  seed="$(mktemp -d)"
  trap 'rm -rf "$seed"' EXIT
  python3 "$root/bench/make_stored_work.py" "$seed/keyval-store.sqlite" "$stored"
fi
times=()
restored=()
stalls=()
for i in $(seq "$runs"); do
  profile="$(mktemp -d)"
  if [ -n "$seed" ]; then
    mkdir -p "$profile/data/Tagsmith/Tagsmith"
    cp "$seed"/keyval-store.sqlite* "$profile/data/Tagsmith/Tagsmith/"
  fi
  start=$(date +%s%3N)
  out=$(XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" XDG_CACHE_HOME="$profile/cache" \
    TAGSMITH_EXIT_AFTER_FIRST_PAINT=1 "$build/tagsmith" 2>/dev/null)
  rm -rf "$profile"
  painted=$(awk '/^first-paint-epoch-ms/ {print $2}' <<<"$out")
  ms=$((painted - start))
  times+=("$ms")
  line="run $i: ${ms} ms to the first painted window"
  # The saved work arrives after the window shows (builds that read it before say nothing).
  if read -r arrived < <(awk '/^restored-epoch-ms/ {print $2}' <<<"$out") && [ -n "$arrived" ]; then
    restored+=($((arrived - start)))
    line="$line, $((arrived - start)) ms to the saved work in it"
    stall=$(awk '/^longest-stall-ms/ {print $2}' <<<"$out")
    stalls+=("$stall")
    line="$line (the window's longest stall between: $stall ms)"
  fi
  echo "$line"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median: $(median "${times[@]}") ms to the first paint"
if [ "${#restored[@]}" -gt 0 ]; then
  echo "median: $(median "${restored[@]}") ms to the saved work, $(median "${stalls[@]}") ms the longest stall"
fi
