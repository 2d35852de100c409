#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them all; then builds the tests of threaded code with ThreadSanitizer and runs them again;
# last builds the fuzz targets with clang and runs each for a short time (Tools/run-fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash Tools/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DPELLIX_SANITIZE=address;undefined" >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== ThreadSanitizer build (tests labelled 'threads')"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIX_SANITIZE=thread -DPELLIX_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target pellix_threads_tests
ctest --test-dir build/tsan -j "$jobs" -L threads --output-on-failure

echo "== Fuzz targets"
bash Tools/run-fuzz.sh
