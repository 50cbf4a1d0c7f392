# Sourced by the screenshot scripts. `runner_setup NAME DIR [RUNNER]` sets `out` (DIR, made and absolute)
# and `runner` (RUNNER, else build/test/bin/vurna_headless, then build/release/bin/vurna_headless), and
# exports the offscreen drivers; it ends the script with exit code 2 when no runner is built.
runner_setup() {
  local name="$1" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  out="${2:?usage: tools/$name.sh DIR [RUNNER]}"
  runner="${3:-}"
  if [ -z "$runner" ]; then
    for candidate in "$root/build/test/bin/vurna_headless" "$root/build/release/bin/vurna_headless"; do
      if [ -x "$candidate" ]; then runner="$candidate"; break; fi
    done
  fi
  if [ -z "$runner" ] || [ ! -x "$runner" ]; then
    echo "$name: no vurna_headless; build it first (./test.sh, or the vurna_headless target)" >&2
    exit 2
  fi
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
}
