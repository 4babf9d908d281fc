#!/usr/bin/env bash
# The test suite under load: both builds that test.sh makes (build and build-sanitize, which it
# leaves built), each whole suite run ROUNDS times in a row at ctest -j three times the cores,
# with the sanitizer settings of test.sh, then the window and emulator labels repeated until one
# fails, ROUNDS times over. It prints each run's result and ends non-zero if any failed.
#   bench/stress.sh [ROUNDS]   (default 5; taskset -c 0,1 bench/stress.sh for two cores)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bench/stress.sh [ROUNDS]" >&2
  exit 2
fi
for build in build build-sanitize; do
  if [ ! -f "$here/$build/CTestTestfile.cmake" ]; then
    echo "bench/stress.sh: $build is not built; run ./test.sh first" >&2
    exit 2
  fi
done
source "$here/scripts/sanitizer-env.sh"
jobs=$(( 3 * $(nproc) ))
log="$here/build/stress-logs"
mkdir -p "$log"
failed=0

# stress NAME BUILD [ctest arguments]: one run, its summary line and its failures. In the
# sanitizer build's whole run the window label's tests run apart, without the leak check, as in
# test.sh.
stress() {
  local name="$1" build="$2"
  shift 2
  local started=$SECONDS code=0
  if [ "$build" = build-sanitize ] && [ $# -eq 0 ]; then
    sanitizer_env "$here/$build"
    (cd "$here/$build" && ctest -j"$jobs" --output-on-failure -LE '^window$') \
      > "$log/$name.log" 2>&1 || code=1
    (cd "$here/$build" && ASAN_OPTIONS="$(window_asan_options)" \
       ctest -j"$jobs" --output-on-failure -L '^window$') >> "$log/$name.log" 2>&1 || code=1
    sanitizer_reports >> "$log/$name.log" || code=1
  elif [ "$build" = build-sanitize ]; then
    sanitizer_env "$here/$build"
    (cd "$here/$build" && ctest -j"$jobs" --output-on-failure "$@") > "$log/$name.log" 2>&1 ||
      code=1
    sanitizer_reports >> "$log/$name.log" || code=1
  else
    (cd "$here/$build" && ctest -j"$jobs" --output-on-failure "$@") > "$log/$name.log" 2>&1 ||
      code=1
  fi
  printf '%-28s %s (%d s)\n' "$name" \
    "$(grep -E 'tests passed|tests failed' "$log/$name.log" | tr '\n' ' ')" $((SECONDS - started))
  grep -E '^\s+[0-9]+ - ' "$log/$name.log" | grep -v '(Skipped)' || true
  [ "$code" -eq 0 ] || failed=1
}

for round in $(seq "$rounds"); do
  stress "build-$round" build
  stress "build-sanitize-$round" build-sanitize
done
# The labels that run real X programs, each test repeated until it fails.
stress "window-until-fail" build -L '^(window|emulators)$' --repeat until-fail:"$rounds"
stress "emulators-sanitize-until-fail" build-sanitize -L '^emulators$' \
  --repeat until-fail:"$rounds"
echo "logs: $log"
exit "$failed"
