#!/usr/bin/env bash
# storm_test.sh: clicks and moves rain on the board and the buttons (not Quit) for a while;
# afterwards the game is alive, its memory has not grown, and exactly one cell is black.
# QUANDREL_STORM_SECONDS sets the length (60 by default).
GAME=$1
. "$(dirname "$0")/lib.sh"
start_x
seconds=${QUANDREL_STORM_SECONDS:-60}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"; }

start_game
sleep 1
rss_start=$(rss_kb)
end=$((SECONDS + seconds))
actions=0
while [ "$SECONDS" -lt "$end" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game died in the storm, after $actions actions"
    # A burst of 40: mostly presses and moves on the board, now and then a button or a box.
    burst=()
    for i in $(seq 40); do
        case $((RANDOM % 10)) in
        0) burst+=(mousemove --window "$WID" 524 112 mousedown 1 mouseup 1) ;;                  # New Game
        1) burst+=(mousemove --window "$WID" 515 "$((RANDOM % 2 ? 173 : 192))" mousedown 1 mouseup 1) ;;  # Sound, Practice
        2) burst+=(mousemove --window "$WID" 524 218 mousedown 1 mouseup 1) ;;                  # Validation Code
        3 | 4 | 5) burst+=(mousemove --window "$WID" $((30 + RANDOM % 360)) $((28 + RANDOM % 360))) ;;
        *) burst+=(mousemove --window "$WID" $((30 + RANDOM % 360)) $((28 + RANDOM % 360)) mousedown 1 mouseup 1) ;;
        esac
        actions=$((actions + 1))
    done
    xdotool "${burst[@]}" 2>/dev/null || true
    sleep 0.05
    # A validation code's message box waits for OK, as a player would give it.
    box=$(window_titled "Validation Code")
    [ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null
done
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game died at the end of the storm"
rss_end=$(rss_kb)
grown=$((rss_end - rss_start))
[ "$grown" -lt 2048 ] || fail "resident memory grew by $grown kB (from $rss_start kB)"
snap
black=0
for n in $(seq 25); do
    [ "$(pixel "$(cell_x "$n")" "$(cell_y "$n")")" = 000000 ] && black=$((black + 1))
done
[ "$black" = 1 ] || fail "$black black cells after the storm"
stop_game
echo "storm: $actions actions in ${seconds} s; resident memory $rss_start kB, then $rss_end kB; one black cell"
