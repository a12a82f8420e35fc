#!/usr/bin/env bash
# resize_test.sh: a window made larger, as no window manager stops, keeps its client area at the
# top left: a press lands on the die drawn under it, and beyond the client area all is black.
GAME=$1
. "$(dirname "$0")/lib.sh"
start_x

start_game
sleep 0.3
xdotool windowsize "$WID" 800 600
for i in $(seq 40); do
    size=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$size" = 800x600 ] && break
    sleep 0.05
done
[ "$size" = 800x600 ] || fail "the window did not take the size 800x600 (it is $size)"

# Another window over the part beyond the client area, and taken away: that part is drawn anew.
read -r wx wy < <(xwininfo -id "$WID" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
xmessage -geometry "250x150+$((wx + 500))+$((wy + 350))" -bg white -fg white -buttons "" cover &
cover=$!
timeout 5 xdotool search --sync --onlyvisible --name '^xmessage$' >/dev/null || fail "no covering window"
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 0.3
snap
[ "$(mean_colour 580 350 170 150)" = "0 0 0" ] || fail "beyond the client area, uncovered, it is not black: $(mean_colour 580 350 170 150)"
[ "$(mean_colour 580 0 220 600)" = "0 0 0" ] || fail "right of the client area is not black"
[ "$(mean_colour 0 419 580 181)" = "0 0 0" ] || fail "below the client area is not black"

# The die beside the empty cell that the scramble left, on the side away from the centre, rolls
# into it (the roll back into the centre would solve the level and start the next).
empty=""
for n in 8 12 14 18; do [ "$(pixel "$(cell_x "$n")" "$(cell_y "$n")")" = 000000 ] && empty=$n; done
[ -n "$empty" ] || fail "no empty cell next to the centre after start-up"
die=$((2 * empty - 13))
click_at "$(cell_x "$die")" "$(cell_y "$die")"
sleep 0.4
snap
[ "$(pixel "$(cell_x "$die")" "$(cell_y "$die")")" = 000000 ] || fail "a press on the die in cell $die did not roll it"
[ "$(pixel "$(cell_x "$empty")" "$(cell_y "$empty")")" != 000000 ] || fail "cell $empty did not take the die"
echo "resize: at 800x600 the die in $die rolled into $empty, and beyond the client area is black"
