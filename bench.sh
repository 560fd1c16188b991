#!/usr/bin/env bash
# Builds the program with its benchmarks into build/ and runs them, offscreen, after installing
# what is missing (GPSBabel, the yardstick of gpsbabel_bench, among it). The script fails when a
# benchmark fails (gpx_bench and gpsbabel_bench also when they miss a target).
#   ./bench.sh [BENCHMARK...]    (default: every benchmark in build/bench)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
wayquill_install_missing "${wayquill_packages[@]}"
export QT_QPA_PLATFORM=offscreen
wayquill_configure_and_build build

benchmarks=("$@")
((${#benchmarks[@]})) || benchmarks=(gpx_bench csv_kml_bench store_bench tree_bench map_bench gpi_bench gpsbabel_bench)
failed=()
for name in "${benchmarks[@]}"; do
  echo "== $name"
  build/bench/"$name" || failed+=("$name")
done
if ((${#failed[@]})); then
  echo "Failed or missed a target: ${failed[*]}" >&2
  exit 1
fi
