# lib.sh: a private X server and the game in it, driven with xdotool as a user would.
# Sourced by the window tests; $GAME is the binary, $CLOSE_WINDOW the close box helper.

set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_x() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
    XVFB_PID=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
    trap 'stop_game; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$WORK"' EXIT
}

GAME_PID=""
WID=""
WORK=$(mktemp -d)
GAME_LOG="$WORK/game.log"

# Starts the game in folder $1 (default: an empty one) and waits for its window.
start_game() {
    local dir=${1:-$WORK}
    (cd "$dir" && exec "$GAME") 2>"$GAME_LOG" &
    GAME_PID=$!
    wait_window
}

# Waits for the window of the game started as GAME_PID; WID is its id.
wait_window() {
    local i
    WID=""
    for i in $(seq 200); do
        WID=$(xdotool search --onlyvisible --name '^Quandrel 1\.18$' 2>/dev/null | head -n 1) || true
        [ -n "$WID" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    local status=running
    kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID" && status=0 || status=$?; }
    fail "no window named 'Quandrel 1.18' (game: $status); the game said: $(cat "$GAME_LOG")"
}

stop_game() {
    local i
    if [ -n "$GAME_PID" ]; then
        kill "$GAME_PID" 2>/dev/null || true
        # A game that holds the signal back, the fault a test may have found, must not hang it.
        for i in $(seq 40); do
            kill -0 "$GAME_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    GAME_PID=""
}

# Waits up to 5 s for the game to end; its exit status goes to GAME_STATUS.
wait_game() {
    local i
    for i in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

# The id of the top-level window titled exactly $1, or nothing. awk reads the tree to its end:
# leaving early would kill xwininfo with SIGPIPE, a failure under pipefail once a window manager
# makes the tree long; and a window that goes while the tree is walked fails the walk.
window_titled() {
    { xwininfo -root -tree 2>/dev/null || true; } |
        awk -v t="\"$1\":" '!found && ($2 " " $3 == t || $2 == t) {print $1; found = 1}'
}

# A left click at window pixel (x, y).
click_at() {
    xdotool mousemove --window "$WID" "$1" "$2" click 1
}

# Takes a picture of the window; pixel and mean_colour read the latest one.
SHOT="$WORK/shot.png"
snap() {
    import -window "$WID" "$SHOT" 2>/dev/null || fail "no screenshot"
}

# The colour of window pixel (x, y) as RRGGBB.
pixel() {
    convert "$SHOT" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# The mean colour of a w x h region at window pixel (x, y), as "r g b".
mean_colour() {
    convert "$SHOT" -crop "$3x$4+$1+$2" +repage -scale '1x1!' -depth 8 txt:- |
        tail -n 1 | sed -n 's/.*#\([0-9A-F]\{2\}\)\([0-9A-F]\{2\}\)\([0-9A-F]\{2\}\).*/\1 \2 \3/p' |
        { read -r r g b && echo "$((16#$r)) $((16#$g)) $((16#$b))"; }
}

# The face colour 1 to 6 nearest to "r g b", by the hue of the palette.
PALETTE=("0 0 255" "192 192 0" "255 255 255" "192 0 192" "0 128 0" "192 0 0")
nearest_colour() {
    local best=0 bestd=999999999 i
    read -r r g b <<<"$1"
    for i in 0 1 2 3 4 5; do
        read -r pr pg pb <<<"${PALETTE[$i]}"
        local d=$(((r - pr) ** 2 + (g - pg) ** 2 + (b - pb) ** 2))
        if [ "$d" -lt "$bestd" ]; then best=$((i + 1)); bestd=$d; fi
    done
    echo "$best"
}

# The face colour 1 to 6 whose palette entry is exactly RRGGBB $1, or 0.
palette_index() {
    local i hex
    for i in 0 1 2 3 4 5; do
        printf -v hex '%02X%02X%02X' ${PALETTE[$i]}
        [ "$1" = "$hex" ] && { echo $((i + 1)); return; }
    done
    echo 0
}

# The face inspector's bars, north, east, south and west, at their middles.
BARS=("525 243" "565 283" "525 323" "485 283")

# Board cell n's centre, in window pixels.
cell_x() { echo $((64 + 72 * (($1 - 1) % 5))); }
cell_y() { echo $((64 + 72 * (($1 - 1) / 5))); }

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

# Solves levels 1 to 5 by what the window shows, with the solver $SOLVE; PRESSES counts the rolls.
reach_level_six() {
    local level board moves cell
    PRESSES=0
    for level in 1 2 3 4 5; do
        board=$(read_board)
        moves=$(echo "$board" | timeout 20 "$SOLVE") || fail "level $level: no solution for the board read:
$board"
        echo "level $level: pressing $moves" >&2
        for cell in $moves; do
            click_at "$(cell_x "$cell")" "$(cell_y "$cell")"
            sleep 0.15
            PRESSES=$((PRESSES + 1))
        done
        sleep 0.2
    done
}

# Starts the game and plays it to level six.
start_at_level_six() {
    start_game
    sleep 0.3
    reach_level_six
}

# Fails unless $1 is a validation code for five levels in $2 rolls, made today.
expect_code() {
    local date pattern
    date=$(date +%x)
    pattern="^QV1\.18x5x$2x${date//\//\\/}x[0-9A-Z]{40}\$"
    [[ "$1" =~ $pattern ]] || fail "the clipboard holds '$1', not a code for 5 levels in $2 rolls on $date"
}

# Presses "Validation Code" and waits for its message; BOX is the message's window.
open_code_message() {
    local i
    click_at 524 218
    BOX=""
    for i in $(seq 100); do
        BOX=$(window_titled "Validation Code")
        [ -n "$BOX" ] && return 0
        sleep 0.05
    done
    fail "no message box titled 'Validation Code' at level 6 (was a level left unsolved?)"
}

code_message_open() { [ -n "$(window_titled "Validation Code")" ]; }

# Waits up to 5 s for the code's message to go; $1 says what should have closed it.
wait_code_message_closed() {
    local i
    for i in $(seq 100); do
        code_message_open || return 0
        sleep 0.05
    done
    fail "$1 left the message open"
}

# Presses Enter on the code's message and waits for it to go.
close_code_message() {
    xdotool key --window "$BOX" Return
    wait_code_message_closed Enter
}

# The processes of the game's binary on this test's X server, the game's own and any it left.
game_processes() {
    local exe p
    exe=$(readlink -f "$GAME")
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$exe" ] || continue
        tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "${p#/proc/}"
    done
    return 0
}

# Waits up to 3 s for the processes $@ to end; fails naming those left.
wait_gone() {
    local i p left
    for i in $(seq 60); do
        left=""
        for p in "$@"; do kill -0 "$p" 2>/dev/null && left="$left $p"; done
        [ -z "$left" ] && return 0
        sleep 0.05
    done
    left=${left# }
    fail "still running: $(ps -o pid=,ppid=,sid=,args= -p "${left// /,}" 2>/dev/null)"
}

# The code on the clipboard, as a mail program would paste it.
paste_code() {
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}
