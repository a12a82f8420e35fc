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
bar_pixels() {
    local spot out=""
    for spot in "${BARS[@]}"; do out="$out $(pixel $spot)"; done
    echo "${out# }"
}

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

# A move in a roll's pause onto the cell being entered, where the mid-roll picture covers it:
# that cell shows the blank picture, so all four bars turn black. Should the move come only after
# the pause, the bars show the rolled die's new sides; never the sides it had before the roll.
case "$empty" in
8) from=3 dx=0 dy=-25 ;;
12) from=11 dx=-25 dy=0 ;;
14) from=15 dx=25 dy=0 ;;
18) from=23 dx=0 dy=25 ;;
esac
xdotool mousemove --window "$WID" "$(cell_x "$from")" "$(cell_y "$from")"
sleep 0.2
snap
former=$(bar_pixels)
into_x=$(($(cell_x "$empty") + dx)) into_y=$(($(cell_y "$empty") + dy))
xdotool mousedown 1 mousemove --window "$WID" "$into_x" "$into_y" mouseup 1
sleep 0.3
snap
during=$(bar_pixels)
xdotool mousemove --window "$WID" 10 10 mousemove --window "$WID" "$into_x" "$into_y"
sleep 0.2
snap
rolled=$(bar_pixels)
[ "$rolled" != "$former" ] || fail "the die rolled from $from into $empty shows its former sides"
[ "$during" = "000000 000000 000000 000000" ] || [ "$during" = "$rolled" ] ||
    fail "a move onto cell $empty in the pause left the bars at '$during' (before the roll '$former')"
# Back again, and then the die that the computer rolled into the centre rolls back, solving level 1:
# with the side buttons of a five-button mouse (X buttons 9 and 8), which roll as any button does.
xdotool mousemove --window "$WID" "$(cell_x "$empty")" "$(cell_y "$empty")" click 9
sleep 0.3
before=$(frame_colour)
xdotool mousemove --window "$WID" "$(cell_x 13)" "$(cell_y 13)" click 8
sleep 0.4
snap
after=$(frame_colour)
[ "$after" -eq $((before % 6 + 1)) ] || fail "the frame went from colour $before to $after"
stop_game
echo "play: start-up cell $empty, inspector sides$sides, in a pause '$during', frame colour $before then $after"
