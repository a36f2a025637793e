#!/usr/bin/env bash
# Data manager benchmark: 100,000 rows x 12 columns as CSV and as .xlsx imported through the
# "From File" menu entry of the panel (offscreen), then the list sorted from the column menu.
# Prints time to the first page shown, the longest interface-thread stall, peak memory and
# the sort times. Writes the inputs once into build/bench-data (shared with bench/data_import).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TAGSMITH_BUILD_DIR:-$root/build}"
"$root/scripts/build" --target tagsmith_data_manager_bench >/dev/null
data="$build/bench-data"
if [ ! -f "$data/products.xlsx" ]; then
  /usr/bin/python3 "$root/bench/data_import/make_bench_files.py" "$data"
fi
export QT_QPA_PLATFORM=offscreen
for file in products.csv products.xlsx; do
  "$build/bench/data_manager/tagsmith_data_manager_bench" "$data/$file"
done
