#!/usr/bin/env bash
# validation_test.sh: a player solves five levels by looking at the dice (their tops on the board,
# their sides in the face inspector), presses "Validation Code", finds the code on the clipboard
# and dismisses the message with Enter.
GAME=$1
SOLVE=$2
. "$(dirname "$0")/lib.sh"
start_x

start_game
sleep 0.3
reach_level_six
presses=$PRESSES

open_code_message
box=$BOX
xdotool key --window "$box" Return
for i in $(seq 100); do
    [ -z "$(window_titled "Validation Code")" ] && break
    sleep 0.05
done
[ -z "$(window_titled "Validation Code")" ] || fail "Enter left the message box open"
kill -0 "$GAME_PID" || fail "the game ended with the message box"
# Under X the game serves its clipboard from its event loop, so the code is read once the box is gone.
code=$(timeout 5 xclip -o -selection clipboard) || fail "nothing on the clipboard"
date=$(date +%x)
pattern="^QV1\.18x5x${presses}x${date//\//\\/}x[0-9A-Z]{40}\$"
[[ "$code" =~ $pattern ]] || fail "the clipboard holds '$code', not a code for 5 levels in $presses rolls on $date"
click_at 524 137
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Quit after the code: status $GAME_STATUS"
echo "validation: five levels in $presses rolls, code $code"
