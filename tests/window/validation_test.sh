#!/usr/bin/env bash
# validation_test.sh: a player solves five levels by looking at the dice (their tops on the board,
# their sides in the face inspector), presses "Validation Code", finds the code on the clipboard
# and dismisses the message with Enter.
GAME=$1
SOLVE=$2
. "$(dirname "$0")/lib.sh"
start_x

start_at_level_six
presses=$PRESSES

open_code_message
close_code_message
kill -0 "$GAME_PID" || fail "the game ended with the message box"
# The code is still on the clipboard once the message is gone.
code=$(paste_code) || fail "nothing on the clipboard"
expect_code "$code" "$presses"
click_at 524 137
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Quit after the code: status $GAME_STATUS"
echo "validation: five levels in $presses rolls, code $code"
