#!/usr/bin/env bash
# Builds Wayquill Editor with its tests and runs the whole suite, then runs the tests of
# everything below the widgets again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
wayquill_install_missing "${wayquill_packages[@]}"
export QT_QPA_PLATFORM=offscreen

wayquill_configure_and_build build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

wayquill_configure_and_build build-sanitize -DWAYQUILL_SANITIZE=ON -DWAYQUILL_GUI=OFF -DWAYQUILL_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
