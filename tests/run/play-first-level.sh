#!/usr/bin/env bash
# Plays a new player's first level in a window under Xvfb with the mouse, as a player
# would: the welcome, the Tarvashi card's play button, the kitchen page's tutorial, the level
# map's first level, the kitchen's introductions, then the first order's tutorial through one
# Tarvash sandwich (tarvash, bread, lettuce, tomato, ketchup, the fried tarvash) served, its
# money picked up, to the finish popup.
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
click 395 380                      # the Tarvashi card's play button it points at (upper right in Persian)
wait_for "Loaded scene Tarvashi$" 10
# The kitchen page's tutorial: its words, a tap on the food warmer's cell it points at, the
# upgrade's words.
wait_for "Tutorial:KitchenPopup:step_0" 10
sleep 1
click 270 60
wait_for "Tutorial:KitchenPopup:step_1" 5
sleep 1.2
click 325 300
wait_for "Tutorial:KitchenPopup:step_2" 5
sleep 1
click 270 60
wait_for "Tutorial:KitchenPopup:Completed" 5
sleep 0.5
click 110 202                      # the stage's levels tab (on the left in Persian)
sleep 1
click 440 315                      # the first level, upper right
wait_for "Loaded scene TarvashiGameplay" 10
# The kitchen's introductions (each new item) after the start popup: each goes with a
# tap on its panel.
count() { cat "$log" "$events" 2>/dev/null | grep -c -- "$1" || true; }
wait_for "Tutorial:Tarvashi_[A-Za-z]*:step_0" 15
shown=0
while [ "$(count 'Tutorial:Tarvashi_[A-Za-z]*:step_0')" -gt "$shown" ]; do
    shown=$(count 'Tutorial:Tarvashi_[A-Za-z]*:step_0')
    done_before=$(count 'Tutorial:Tarvashi_[A-Za-z]*:Completed')
    sleep 0.8
    click 270 470
    deadline=$((SECONDS + 5))
    until [ "$(count 'Tutorial:Tarvashi_[A-Za-z]*:Completed')" -gt "$done_before" ]; do
        [ $SECONDS -lt $deadline ] || fail "an introduction did not go with a tap"
        sleep 0.2
    done
    sleep 1.5                      # another one may follow
done
# The first order's tutorial leads through the sandwich: the order, a tarvash into the
# fryer, the bread onto a plate, the lettuce, tomato and ketchup onto the bread, the fryer
# let to finish, the tarvash onto the sandwich, the sandwich to the customer's bubble.
wait_for "Tutorial:Tarvashi_Order_Bread:step_0" 15
sleep 1
click 270 60
wait_for "Tutorial:Tarvashi_Order_Bread:step_1" 5
sleep 1
click 70 488
wait_for "Tutorial:Tarvashi_Order_Bread:step_2" 5
sleep 1
click 370 752
step=3
for from in 55 115 235; do
    wait_for "Tutorial:Tarvashi_Order_Bread:step_$step" 5
    sleep 0.8
    drag $from 748 60 650
    step=$((step + 1))
done
wait_for "Tutorial:Tarvashi_Order_Bread:step_7" 15
sleep 0.8
drag 37 408 60 650
wait_for "Tutorial:Tarvashi_Order_Bread:step_8" 5
sleep 0.8
drag 60 650 100 150
wait_for "Tutorial:Tarvashi_Order_Bread:Completed" 5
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
