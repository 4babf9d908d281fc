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
# Every process of the tests, the programs they start included, writes any report to a file of
# its own here and ends with exit code 86; a report fails the run whatever the test made of it.
# The adapter's bus-error handler stays the program's own.
reports="$sanitize/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:log_path=$reports/asan:handle_sigbus=0:allow_user_segv_handler=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$here/tests/hardening/leak_suppressions.txt:print_suppressions=0"
status=0
(cd "$sanitize" && ctest --output-on-failure -j"$jobs" -LE '^window$') || status=1
# Mesa's GL driver, which SDL loads and unloads again, leaves allocations that the leak check
# cannot name once the driver is gone; the window front's tests look for memory errors only.
(cd "$sanitize" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
   ctest --output-on-failure -j"$jobs" -L '^window$') || status=1
if compgen -G "$reports/*" > /dev/null; then
  echo "Sanitizer reports:"
  cat "$reports"/*
  status=1
fi
exit "$status"
