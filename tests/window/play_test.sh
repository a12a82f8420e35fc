#!/usr/bin/env bash
# play_test.sh: a player's first moves in the real window: the clock's squares, the scrambled
# board, the face inspector, and a roll back to a solved board that brings the next colour.
GAME=$1
. "$(dirname "$0")/lib.sh"
start_x

black_cells() {
    local n out=""
    for n in $(seq 25); do
        [ "$(pixel "$(cell_x "$n")" "$(cell_y "$n")")" = 000000 ] && out="$out $n"
    done
    echo "${out# }"
}
frame_colour() { nearest_colour "$(mean_colour 60 8 120 12)"; }

start_game
sleep 0.3
snap
[ "$(pixel 432 40)" != 000000 ] || fail "the top square of the left column went too early"
empty=$(black_cells)
case "$empty" in
8 | 12 | 14 | 18) ;;
*) fail "after start-up the black cells are '$empty', not one of 8, 12, 14, 18" ;;
esac
sleep 1
snap
[ "$(pixel 432 40)" = 000000 ] || fail "the top square of the left column still shows after a second"

# The inspector: the die in the centre shows four different side colours, none its top colour.
xdotool mousemove --window "$WID" "$(cell_x 13)" "$(cell_y 13)"
sleep 0.2
snap
top=$(nearest_colour "$(mean_colour 180 180 50 50)")
sides=""
for spot in "${BARS[@]}"; do
    colour=$(pixel $spot)
    index=$(palette_index "$colour")
    [ "$index" -ne 0 ] || fail "inspector bar at $spot shows $colour, not a palette colour"
    [ "$index" -ne "$top" ] || fail "inspector shows the top colour $top as a side"
    sides="$sides $index"
done
[ "$(echo $sides | tr ' ' '\n' | sort -u | wc -l)" -eq 4 ] || fail "inspector sides '$sides' are not four colours"

# The die that the computer rolled into the centre rolls back, and level 1 is solved.
before=$(frame_colour)
click_at "$(cell_x 13)" "$(cell_y 13)"
sleep 0.4
snap
after=$(frame_colour)
[ "$after" -eq $((before % 6 + 1)) ] || fail "the frame went from colour $before to $after"
stop_game
echo "play: start-up cell $empty, inspector sides$sides, frame colour $before then $after"
