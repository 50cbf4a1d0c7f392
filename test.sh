#!/usr/bin/env bash
# Sets up, builds and runs every test headless. "--sanitize" builds with ASan and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
vurna_setup

dir=build/test
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURNA_TESTS=ON -DVURNA_BENCH=ON)
select=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build/sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DVURNA_TESTS=ON -DVURNA_SANITIZE=ON)
  # The long scripted runs play the same code as the short tests for thousands of frames; under the
  # sanitizers they would take most of an hour, so the sanitized run leaves them to the release run.
  select=(-LE long)
fi
vurna_configure "$dir" "${flags[@]}"
cmake --build "$dir"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Leaks are checked; the suppression file names each known cause that is not ours to free.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${select[@]}"
