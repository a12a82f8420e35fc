#!/usr/bin/env bash
# clipboard_manager_test.sh: with a clipboard manager running (Xfce's settings daemon, which takes
# SAVE_TARGETS), the game that ends while it holds the code hands the code to the manager and leaves
# no process behind.
GAME=$1
SOLVE=$2
REQUESTER=$3
. "$(dirname "$0")/lib.sh"
start_x

# It ends with the X server, and its session bus with it.
NO_AT_BRIDGE=1 dbus-run-session -- xfsettingsd --disable-wm-check >"$WORK/manager.log" 2>&1 &
for i in $(seq 200); do
    [ "$("$REQUESTER" owner CLIPBOARD_MANAGER)" != 0x0 ] && break
    sleep 0.05
done
[ "$("$REQUESTER" owner CLIPBOARD_MANAGER)" != 0x0 ] || fail "xfsettingsd took no CLIPBOARD_MANAGER: $(cat "$WORK/manager.log")"

start_game
sleep 0.3
reach_level_six
open_code_message
close_code_message
code=$(paste_code) || fail "nothing on the clipboard"
[[ "$code" =~ ^QV1\.18x5x ]] || fail "the clipboard holds '$code'"
game=$GAME_PID
kill -TERM "$GAME_PID"
wait_game
[ "$GAME_STATUS" = 0 ] || fail "SIGTERM after the code: status $GAME_STATUS"
keeper=$(game_processes)
[ -z "$keeper" ] || wait_gone $keeper
[ "$(paste_code)" = "$code" ] || fail "after the game the clipboard holds '$(paste_code)', not '$code'"
[ -z "$(game_processes)" ] || fail "processes of the game remain: $(game_processes)"
echo "clipboard manager: code $code handed to xfsettingsd on SIGTERM"
