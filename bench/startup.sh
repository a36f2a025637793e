#!/usr/bin/env bash
# Start-up of the editor window: wall-clock time from starting the process to the window's
# first paint, on an empty profile (first start). Runs under Xvfb when there is no display.
#   bench/startup.sh [RUNS]     (default 7; prints every run, then the median)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAGSMITH_BUILD_DIR:-$root/build}"
runs="${1:-7}"
if [ -z "${DISPLAY:-}" ] && [ -z "${INSIDE_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
times=()
for i in $(seq "$runs"); do
  profile="$(mktemp -d)"
  start=$(date +%s%3N)
  painted=$(XDG_DATA_HOME="$profile/data" XDG_CONFIG_HOME="$profile/config" XDG_CACHE_HOME="$profile/cache" \
    TAGSMITH_EXIT_AFTER_FIRST_PAINT=1 "$build/tagsmith" 2>/dev/null | awk '/^first-paint-epoch-ms/ {print $2}')
  rm -rf "$profile"
  ms=$((painted - start))
  times+=("$ms")
  echo "run $i: ${ms} ms to the first painted window"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median: " a[int((NR+1)/2)] " ms"}'
