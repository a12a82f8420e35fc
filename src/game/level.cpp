// level.cpp: the level start: a solved board in the next colour, then the computer's scramble.
#include <array>

#include "game/form1.h"
#include "game/module1.h"

namespace {

GameState& gs = Module1::state;

// The one die of the game, turned so that each colour is on top: top, north, east, south, west, bottom.
constexpr std::array<std::array<int, 6>, 7> kTemplates = {{
    {},
    {1, 2, 3, 4, 5, 6},
    {2, 6, 3, 1, 5, 4},  // colour 1 die rolled south
    {3, 2, 6, 4, 1, 5},  // rolled west
    {4, 1, 3, 6, 5, 2},  // rolled north
    {5, 2, 1, 4, 6, 3},  // rolled east
    {6, 4, 3, 2, 5, 1},  // rolled north twice
}};

}  // namespace

void Form1::NewLevel() {
    ++levelsBegun_;
    gs.ClicksAtLevelStart = static_cast<std::int32_t>(gs.Clicks);
    timer1.setEnabled(false);
    gs.ValidationCode.clear();
    gs.Level = gs.Level + 1;
    lblLevel.setCaption(gs.Level);
    gs.TargetColor = gs.TargetColor + 1;
    if (gs.TargetColor == 7) gs.TargetColor = 1;
    const int target = static_cast<int>(gs.TargetColor);
    for (int f = 1; f <= 6; ++f) gs.Faces(0, f) = kTemplates[target][f - 1];

    imgSideColor(2).setPicture(imgBarH(target).picture());
    imgSideColor(4).setPicture(imgBarH(target).picture());
    imgSideColor(3).setPicture(imgBarV(target).picture());
    imgSideColor(5).setPicture(imgBarV(target).picture());

    const int top = gs.Faces(0, 1);
    for (int n = 1; n <= 25; ++n) {
        Quorb(n).setPicture(imgColorToSolve(top).picture());
        for (int f = 1; f <= 6; ++f) gs.Faces(n, f) = gs.Faces(0, f);
    }
    for (int k = 0; k <= 29; ++k) imgCountDown(k).setPicture(imgColorToSolve(top).picture());
    Quorb(13).setPicture(QuorbBlank.picture());

    // Paints the reset board; other handlers may run here, so everything below is read afresh.
    doEvents();

    const int rolls = gs.Level;
    for (int i = 1; i <= rolls; ++i) ComputerClick();

    cmdNewGame.setEnabled(true);
    cmdNewGame.setFocus();
    if (gs.SoundOn) MakeRollSound();
    gs.TimeLeft = gs.TimeLeft + 10;
    lblTime.setCaption(gs.TimeLeft);
    if (chkPractice.enabled() && gs.Level == 6) cmdCopyVC.setEnabled(true);
    timer1.setEnabled(true);
}
