// roll.cpp: the roll of a die into the empty cell, with its mid-roll picture and pause.
#include <array>

#include "game/form1.h"
#include "game/module1.h"

namespace {

GameState& gs = Module1::state;

struct Direction {
    int step;       // from the pressed cell to its neighbour
    bool vertical;  // which mid-roll picture, and which coordinate moves
    float offset;   // from the pressed cell's Left or Top to the picture's
    // Face f of the destination takes face from[f - 1] of the pressed cell.
    std::array<int, 6> from;
};

constexpr Direction kUp{-5, true, -600, {4, 1, 3, 6, 5, 2}};
constexpr Direction kDown{5, true, 480, {2, 6, 3, 1, 5, 4}};
constexpr Direction kLeft{-1, false, -600, {3, 2, 6, 4, 1, 5}};
constexpr Direction kRight{1, false, 480, {5, 2, 1, 4, 6, 3}};

constexpr float kPauseSeconds = 0.1f;

}  // namespace

bool Form1::IsEmpty(int cell) const { return Quorb(cell).picture() == QuorbBlank.picture(); }

void Form1::Quorb_MouseDown(int index, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    const int n = index;
    if (!gs.ComputerMoving && (gs.TimeLeft <= 0 || pausesUnderWay_ > 0)) return;

    const Direction* dir = nullptr;
    if (n > 5 && IsEmpty(n - 5)) {
        dir = &kUp;
    } else if (n < 21 && IsEmpty(n + 5)) {
        dir = &kDown;
    } else if ((n - 1) % 5 != 0 && IsEmpty(n - 1)) {
        dir = &kLeft;
    } else if (n % 5 != 0 && IsEmpty(n + 1)) {
        dir = &kRight;
    } else {
        return;
    }
    const int d = n + dir->step;
    const int t = gs.Faces(n, 1);

    tk::Image& rolling = dir->vertical ? imgRollV(t) : imgRollH(t);
    if (dir->vertical) {
        rolling.setLeft(Quorb(n).left());
        rolling.setTop(Quorb(n).top() + dir->offset);
    } else {
        rolling.setLeft(Quorb(n).left() + dir->offset);
        rolling.setTop(Quorb(n).top());
    }
    for (int f = 1; f <= 6; ++f) gs.Faces(d, f) = gs.Faces(n, dir->from[f - 1]);
    Quorb(n).setPicture(QuorbBlank.picture());
    rolling.setVisible(true);
    if (gs.SoundOn) MakeRollSound();

    const int game = gamesBegun_;
    RollPause();
    // A new game in the pause has a board of its own, which this roll must not touch.
    if (gamesBegun_ != game) return;

    rolling.setVisible(false);
    Quorb(d).setPicture(imgColorToSolve(gs.Faces(d, 1)).picture());
    gs.Faces(n, 1) = static_cast<int>(gs.TargetColor);
    gs.Moved = true;
    gs.LastMovedCell = d;
    CheckForLevelDone();
}

void Form1::RollPause() {
    gs.PauseStart = secondsSinceMidnight();
    if (gs.ComputerMoving) return;

    struct UnderWay {
        int& count;
        explicit UnderWay(int& c) : count(c) { ++count; }
        ~UnderWay() { --count; }
    } underWay(pausesUnderWay_);
    const int game = gamesBegun_;

    auto elapsed = [this] {
        float e = secondsSinceMidnight() - gs.PauseStart;
        // The clock starts again at 0 at midnight.
        return e < 0 ? e + 86400.0f : e;
    };
    while (elapsed() < kPauseSeconds) {
        doEvents();
        float left = kPauseSeconds - elapsed();
        if (left > 0) waitForEvents(left);
    }
    if (gamesBegun_ != game) return;
    gs.Clicks = gs.Clicks + 1;
    lblPlayerClicks.setCaption(gs.Clicks);
}
