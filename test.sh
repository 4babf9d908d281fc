#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; then builds again
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize) and runs every test
# there, the fuzz targets over their inputs among them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/ensure-packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs="$(nproc)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHCRAFT_WERROR=ON \
      -DGLYPHCRAFT_TESTS=ON -DGLYPHCRAFT_BENCH=ON
cmake --build "$here/build" -j"$jobs"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

# The sanitizer build is clang's, so that it also builds the fuzz targets (libFuzzer comes with
# clang) and runs each over its seeds and regressions.
sanitize="$here/build-sanitize"
cmake -S "$here" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHCRAFT_WERROR=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DGLYPHCRAFT_SANITIZE=ON \
      -DGLYPHCRAFT_TESTS=ON -DGLYPHCRAFT_BENCH=OFF
cmake --build "$sanitize" -j"$jobs"
source "$here/scripts/sanitizer-env.sh"
sanitizer_env "$sanitize"
status=0
(cd "$sanitize" && ctest --output-on-failure -j"$jobs" -LE '^window$') || status=1
(cd "$sanitize" && ASAN_OPTIONS="$(window_asan_options)" \
   ctest --output-on-failure -j"$jobs" -L '^window$') || status=1
sanitizer_reports || status=1
exit "$status"
