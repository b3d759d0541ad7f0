# shellcheck shell=bash
# Sourced by the tests that start a program with an otherwise empty
# environment: sanitizer_settings holds the sanitizers' settings of a
# sanitized build's run (tests/support/sanitized-test) as words for env, so
# that the program's reports still land where the test looks for them.
sanitizer_settings=()
for setting in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    if [[ -n "${!setting:-}" ]]; then sanitizer_settings+=("$setting=${!setting}"); fi
done
