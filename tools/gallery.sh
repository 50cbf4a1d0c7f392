#!/usr/bin/env bash
# Writes a screenshot of each screen of the game into DIR through the headless runner, so that the game can
# be seen without playing to each screen. Usage: tools/gallery.sh DIR [RUNNER]
# RUNNER defaults to build/test/bin/vurna_headless, then build/release/bin/vurna_headless.
set -euo pipefail

. "$(dirname "$0")/runner_setup.sh"
runner_setup gallery "$@"
pads="$(mktemp -d)"
trap 'rm -rf "$pads"' EXIT

# run NAME PAD-LINES LAST-FRAME SHOTS... -- RUNNER-OPTIONS...: one run of the game with its pad script,
# shots given as FRAME:FILE (the file lands in DIR).
run() {
  local name="$1" pad="$2" frames="$3"
  shift 3
  local args=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    args+=(--shot "${1%%:*}:$out/${1#*:}")
    shift
  done
  [ "$#" -gt 0 ] && shift
  printf '%b' "$pad" > "$pads/$name.txt"
  if ! "$runner" --frames "$frames" --input "$pads/$name.txt" "${args[@]}" "$@" > "$pads/$name.log" 2>&1; then
    echo "gallery: the $name run failed:" >&2
    cat "$pads/$name.log" >&2
    return 1
  fi
}

# The loading screen as loading ends (frame 0), the logo, the title, then the story through the character
# and shot-type select to the first stage's title cut-in and its pause menu.
story='520 shot!\n640 shot!\n760 shot!\n860 shot!\n'
run story "${story}1250 pause!\n" 1280 \
  0:loading.png 90:logo.png 500:title.png 630:character_select.png 740:shot_type.png 1150:stage_title.png \
  1280:pause.png
# The continue prompt over the first stage's boss fight, as when the last life goes there.
run continue "$story" 1970 1970:continue.png -- --invincible --scene continue:1900
# The stage-clear tally, over a play field.
run clear '' 400 400:clear.png -- --play kay --scene clear:60
# The stage select, which nothing in the game opens, with its third line lit.
run stage_select '80 down!\n90 down!\n' 120 120:stage_select.png -- --scene stage-select
# The options and the practice mode's character select, one step down the title menu each.
run options '520 down!\n560 down!\n600 shot!\n' 720 720:options.png
run practice '520 down!\n560 shot!\n680 shot!\n800 shot!\n900 shot!\n' 1150 670:practice_select.png \
  1150:pattern_select.png
# Left alone, the title hands over to the ranking.
run ranking '' 1300 1300:ranking.png
# A boss phase with its bullets, a bomb, and each character's special move.
run fight '' 600 600:boss_fight.png -- --phase 0 --invincible
run bomb '300 bomb!\n' 330 330:bomb.png -- --phase 0 --invincible
run special_kay '90 special!\n' 100 100:special_kay.png -- --play kay
run special_char '90 special!\n' 110 110:special_char.png -- --play char
run special_arc '90 special!\n' 110 110:special_arc.png -- --play arc
# A conversation on the play field: Kay and one of Arc's copies.
run conversation '60 shot!\n' 120 120:conversation.png -- --play kay --conversation 1332
# The closing: epilogue, ending, total result and the game-over screen.
run epilogue '' 881 881:epilogue.png -- --epilogue 0
run closing '' 2600 300:ending.png 2232:total_result.png 2600:game_over.png -- --closing 0

echo "gallery: $(ls "$out" | wc -l) screenshots in $out"
