#!/usr/bin/env bash
# bench/fuzz.sh TARGET MINUTES: fuzzes one target of tests/fuzz/ for real, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, every library instrumented for coverage.
# The inputs it finds go to build-fuzz/fuzz-work/TARGET; a fault, a leak, a time-out or a
# memory blow-up to build-fuzz/findings/TARGET, each as a file to replay with
#   build-fuzz/fuzz/fuzz_TARGET FILE
# and to add to tests/fuzz/regressions/TARGET/ once it is fixed.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:-handle_sigbus=0:allow_user_segv_handler=1}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: bench/fuzz.sh TARGET MINUTES   (targets: tests/fuzz/fuzz_*.cpp)" >&2
  exit 2
fi
target="$1"
minutes="$2"
if [ ! -f "$here/tests/fuzz/fuzz_$target.cpp" ]; then
  echo "bench/fuzz.sh: no fuzz target $target in tests/fuzz/" >&2
  exit 2
fi
command -v clang++ > /dev/null || { echo "bench/fuzz.sh: libFuzzer needs clang (apt-get install clang)" >&2; exit 1; }

build="$here/build-fuzz"
# One configuration at a time: several fuzzers may be started together.
exec 9> "$here/.build-fuzz.lock"
flock 9
CXX=clang++ CC=clang cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLYPHCRAFT_SANITIZE=ON -DGLYPHCRAFT_FUZZ_COVERAGE=ON -DGLYPHCRAFT_TESTS=ON \
    -DGLYPHCRAFT_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target" glyphfont vgactl ramglyph > /dev/null
"$here/tests/fuzz/make_seeds.sh" "$build" "$build/fuzz/seeds"
flock -u 9

work="$build/fuzz-work/$target"
findings="$build/findings/$target"
mkdir -p "$work" "$findings"
inputs=("$work" "$build/fuzz/seeds/$target")
for kept in seeds regressions; do
  [ -d "$here/tests/fuzz/$kept/$target" ] && inputs+=("$here/tests/fuzz/$kept/$target")
done
options=(-max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
         -artifact_prefix="$findings/")
[ -f "$here/tests/fuzz/dictionaries/$target.dict" ] &&
  options+=(-dict="$here/tests/fuzz/dictionaries/$target.dict")
log="$build/fuzz-work/$target.log"
cd "$findings"
set +e
"$build/fuzz/fuzz_$target" "${options[@]}" "${inputs[@]}" > "$log" 2>&1
status=$?
set -e
executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
finds="$(find "$findings" -type f | wc -l)"
echo "$target: $minutes min, $executions executions, $finds finds (exit $status; log $log)"
[ "$finds" -eq 0 ]
