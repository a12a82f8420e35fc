#!/usr/bin/env bash
# window_test.sh: the game's window opens as designed, and Quit or the close box end it with status 0.
GAME=$1
CLOSE_WINDOW=$2
. "$(dirname "$0")/lib.sh"
start_x

start_game
[ "$(xdotool getwindowname "$WID")" = "Quandrel 1.18" ] || fail "title"
size=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "580x419" ] || fail "client area $size"
stop_game

runs=${QUANDREL_WINDOW_RUNS:-24}
for i in $(seq "$runs"); do
    start_game
    click_at 524 137  # the middle of "&Quit"
    wait_game
    [ "$GAME_STATUS" = 0 ] || fail "Quit, run $i: exit status $GAME_STATUS"
done
for i in $(seq "$runs"); do
    start_game
    "$CLOSE_WINDOW" "$WID"
    wait_game
    [ "$GAME_STATUS" = 0 ] || fail "close box, run $i: exit status $GAME_STATUS"
done
echo "window: $runs quits and $runs closes, all with status 0"
