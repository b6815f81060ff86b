#!/usr/bin/env bash
# Sets up and runs every test: installs the Debian packages, then runs the stages in
# order. Each stage builds from scratch in its own folder under build/ and runs its
# tests through ctest. `./test.sh STAGE...` runs only the named stages.
#   unit    normal build (warnings are errors): every unit, scene and integration test,
#           then each test program again shuffled and repeated (ctest label "shuffled", so
#           that a static one test leaves behind breaks another), plus one short run of each
#           benchmark
#   asan    address + undefined-behaviour sanitizer build: every test but the benchmarks
#           and the shuffled pass
#   tsan    thread-sanitizer build of the network tests
#   fuzz    clang libFuzzer build: each fuzz target for a bounded time
#   run     the game itself, headless and in a window under Xvfb, must reach the main menu;
#           then a new player's first level is played in the window with the mouse
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=$(nproc)
all_stages=(unit asan tsan fuzz run)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")

bash tools/install-deps.sh

banner() { printf '\n===== %s =====\n' "$*"; }

# Stages run as `if stage_x`, where bash ignores `set -e`: every step checks its own status.
configure_and_build() {  # folder, cmake args...
    local dir=$1; shift
    rm -rf "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DPELMORA_WERROR=ON "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$jobs" || return 1
}

stage_unit() {
    configure_and_build build/unit -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
    ctest --test-dir build/unit -j "$jobs" --output-on-failure -LE fuzz
}

stage_asan() {
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=address,undefined -DPELMORA_BENCH=OFF \
        || return 1
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build/asan -j "$jobs" --output-on-failure -LE shuffled
}

stage_tsan() {
    configure_and_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=thread -DPELMORA_BENCH=OFF \
        -DPELMORA_WINDOW=OFF || return 1
    if ctest --test-dir build/tsan -N -L Networking | grep -q 'Total Tests: 0'; then
        echo "No network tests yet."
        return 0
    fi
    TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j "$jobs" --output-on-failure -L Networking
}

stage_fuzz() {
    rm -rf build/fuzz
    CC=clang CXX=clang++ cmake -S "$root" -B build/fuzz -G Ninja -DPELMORA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPELMORA_FUZZ=ON -DPELMORA_SANITIZE=address,undefined -DPELMORA_BENCH=OFF -DPELMORA_WINDOW=OFF \
        -DPELMORA_FUZZ_SECONDS="${PELMORA_FUZZ_SECONDS:-60}" >/dev/null || return 1
    local targets
    targets=$(ninja -C build/fuzz -t targets all | grep -o '^fuzz_[A-Za-z0-9_]*' | sort -u || true)
    if [ -z "$targets" ]; then
        echo "No fuzz targets yet."
        return 0
    fi
    # shellcheck disable=SC2086
    cmake --build build/fuzz -j "$jobs" --target $targets || return 1
    ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -L fuzz
}

# The game as a player starts it: it must reach the main menu, headless and in a window.
stage_run() {
    local bin=build/unit/app/pelmora
    if [ ! -x "$bin" ]; then
        configure_and_build build/unit -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
    fi
    local out
    out=$(mktemp -d)
    "$bin" --headless --seconds 8 --data-dir "$out/headless" --log "$out/headless.log" 2>/dev/null || return 1
    grep -q 'Loaded scene MainMenu' "$out/headless.log" || { cat "$out/headless.log"; echo "headless run did not reach MainMenu"; return 1; }
    echo "headless run reached MainMenu"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --seconds 8 --data-dir "$out/window" --log "$out/window.log" \
        2>/dev/null || return 1
    grep -q 'Loaded scene MainMenu' "$out/window.log" || { cat "$out/window.log"; echo "windowed run did not reach MainMenu"; return 1; }
    echo "windowed run under Xvfb reached MainMenu"
    tests/run/play-first-level.sh "$bin" "$out/play" || return 1
    rm -rf "$out"
}

passed=0
failed=0
for s in "${stages[@]}"; do
    banner "stage $s"
    if "stage_$s"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "stage $s FAILED"
    fi
done
banner "stages"
echo "stages: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
