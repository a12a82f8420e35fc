#!/usr/bin/env bash
# validation_test.sh: a player solves five levels by looking at the dice (their tops on the board,
# their sides in the face inspector), presses "Validation Code", finds the code on the clipboard
# and dismisses the message with Enter.
GAME=$1
SOLVE=$2
. "$(dirname "$0")/lib.sh"
start_x

# The board as the solver reads it: the target, then each cell's top and four sides (0 if empty).
read_board() {
    local n spot sides x y
    local -a tops
    snap
    nearest_colour "$(mean_colour 60 8 120 12)"
    # Every top from one picture of the board, then each die's sides under the pointer.
    for n in $(seq 25); do
        x=$(cell_x "$n") y=$(cell_y "$n")
        tops[n]=0
        [ "$(pixel "$x" "$y")" = 000000 ] || tops[n]=$(nearest_colour "$(mean_colour $((x - 20)) $((y - 20)) 40 40)")
    done
    for n in $(seq 25); do
        if [ "${tops[n]}" = 0 ]; then
            echo "0 0 0 0 0"
            continue
        fi
        xdotool mousemove --window "$WID" "$(cell_x "$n")" "$(cell_y "$n")"
        sleep 0.05
        snap
        sides=""
        for spot in "${BARS[@]}"; do sides="$sides $(palette_index "$(pixel $spot)")"; done
        echo "${tops[n]}$sides"
    done
}

start_game
sleep 0.3
presses=0
for level in 1 2 3 4 5; do
    board=$(read_board)
    moves=$(echo "$board" | timeout 20 "$SOLVE") || fail "level $level: no solution for the board read:
$board"
    echo "level $level: pressing $moves" >&2
    for cell in $moves; do
        click_at "$(cell_x "$cell")" "$(cell_y "$cell")"
        sleep 0.15
        presses=$((presses + 1))
    done
    sleep 0.2
done

click_at 524 218  # "Validation Code"
box=""
for i in $(seq 100); do
    box=$(window_titled "Validation Code")
    [ -n "$box" ] && break
    sleep 0.05
done
[ -n "$box" ] || fail "no message box titled 'Validation Code' at level 6 (was a level left unsolved?)"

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
