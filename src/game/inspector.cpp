// inspector.cpp: the face inspector shows the four sides of the die under the pointer.
#include "game/form1.h"
#include "game/module1.h"

namespace {
GameState& gs = Module1::state;
}

void Form1::Quorb_MouseMove(int index, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    // The empty cell's side faces are stale, so they are never shown.
    const bool empty = IsEmpty(index);
    for (int k = 2; k <= 5; ++k) {
        lineSideColor(k).setFillColor(empty ? tk::rgb(0, 0, 0) : lineColor(gs.Faces(index, k)).borderColor());
    }
}
