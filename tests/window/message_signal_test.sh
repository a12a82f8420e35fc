#!/usr/bin/env bash
# message_signal_test.sh: SIGTERM, as at logout, ends the game at once while the validation code's
# message is open, with status 0, and the message goes with it.
GAME=$1
SOLVE=$2
. "$(dirname "$0")/lib.sh"
start_x

start_at_level_six
open_code_message
kill -TERM "$GAME_PID"
wait_game
[ "$GAME_STATUS" = 0 ] || fail "SIGTERM with the message open: status $GAME_STATUS"
[ -z "$(window_titled "Validation Code")" ] || fail "the message stays on the screen after the game ended"
echo "message_signal: SIGTERM with the message open ended the game with status 0 and took the message"
