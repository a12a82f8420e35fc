#!/usr/bin/env bash
# clipboard_test.sh: with no clipboard manager, pastes from other programs that go wrong do not end
# the game, the code stays pasteable after Quit until another program takes the clipboard, and a
# run that copied nothing leaves nothing behind.
GAME=$1
SOLVE=$2
REQUESTER=$3
. "$(dirname "$0")/lib.sh"
start_x

start_game
sleep 0.3
reach_level_six
open_code_message
# Pastes that give up while the message is open: answered, at the latest on OK, to windows gone.
"$REQUESTER" gone
timeout 1 xclip -o -selection clipboard >/dev/null 2>&1 || true
close_code_message
sleep 0.3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after pastes that gave up: $(cat "$GAME_LOG")"
timeout 5 "$REQUESTER" no-property || fail "no answer to a request that names no property"
sleep 0.2
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on a request that names no property: $(cat "$GAME_LOG")"
code=$(paste_code) || fail "nothing on the clipboard"
[[ "$code" =~ ^QV1\.18x5x ]] || fail "the clipboard holds '$code'"

# The game runs on: a press next to the empty cell rolls that die into it.
snap
empty=0
for n in $(seq 25); do [ "$(pixel "$(cell_x "$n")" "$(cell_y "$n")")" = 000000 ] && empty=$n; done
[ "$empty" -gt 0 ] || fail "no empty cell on the board"
if [ $((empty % 5)) -ne 1 ]; then die=$((empty - 1)); else die=$((empty + 1)); fi
click_at "$(cell_x "$die")" "$(cell_y "$die")"
sleep 0.5
snap
[ "$(pixel "$(cell_x "$die")" "$(cell_y "$die")")" = 000000 ] || fail "pressing cell $die did not roll it"
[ "$(pixel "$(cell_x "$empty")" "$(cell_y "$empty")")" != 000000 ] || fail "cell $empty still empty after the roll"
grep -q "X Error" "$GAME_LOG" && fail "X errors in the game's log: $(cat "$GAME_LOG")"

# Quit: the window goes at once, a keeper holds the code, detached from the game.
game=$GAME_PID
click_at 524 137
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Quit after the code: status $GAME_STATUS"
[ -z "$(window_titled "Quandrel 1.18")" ] || fail "the game's window outlived it"
keeper=$(game_processes)
[ "$(echo "$keeper" | wc -w)" = 1 ] || fail "processes of the game after Quit: '$keeper', not one keeper"
[ "$(paste_code)" = "$code" ] || fail "after Quit the clipboard holds '$(paste_code)', not '$code'"
read -r ppid sid tty <<<"$(ps -o ppid=,sid=,tty= -p "$keeper")"
[ "$sid" = "$keeper" ] && [ "$tty" = "?" ] && [ "$ppid" != "$game" ] ||
    fail "the keeper is not detached: ppid $ppid, session $sid, terminal $tty"
[ "$(readlink "/proc/$keeper/cwd")" = / ] || fail "the keeper works in $(readlink "/proc/$keeper/cwd")"
for fd in 0 1 2; do
    [ "$(readlink "/proc/$keeper/fd/$fd")" = /dev/null ] || fail "the keeper's fd $fd is $(readlink "/proc/$keeper/fd/$fd")"
done
others=$(ls "/proc/$keeper/fd" | grep -vx '[012]' | xargs -I{} readlink "/proc/$keeper/fd/{}")
[[ "$others" =~ ^socket:\[[0-9]+\]$ ]] || fail "the keeper holds more than its X connection: $others"
for mask in SigBlk SigIgn SigCgt; do
    grep -q "^$mask:[[:space:]]*0*\$" "/proc/$keeper/status" || fail "the keeper's signals: $(grep "^$mask" "/proc/$keeper/status")"
done
"$REQUESTER" gone
[ "$(paste_code)" = "$code" ] || fail "the keeper stopped serving after a requester that had gone"
# Another program's copy replaces the code, and the keeper goes.
echo replaced | xclip -i -selection clipboard >/dev/null 2>&1
wait_gone "$keeper"
[ -z "$(game_processes)" ] || fail "processes of the game remain: $(game_processes)"
[ "$(paste_code)" = replaced ] || fail "the clipboard holds '$(paste_code)' after another program's copy"

# A run that copied nothing leaves nothing.
start_game
click_at 524 137
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Quit without a code: status $GAME_STATUS"
sleep 0.2
[ -z "$(game_processes)" ] || fail "a run that copied nothing left: $(game_processes)"
echo "clipboard: code $code kept by process $keeper after Quit, until another program's copy"
