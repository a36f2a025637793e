#!/usr/bin/env bash
# Print benchmark: 5000 labels (Avery 5160, a Code 128 on each) printed with the window's
# Print command to a private CUPS server and an IPP Everywhere printer (ippeveprinter) that
# keeps its jobs. Prints the time until the queue accepted the job, until the printer had it,
# and the interface thread's longest stall, measured by a 5 ms timer on that thread.
#   bench/print/run.sh [LABELS]      (default 5000)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TAGSMITH_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps" test
"$root/scripts/build" --target tagsmith_print_bench >/dev/null
xvfb-run -a -s '-screen 0 1600x1000x24' "$build/bench/print/tagsmith_print_bench" "${1:-5000}"
