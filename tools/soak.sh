#!/usr/bin/env bash
# A long soak: the headless runner plays with the random pad over many seeds, the three ships in turn
# (seed modulo 3: kay, char, arc), testing every invariant after every frame. Prints each seed's result
# and frames per second, and the seeds that failed. Exits 0 when every seed passed, 1 when one failed and
# 2 on a usage error.
#
#   tools/soak.sh [--bin PATH] [--frames N] [--seeds FIRST:LAST] [--jobs J]
#
# FIRST and LAST are seeds the runner takes, 0 to 4294967295, FIRST no more than LAST; N is 1 to 100000000
# and J 1 to 1000. Defaults: build/test/bin/vurna_headless, 100000 frames, seeds 1:10, 2 jobs. A failed seed
# is replayed with:
# vurna_headless --random-pad SEED --character SHIP --check --frames N
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/test/bin/vurna_headless
frames=100000
seeds=1:10
jobs=2
usage() {
  echo "usage: $0 [--bin PATH] [--frames N] [--seeds FIRST:LAST] [--jobs J]" >&2
  exit 2
}
# Every option takes a value.
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --bin) bin=$2 ;;
    --frames) frames=$2 ;;
    --seeds) seeds=$2 ;;
    --jobs) jobs=$2 ;;
    *) usage ;;
  esac
  shift 2
done
# Sets the variable named $1 to its value read as a whole number from $2 to $3, decimal even with leading
# zeros, or ends in a usage error. Its digits are counted before any arithmetic: bash's wraps past 64 bits.
whole() {
  [[ ${!1} =~ ^0*([0-9]+)$ ]] && [ "${#BASH_REMATCH[1]}" -le "${#3}" ] || usage
  local value=$((10#${BASH_REMATCH[1]}))
  [ "$value" -ge "$2" ] && [ "$value" -le "$3" ] || usage
  printf -v "$1" %d "$value"
}
[[ $seeds =~ ^([^:]*):([^:]*)$ ]] || usage
first=${BASH_REMATCH[1]}
last=${BASH_REMATCH[2]}
whole first 0 4294967295
whole last 0 4294967295
whole frames 1 100000000
whole jobs 1 1000
[ "$first" -le "$last" ] || usage
[ -x "$bin" ] || { echo "$0: no runner at $bin (build it first)" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The checks read the game's state, never its pixels: the software renderer may skip rasterizing.
export LP_NO_RAST="${LP_NO_RAST:-1}"
ships=(kay char arc)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

soak_one() {
  local seed=$1 ship=${ships[$(($1 % 3))]} start end status
  start=$(date +%s.%N)
  status=0
  "$bin" --random-pad "$seed" --character "$ship" --check --frames "$frames" >"$out/$seed.log" 2>&1 || status=$?
  end=$(date +%s.%N)
  awk -v s="$seed" -v ship="$ship" -v n="$frames" -v t0="$start" -v t1="$end" -v rc="$status" \
    'BEGIN { t = t1 - t0; printf "seed %s %s: %s frames in %.0f s, %.0f frames/s, %s\n", s, ship, n, t, n / t, rc == 0 ? "ok" : "FAILED (exit " rc ")" }'
  if [ "$status" -ne 0 ]; then
    grep -m1 "^check failed" "$out/$seed.log" || tail -n 5 "$out/$seed.log"
    touch "$out/$seed.failed"
  fi
}

start=$(date +%s)
running=0
for seed in $(seq "$first" "$last"); do
  soak_one "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
total=$(( ($(date +%s) - start) ))
count=$((last - first + 1))
echo "seeds $first to $last, $((count * frames)) frames in ${total} s"
# find, not a glob: with no failed seed, a glob matching nothing would fail the pipeline and end the script.
failed=$(find "$out" -name '*.failed' -printf '%f\n' | sed 's/\.failed$//' | sort -n | tr '\n' ' ')
if [ -n "$failed" ]; then
  echo "failed seeds: $failed"
  exit 1
fi
