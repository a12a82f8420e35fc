#!/usr/bin/env bash
# message_test.sh: the validation code's message stays open while the player pastes the code, tries
# the game's window, moves windows over it and watches the clock; then each way of answering it
# closes it, the game plays on, and its close box ends it.
GAME=$1
SOLVE=$2
CLOSE_WINDOW=$3
. "$(dirname "$0")/lib.sh"
start_x

# Window (x, y, width, height) of window $1 on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# How many of the clock's 30 squares show, each read at its middle.
squares_shown() {
    snap
    local column
    for column in 432 456; do
        convert "$SHOT" -crop "1x419+$column+0" +repage -depth 8 txt:-
    done | awk -F'[,:]' '/^[0-9]/ && $2 % 24 == 16 && $2 >= 40 && $2 <= 376 && $0 !~ /#000000/ {n++} END {print n + 0}'
}

# The board's pixels, as a picture of their own.
board() { convert "$SHOT" -crop 360x360+28+28 +repage "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

start_at_level_six
presses=$PRESSES
empty=0
snap
for n in $(seq 25); do [ "$(pixel "$(cell_x "$n")" "$(cell_y "$n")")" = 000000 ] && empty=$n; done
[ "$empty" -gt 0 ] || fail "no empty cell at level 6"
die=$((empty > 5 ? empty - 5 : empty + 5))

# Off the screen's centre, so that a message centred on the screen is not over the game by chance.
# (Not to 0,0: with no window manager SDL 2.26 takes a first move there for no move at all.)
xdotool windowmove "$WID" 10 10
sleep 0.3
open_code_message
read -r gx gy gw gh <<<"$(geometry "$WID")"
read -r bx by bw bh <<<"$(geometry "$BOX")"
off_x=$((bx + bw / 2 - gx - gw / 2)) off_y=$((by + bh / 2 - gy - gh / 2))
[ "${off_x#-}" -le 30 ] && [ "${off_y#-}" -le 30 ] ||
    fail "the message at $bx,$by is not over the middle of the game's window at $gx,$gy"
# A window manager knows it as the game's modal dialog.
hints=$(xprop -id "$BOX" _NET_WM_WINDOW_TYPE _NET_WM_STATE WM_TRANSIENT_FOR)
[[ "$hints" == *"_NET_WM_WINDOW_TYPE_DIALOG"*"_NET_WM_STATE_MODAL"*"window id # $(printf '0x%x' "$WID")"* ]] ||
    fail "the message does not say it is a modal dialog of the game's window: $hints"
# It shows its text on the grey of the game's buttons.
import -window "$BOX" "$WORK/box.png" 2>/dev/null || fail "no picture of the message"
grey=$(convert "$WORK/box.png" -fill black +opaque '#C0C0C0' -fill white -opaque '#C0C0C0' -format '%[fx:mean]' info:)
dark=$(convert "$WORK/box.png" -threshold 40% -negate -format '%[fx:mean]' info:)
awk -v g="$grey" -v d="$dark" 'BEGIN {exit !(g > 0.8 && d > 0.02)}' ||
    fail "the message is not grey with dark text (grey $grey, dark $dark)"

# The code can be pasted while the message says it has been copied.
code=$(timeout 1 xclip -o -selection clipboard) || fail "no code on the clipboard within a second of the message"
expect_code "$code" "$presses"

# The game's window takes neither a press on a die nor its close box while the message is open.
xdotool mousemove 1000 700
"$CLOSE_WINDOW" "$WID"
click_at "$(cell_x "$die")" "$(cell_y "$die")"
xdotool mousemove 1000 700
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "a close while the message was open ended the game"
code_message_open || fail "a close of the game's window closed the message"

# The message moved off the board, another window covers part of it and goes: the board repaints.
xdotool windowmove "$BOX" 600 600
sleep 0.3
snap
board "$WORK/before.png"
[ "$(pixel "$(cell_x "$die")" "$(cell_y "$die")")" != 000000 ] || fail "a press while the message was open rolled"
xmessage -geometry "200x160+$((gx + 60))+$((gy + 60))" -name cover "covering the board" &
cover=$!
for i in $(seq 100); do
    [ -n "$(window_titled cover)" ] && break
    sleep 0.05
done
sleep 0.3
snap
board "$WORK/covered.png"
[ "$(differing "$WORK/before.png" "$WORK/covered.png")" -gt 1000 ] || fail "the cover did not cover the board"
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 0.5
snap
board "$WORK/after.png"
left=$(differing "$WORK/before.png" "$WORK/after.png")
[ "$left" = 0 ] || fail "$left pixels of the board still show the window that covered it"

# The clock runs on: its squares go while the message is open.
shown=$(squares_shown)
for i in $(seq 30); do
    [ "$(squares_shown)" -le $((shown - 2)) ] && break
    sleep 1
done
now=$(squares_shown)
[ "$now" -le $((shown - 2)) ] || fail "the clock's squares stayed at $now of $shown with the message open"
code_message_open || fail "the message closed by itself"

# Each way of answering closes it: Escape, Space, a click released on OK; a click beside it does not.
# The game's window, given the keys, hands them on to the message, so Escape comes from the keyboard.
xdotool windowfocus "$WID"
sleep 0.3
xdotool key Escape
wait_code_message_closed "Escape after the game's window took the keys"
open_code_message
xdotool key --window "$BOX" space
wait_code_message_closed Space
open_code_message
read -r bx by bw bh <<<"$(geometry "$BOX")"
xdotool mousemove --window "$BOX" 5 5 click 1
sleep 0.3
code_message_open || fail "a click beside OK closed the message"
xdotool mousemove --window "$BOX" $((bw / 2)) $((bh - 23)) click 1
wait_code_message_closed "A click on OK"
[ "$(xdotool getwindowfocus)" = "$WID" ] || fail "the keys did not go back to the game's window"

# The game plays on: the die rolls into the empty cell; then its close box ends it.
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended with the message"
click_at "$(cell_x "$die")" "$(cell_y "$die")"
sleep 0.4
snap
[ "$(pixel "$(cell_x "$die")" "$(cell_y "$die")")" = 000000 ] || fail "no roll after the message"
[ "$(pixel "$(cell_x "$empty")" "$(cell_y "$empty")")" != 000000 ] || fail "the empty cell stayed empty"
"$CLOSE_WINDOW" "$WID"
wait_game
[ "$GAME_STATUS" = 0 ] || fail "the close box after the message: status $GAME_STATUS"
echo "message: pasted $code; close and press dropped; board repainted; squares $shown then $now;" \
    "Escape, Space and OK answer"
