#!/usr/bin/env bash
# Sets up, builds and runs every test headless. "--sanitize" builds with ASan and UBSan instead.
# "--fuzz" builds the fuzz targets with clang and runs each for FUZZ_SECONDS (60) from its corpus, saving
# any input that fails in fuzz/found/TARGET/; "--fuzz-replay" runs each over its corpus and those saved
# inputs only. The picture decoder's MemorySanitizer target, picture_msan, reads the corpus of picture.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
vurna_setup

if [ "${1:-}" = "--fuzz" ] || [ "${1:-}" = "--fuzz-replay" ]; then
  clang=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
  vurna_configure build/fuzz "${clang[@]}" -DVURNA_FUZZ=ON
  # MemorySanitizer cannot share a program with AddressSanitizer: its target has a tree of its own.
  vurna_configure build/fuzz-msan "${clang[@]}" -DVURNA_FUZZ_MSAN=ON
  cmake --build build/fuzz
  cmake --build build/fuzz-msan
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  status=0
  for program in build/fuzz/bin/fuzz_* build/fuzz-msan/bin/fuzz_*; do
    build=${program%/bin/*}
    target=${program#"$build"/bin/fuzz_}
    corpus=${target%_msan}
    mkdir -p "fuzz/found/$target"
    # The picture targets' decoding must end within seconds and ask for no block past its 1 GiB ceiling.
    # Under MemorySanitizer each byte held takes two more, and the largest pictures up to twenty seconds.
    limits=(-timeout=10 -rss_limit_mb=2048)
    case "$target" in
      picture | number_font) limits=(-timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=1024) ;;
      picture_msan) limits=(-timeout=30 -rss_limit_mb=4096 -malloc_limit_mb=1024) ;;
    esac
    if [ "$1" = "--fuzz" ]; then
      # New inputs go to the build's own corpus; the tree's seeds are read only.
      mkdir -p "$build/corpus/$target"
      "$program" "$build/corpus/$target" "fuzz/corpus/$corpus" "fuzz/found/$target" \
        -max_total_time="${FUZZ_SECONDS:-60}" "${limits[@]}" \
        -artifact_prefix="fuzz/found/$target/" -print_final_stats=1 2>"$build/$target.log" || status=1
      grep -E "^stat::number_of_executed_units" "$build/$target.log" | sed "s/^/$target /" || true
    else
      "$program" fuzz/corpus/"$corpus"/* $(find "fuzz/found/$target" -type f) "${limits[@]}" \
        >"$build/$target.log" 2>&1 || status=1
    fi
    [ "$status" -eq 0 ] || { echo "fuzz_$target failed: see $build/$target.log" >&2; tail -n 20 "$build/$target.log" >&2; exit 1; }
  done
  exit 0
fi

dir=build/test
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURNA_TESTS=ON -DVURNA_BENCH=ON)
# The soak runs find most under the sanitizers: they run in that pass only.
select=(-LE soak)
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
# Each test program's software renderer starts one drawing thread per core (LP_NUM_THREADS sets the count).
# Left as it is: with one test per core, 1 thread made the long runs about a third slower and 2 gained
# nothing measurable over the default.
# Leaks are checked; the suppression file names each known cause that is not ours to free. This compiler's
# leak checker can crash at exit reading the dynamic TLS of the renderer's threads, depending only on how the
# program happens to be laid out; without its hook on __tls_get_addr it finds those blocks as the loader's
# own allocations instead.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${select[@]}"
