#!/usr/bin/env bash
# Builds Wayquill Editor with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
wayquill_install_missing "${wayquill_packages[@]}"
wayquill_configure_and_build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
