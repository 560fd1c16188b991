#!/usr/bin/env bash
# Builds Wayquill Editor and starts it: ./run.sh [FILE [REFORMAT|UNFORMAT|GPI]]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
wayquill_install_missing "${wayquill_packages[@]}"
wayquill_configure_and_build build
exec build/wayquill "$@"
