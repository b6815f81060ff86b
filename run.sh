#!/usr/bin/env bash
# Sets up and runs the game: installs the Debian packages it needs, builds, and starts
# `pelmora` in a window when a display is available, headless (printing the debug log
# for a while) otherwise. Extra arguments go to pelmora, e.g. ./run.sh --market Myket
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build build/run --target pelmora
# ./run.sh install-url-handler [--data-dir DIR]: the desktop hands pelmora:// links (the
# payment gateway's return) to the running game.
if [ "${1:-}" = "install-url-handler" ]; then
    shift
    entry=$(build/run/app/pelmora --install-url-handler "$@")
    if command -v xdg-mime >/dev/null; then
        xdg-mime default "$(basename "$entry")" x-scheme-handler/pelmora
    fi
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database "$(dirname "$entry")" || true
    fi
    echo "Installed $entry"
    exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/run/app/pelmora "$@"
else
    echo "No display found: running headless for 20 seconds (pass --seconds S to change)."
    exec build/run/app/pelmora --headless --seconds 20 "$@"
fi
