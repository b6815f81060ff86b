#!/usr/bin/env bash
# Plays a new player's first level in a window under Xvfb with the mouse, as a player
# would: the welcome, the Tarvashi card's play button, the level map's first level, the
# kitchen's introduction, then one Tarvash sandwich made by dragging (bread, lettuce,
# tomato, ketchup, the fried tarvash) and served, its money picked up, to the finish popup.
# The window is the default 540x960; every point below is in its pixels.
# Usage: play-first-level.sh GAME_BINARY OUTPUT_DIR
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
log="$out/play.log"
events="$out/data/analytics-events.jsonl"  # the tutorials' steps are analytics events

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1
"$bin" --seconds 120 --data-dir "$out/data" --log "$log" >/dev/null 2>&1 &
game=$!

fail() { echo "first level in a window: $*"; tail -n 30 "$log" || true; exit 1; }
# Waits up to $2 seconds for a log line or an analytics event matching $1.
wait_for() {
    local deadline=$((SECONDS + $2))
    until grep -q -s -- "$1" "$log" "$events"; do
        [ $SECONDS -lt $deadline ] || fail "no \"$1\" within $2 s"
        kill -0 "$game" 2>/dev/null || fail "the game ended before \"$1\""
        sleep 0.2
    done
}
window() { xdotool search --name Pelmora | head -1; }
click() { xdotool mousemove --window "$(window)" "$1" "$2" click 1; }
drag() {  # from x y, to x y: pressed, moved in steps, let go
    local w
    w=$(window)
    xdotool mousemove --window "$w" "$1" "$2" mousedown 1
    sleep 0.1
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$w" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
}

wait_for "Loaded scene MainMenu" 40
wait_for "Tutorial:Intro:step_0" 10
sleep 0.8
click 270 480                      # the welcome goes with a tap on its panel
wait_for "Tutorial:Intro:step_1" 5
sleep 1.2
click 145 380                      # the Tarvashi card's play button it points at
wait_for "Loaded scene Tarvashi$" 10
sleep 1
click 110 202                      # the stage's levels tab (on the left in Persian)
sleep 1
click 440 315                      # the first level, upper right
wait_for "Loaded scene TarvashiGameplay" 10
# The kitchen's introductions (one item or more) after the start popup: each goes with a
# tap on its panel.
count() { cat "$log" "$events" 2>/dev/null | grep -c -- "$1" || true; }
wait_for "Tutorial:Tarvashi_[A-Za-z_]*:step_0" 15
shown=0
while [ "$(count 'Tutorial:Tarvashi_[A-Za-z_]*:step_0')" -gt "$shown" ]; do
    shown=$(count 'Tutorial:Tarvashi_[A-Za-z_]*:step_0')
    done_before=$(count 'Tutorial:Tarvashi_[A-Za-z_]*:Completed')
    sleep 0.8
    click 270 470
    deadline=$((SECONDS + 5))
    until [ "$(count 'Tutorial:Tarvashi_[A-Za-z_]*:Completed')" -gt "$done_before" ]; do
        [ $SECONDS -lt $deadline ] || fail "an introduction did not go with a tap"
        sleep 0.2
    done
    sleep 1.5                      # another one may follow
done
click 370 752                      # bread onto a plate
sleep 0.3
click 70 488                       # a tarvash into the fryer: ready in 6 s, burnt 5 s later
fried=$SECONDS
drag 55 748 60 650                 # lettuce, tomato and ketchup onto the bread
drag 115 748 60 650
drag 235 748 60 650
while [ $((SECONDS - fried)) -lt 7 ]; do sleep 0.2; done
drag 37 408 60 650                 # the fried tarvash onto the sandwich
sleep 0.3
drag 60 650 100 150                # the sandwich to the customer's bubble
sleep 1.5
click 100 338                      # the money left on the counter
wait_for "Level finished" 60
line=$(grep -m1 "Level finished" "$log")
echo "first level in a window: ${line#*] }"
grep -q "Level finished with [1-3] stars: 1 customers served" "$log" ||
    fail "the sandwich was not served: $line"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=
grep -m1 "average frame time" "$log" || true
