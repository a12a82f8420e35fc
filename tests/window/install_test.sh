#!/usr/bin/env bash
# install_test.sh: cmake --install into a fresh prefix gives the game, its roll sound, a valid
# launcher and the icons; the game started as the launcher says finds its sound.
BUILD=$1
. "$(dirname "$0")/lib.sh"
prefix="$WORK/prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null || fail "cmake --install"

entry="$prefix/share/applications/quandrel.desktop"
[ -f "$entry" ] || fail "no launcher entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
[ "$exec_line" = "$prefix/bin/quandrel" ] && [ -x "$exec_line" ] || fail "Exec is '$exec_line'"
[ "$(stat -c %s "$path_line/Roll.dat")" = 1226 ] || fail "no 1226-byte Roll.dat in the launcher's folder '$path_line'"
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quandrel.png"
    [ "$(identify -format '%wx%h %m' "$icon" 2>/dev/null)" = "${size}x${size} PNG" ] || fail "icon $size"
done

start_x
GAME=$exec_line
start_game "$path_line"
sleep 0.3
snap
# "Sound" is enabled, so white inside its box, only when the game found its sound.
[ "$(pixel 498 172)" = FFFFFF ] || fail "the game started as the launcher says has no sound (box: $(pixel 498 172))"
stop_game
echo "install: binary, Roll.dat, launcher and 7 icons under $prefix; the launcher's game has its sound"
