// scramble.cpp: the computer's random rolls and the completion test.
#include <cstdint>

#include "game/form1.h"
#include "game/module1.h"

namespace {
GameState& gs = Module1::state;
}

void Form1::ComputerClick() {
    gs.ComputerMoving = true;
    gs.Moved = false;
    while (!gs.Moved) {
        auto cell = static_cast<std::int16_t>(random().next() * 25 + 1);
        // Rolling back the die that just moved would undo the roll before.
        if (cell == gs.LastMovedCell) continue;
        Quorb_MouseDown(cell, 1, 0, 0, 0);
    }
    gs.ComputerMoving = false;
}

void Form1::CheckForLevelDone() {
    if (gs.ComputerMoving) return;
    gs.LevelDone = true;
    for (int n = 1; n <= 25; ++n) {
        if (gs.Faces(n, 1) != gs.TargetColor) gs.LevelDone = false;
    }
    if (gs.LevelDone) NewLevel();
}
