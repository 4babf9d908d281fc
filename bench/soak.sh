#!/usr/bin/env bash
# A long random walk over the editor: the soak test of tests/hardening with many more walks.
# It prints the events soaked per second, and the seed and replay command of any walk that fails.
#   bench/soak.sh [WALKS] [FIRST_SEED] [EVENTS_PER_WALK] [BUILD_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${4:-$here/build}"
export SOAK_WALKS="${1:-1000}"
export SOAK_SEED="${2:-$(date +%s)}"
export SOAK_EVENTS="${3:-300}"
exec "$build/tests/hardening_tests" --gtest_filter='Soak.*'
