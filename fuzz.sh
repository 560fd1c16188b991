#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each for SECONDS (default 60) on a working copy of its seed corpus.
# Crashing inputs are kept in fuzz/crashes/<target>/; the script fails when any target crashed.
#   ./fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}

. scripts/deps.sh
wayquill_install_missing "${wayquill_packages[@]}" clang libclang-rt-14-dev

compiler=$(command -v clang++-14 || command -v clang++)
wayquill_configure_and_build build-fuzz -DCMAKE_CXX_COMPILER="$compiler" -DWAYQUILL_FUZZ=ON \
  -DWAYQUILL_GUI=OFF -DWAYQUILL_BENCH=OFF -DBUILD_TESTING=OFF

# The seeds of each target: the sample files and test files of its format, and the hand-made
# seeds under fuzz/seeds/.
seed_files() {
  case $1 in
    gpx_reader) ls samples/*.gpx tests/formats/gpx/fixtures/* tests/formats/gpx/golden/* ;;
    kml_reader) ls samples/*.kml tests/formats/kml/fixtures/* tests/formats/kml/golden/* ;;
    csv_reader) ls samples/*.csv fuzz/seeds/csv/* ;;
    gpi_reader) ls tests/formats/gpi/golden/*.gpi fuzz/seeds/gpi/* ;;
    phone_recognition) ls fuzz/seeds/phone/* ;;
  esac
}

failed=()
for target in gpx_reader kml_reader csv_reader gpi_reader phone_recognition; do
  corpus=build-fuzz/corpus/$target
  crashes=fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  seed_files "$target" | while read -r seed; do cp "$seed" "$corpus/"; done
  echo "== $target: ${seconds}s"
  if ! build-fuzz/fuzz/${target}_fuzz "$corpus" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" \
      2>build-fuzz/$target.log; then
    failed+=("$target")
    tail -n 40 build-fuzz/$target.log >&2
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' build-fuzz/$target.log || true
done

if ((${#failed[@]})); then
  echo "Crashing inputs found by: ${failed[*]} (see fuzz/crashes/)" >&2
  exit 1
fi
echo "No crash found."
