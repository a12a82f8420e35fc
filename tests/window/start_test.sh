#!/usr/bin/env bash
# start_test.sh: the edges of start-up. No display is a one-line error; a closed standard stream
# does not stop the window; a missing font ends the game before any window shows.
GAME=$1
COUNT_MAPS=$2
ROLL_DAT=$3
. "$(dirname "$0")/lib.sh"

# Runs the game with the environment changes given; OUT is what it said, STATUS how it ended.
run_alone() {
    STATUS=0
    OUT=$(cd "$WORK" && env "$@" timeout 10 "$GAME" 2>&1 >/dev/null) || STATUS=$?
}

# No display. SDL picks the driver, as it does for a player; the empty runtime folder holds no
# Wayland socket. A free display number names no server.
free=99
while [ -e "/tmp/.X$free-lock" ] || [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
mkdir -m 700 "$WORK/runtime"
cases=(
    "-u DISPLAY -u XDG_RUNTIME_DIR|DISPLAY is not set"
    "-u DISPLAY XDG_RUNTIME_DIR=$WORK/runtime|DISPLAY is not set"
    "-u XDG_RUNTIME_DIR DISPLAY=:$free|no X server answers on DISPLAY=:$free"
)
for c in "${cases[@]}"; do
    IFS='|' read -r settings why <<<"$c"
    # shellcheck disable=SC2086
    run_alone -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY $settings
    [ "$STATUS" = 1 ] || fail "$settings: exit status $STATUS, not 1; it said: $OUT"
    [ "$OUT" = "quandrel: cannot open a window: no X11 or Wayland display ($why)" ] ||
        fail "$settings: it said: $OUT"
done

start_x

# No font for "Arial": the message, status 1, and no window mapped even for an instant.
cat >"$WORK/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
CONF
STATUS=0
OUT=$(cd "$WORK" && FONTCONFIG_FILE="$WORK/fonts.conf" timeout 10 "$COUNT_MAPS" "$GAME" 2>"$WORK/err") || STATUS=$?
[ "$OUT" = "mapped 0" ] || fail "no font: a window showed ($OUT)"
[ "$STATUS" = 1 ] || fail "no font: exit status $STATUS, not 1; it said: $(cat "$WORK/err")"
[ "$(cat "$WORK/err")" = "quandrel: Arial: fontconfig finds no font file" ] || fail "no font: it said: $(cat "$WORK/err")"

# Closed standard streams, with the sound present: SDL_AUDIODRIVER is left to SDL, so on a machine
# without a sound card ALSA writes to stderr as it looks for one.
cp "$ROLL_DAT" "$WORK/Roll.dat"
for closed in "0<&-" "1>&-" "2>&-" "0<&- 1>&- 2>&-"; do
    : >"$GAME_LOG"
    (cd "$WORK" && unset SDL_AUDIODRIVER && eval "exec \"\$GAME\" $closed") 2>"$GAME_LOG" &
    GAME_PID=$!
    wait_window
    click_at 524 137  # the middle of "&Quit"
    wait_game
    [ "$GAME_STATUS" = 0 ] || fail "started with $closed: Quit gave exit status $GAME_STATUS"
done
echo "start: no display, no font and closed standard streams all as they should be"
