#!/usr/bin/env bash
# Import benchmark: 100,000 rows x 12 columns as CSV and as .xlsx; time and peak memory of each
# import. Builds the program, writes the inputs once into build/bench-data, runs each import in
# its own process.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TAGSMITH_BUILD_DIR:-$root/build}"
"$root/scripts/build" --target tagsmith_import_bench >/dev/null
data="$build/bench-data"
if [ ! -f "$data/products.xlsx" ]; then
  /usr/bin/python3 "$root/bench/data_import/make_bench_files.py" "$data"
fi
for file in products.csv products.xlsx; do
  "$build/bench/data_import/tagsmith_import_bench" "$data/$file"
done
