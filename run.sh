#!/usr/bin/env bash
# Sets up and runs the game: installs the Debian packages it needs, builds, and starts
# `pelmora` in a window when a display is available, headless (printing the debug log
# for a while) otherwise. Extra arguments go to pelmora, e.g. ./run.sh --market Myket
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build build/run --target pelmora
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/run/app/pelmora "$@"
else
    echo "No display found: running headless for 20 seconds (pass --seconds S to change)."
    exec build/run/app/pelmora --headless --seconds 20 "$@"
fi
