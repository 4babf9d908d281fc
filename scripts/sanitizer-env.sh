# Sourced by test.sh and bench/stress.sh: the settings the sanitizer build's tests run with.
# sanitizer_env BUILD_FOLDER : every process of the tests, the programs they start included,
# writes any report to a file of its own in BUILD_FOLDER/sanitizer-reports (emptied here) and ends
# with exit code 86; a report fails the run whatever the test made of it. The adapter's bus-error
# handler stays the program's own.
sanitizer_env() {
  local source_folder
  source_folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  reports="$1/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  export ASAN_OPTIONS="halt_on_error=1:exitcode=86:log_path=$reports/asan:handle_sigbus=0:allow_user_segv_handler=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:log_path=$reports/ubsan"
  export LSAN_OPTIONS="suppressions=$source_folder/tests/hardening/leak_suppressions.txt:print_suppressions=0"
}

# Mesa's GL driver, which SDL loads and unloads again, leaves allocations that the leak check
# cannot name once the driver is gone; the window front's tests look for memory errors only.
window_asan_options() { printf '%s' "$ASAN_OPTIONS:detect_leaks=0"; }

# sanitizer_reports : prints the reports of the run, if any, and fails.
sanitizer_reports() {
  if compgen -G "$reports/*" > /dev/null; then
    echo "Sanitizer reports:"
    cat "$reports"/*
    return 1
  fi
}
