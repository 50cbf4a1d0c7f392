#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
vurna_setup
vurna_configure build/release -DCMAKE_BUILD_TYPE=Release -DVURNA_TESTS=OFF
cmake --build build/release --target vurna
exec build/release/bin/vurna "$@"
