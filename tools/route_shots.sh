#!/usr/bin/env bash
# Plays each story route with its pad script (tests/game/routeN.pad), invincible and with each boss phase's
# life emptied after 250 frames, and writes screenshots into DIR: each stage's opening, a fight on the
# routes 0, 2 and 4, a wave and a story cutscene with its conversation on the routes 1, 3 and 5, and the
# ending and the total result of each route. The six runs go in parallel and take some minutes.
# Usage: tools/route_shots.sh DIR [RUNNER]
# RUNNER defaults to build/test/bin/vurna_headless, then build/release/bin/vurna_headless.
set -euo pipefail

. "$(dirname "$0")/runner_setup.sh"
runner_setup route_shots "$@"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# route ROUTE LAST-FRAME SHOTS...: one route played to LAST-FRAME, shots given as FRAME:NAME (written as
# DIR/routeROUTE_NAME.png). The frames are those the pad script reaches each screen at.
route() {
  local r="$1" frames="$2"
  shift 2
  local args=()
  for shot in "$@"; do args+=(--shot "${shot%%:*}:$out/route${r}_${shot#*:}.png"); done
  [ $((r % 2)) -eq 1 ] && args+=(--route-select)
  if ! "$runner" --frames "$frames" --input "$root/tests/game/route$r.pad" --invincible --kill 250 \
      --save-dir "$work/route$r" "${args[@]}" > "$work/route$r.log" 2>&1; then
    echo "route_shots: the route $r run failed:" >&2
    cat "$work/route$r.log" >&2
    return 1
  fi
}

pids=()
start() {
  route "$@" &
  pids+=($!)
}

# Each stage's opening 100 frames after it started (the stage title over the arrival), a fight 150 frames
# after it started, the ending 600 frames in and the total result 250 frames in.
start 0 23630 551:stage1 2642:stage2 5745:stage3 10171:stage4 13527:stage5 879:fight 16409:fight_char_second \
  21498:ending 23077:result
start 2 19768 551:stage1 2895:stage2 5998:stage3 10424:stage4 879:fight 15388:fight_fel 17636:ending 19215:result
start 4 20422 551:stage1 2389:stage2 6500:stage3 10572:stage4 879:fight 8556:fight_kecha 18290:ending \
  19869:result
# The route variants: a wave in flight and a story cutscene with its conversation on screen.
start 1 28243 563:stage1 7484:stage2 12918:stage3 18618:stage4 23777:stage5 3000:wave 924:story \
  26111:ending 27690:result
start 3 20866 563:stage1 7241:stage2 12182:stage3 17346:stage4 3000:wave 1026:story 18734:ending \
  20313:result
start 5 22111 563:stage1 5629:stage2 10720:stage3 15888:stage4 17601:stage5 1800:wave 4690:story \
  19979:ending 21558:result
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
