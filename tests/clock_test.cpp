// clock_test.cpp: the countdown clock, the Practice switch and the face inspector.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <vector>

#include "game_fixture.h"

namespace {

// Drives a loaded form through simulated time and pointer input to pin down the countdown timer,
// the Practice box and the colours shown for the die under the pointer. SetUp loads the form, so a
// test begins in level 1 with 30 seconds left and the timer running. Tests then overwrite the
// shared game state, let time pass with runFor or queue input for a moment inside a roll or a
// level start, and read the outcome from the state, label, squares and bars. Queued input must be
// registered before the call that will process it.
class ClockTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        load();
    }
    int squaresShowing() const {
        int n = 0;
        for (int k = 0; k <= 29; ++k) n += form->imgCountDown(k).visible();
        return n;
    }
    // Squares 0 to count - 1 showing, the rest hidden, as the bar stands between ticks.
    void showSquares(int count) {
        for (int k = 0; k <= 29; ++k) form->imgCountDown(k).setVisible(k < count);
    }
    void moveOver(const tk::Control& c) {
        tk::Rect r = c.pixelRect();
        form->mouseMove(r.x + r.w / 2, r.y + r.h / 2, 0, 0);
    }
    std::array<tk::Color, 4> bars() const {
        return {form->lineSideColor(2).fillColor(), form->lineSideColor(3).fillColor(),
                form->lineSideColor(4).fillColor(), form->lineSideColor(5).fillColor()};
    }
    tk::Color palette(int c) const { return form->lineColor(c).borderColor(); }
};

TEST_F(ClockTest, TickShowsTheTimeLeftInTheLabelAndTheBar) {
    struct Case {
        int before;
        const char* label;
        int squares;
        bool running;
    };
    const Case cases[] = {
        {45, "44", 30, true}, {30, "29", 29, true}, {16, "15", 15, true}, {15, "14", 14, true},
        {1, "0", 0, true},    {0, "old", 7, false},  // the stop tick leaves label and bar as they were
    };
    for (const Case& c : cases) {
        gs.TimeLeft = c.before;
        // The caption "old" and the seven squares are marks that no running case expects, so a
        // tick that failed to redraw would show. From 45 the tick gives 44 and all 30 squares;
        // from 0 it gives -1, stops the timer and must leave both marks alone.
        form->lblTime.setCaption("old");
        showSquares(7);
        form->timer1.setEnabled(true);
        form->timer1_Timer();
        EXPECT_EQ(gs.TimeLeft, c.before - 1);
        EXPECT_EQ(form->lblTime.caption(), c.label) << c.before;
        EXPECT_EQ(squaresShowing(), c.squares) << c.before;
        // The total and this loop together fix which squares show: if 15 are visible and 0 to 14
        // are among them, none from 15 up can be.
        for (int k = 0; k < c.squares; ++k) EXPECT_TRUE(form->imgCountDown(k).visible()) << c.before << " " << k;
        EXPECT_EQ(form->timer1.enabled(), c.running) << c.before;
    }
}

TEST_F(ClockTest, FirstTickComesAFullSecondAfterTheLevelStart) {
    platform.runFor(*form, 0.99);
    EXPECT_EQ(gs.TimeLeft, 30);
    platform.runFor(*form, 0.02);
    EXPECT_EQ(gs.TimeLeft, 29);
    EXPECT_FALSE(form->imgCountDown(29).visible()) << "the top square of the left column goes first";
    EXPECT_TRUE(form->imgCountDown(28).visible());
}

TEST_F(ClockTest, SolvingWithTwelveSecondsLeft) {
    oneRollFromSolved();
    gs.TimeLeft = 12;
    showSquares(12);
    // Cell 13 rolls back into 18, which solves the board and starts the next level: 12 + 10 gives
    // 22. The label follows at once, while the bar keeps its 12 squares.
    press(13);
    EXPECT_EQ(form->lblTime.caption(), "22");
    EXPECT_EQ(squaresShowing(), 12);
    // The roll's pause has already used a tenth of a second, so a timer that the level start did
    // not restart would tick within this 0.99.
    platform.runFor(*form, 0.99);
    EXPECT_EQ(squaresShowing(), 12) << "the bar waits for the first tick";
    platform.runFor(*form, 0.02);
    EXPECT_EQ(form->lblTime.caption(), "21");
    EXPECT_EQ(squaresShowing(), 21);
}

TEST_F(ClockTest, RunOutRefusesPressesThenStopsAtMinusOne) {
    arrange(13);
    gs.TimeLeft = 1;
    platform.runFor(*form, 1.0);
    EXPECT_EQ(gs.TimeLeft, 0);
    EXPECT_EQ(form->lblTime.caption(), "0");
    EXPECT_EQ(squaresShowing(), 0);
    // At 0 the timer is still running, yet the press is already refused: cell 13 stays empty.
    press(14);
    EXPECT_EQ(emptyCell(), 13);
    platform.runFor(*form, 1.0);
    EXPECT_EQ(gs.TimeLeft, -1);
    EXPECT_EQ(form->lblTime.caption(), "0");
    EXPECT_FALSE(form->timer1.enabled());
    platform.runFor(*form, 5.0);
    EXPECT_EQ(gs.TimeLeft, -1);
}

TEST_F(ClockTest, PracticeFreezesTheClockUntilTheLevelIsSolved) {
    oneRollFromSolved();
    gs.TimeLeft = 17;
    showSquares(17);
    // The button is disabled at level 1, so it is enabled by hand to let the Practice click be
    // seen disabling it.
    form->cmdCopyVC.setEnabled(true);
    click(form->chkPractice);
    EXPECT_EQ(form->chkPractice.value(), 1);
    EXPECT_FALSE(form->chkPractice.enabled());
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    platform.runFor(*form, 5.0);
    EXPECT_EQ(gs.TimeLeft, 17);
    EXPECT_EQ(squaresShowing(), 17);
    // This second click lands on a disabled box and must not clear it.
    click(form->chkPractice);
    EXPECT_EQ(form->chkPractice.value(), 1);
    // Solving adds the usual ten seconds to the frozen 17 and starts the timer again, though the
    // box stays checked and disabled.
    press(13);
    EXPECT_EQ(gs.TimeLeft, 27);
    EXPECT_TRUE(form->timer1.enabled());
    EXPECT_FALSE(form->chkPractice.enabled());
    // NewLevel raises this to 6, the first level at which a game without Practice enables the
    // button.
    gs.Level = 5;
    form->NewLevel();
    EXPECT_FALSE(form->cmdCopyVC.enabled()) << "no validation code in a game with Practice";
}

TEST_F(ClockTest, PracticeAfterTheTimeRanOutGivesNothingBack) {
    gs.TimeLeft = 1;
    platform.runFor(*form, 1.0);
    // The timer is still enabled at 0, with its stop tick to come. Practice disables it first, so
    // the time stays at 0 instead of reaching -1.
    click(form->chkPractice);
    platform.runFor(*form, 3.0);
    EXPECT_EQ(gs.TimeLeft, 0);
    EXPECT_FALSE(form->timer1.enabled());
}

TEST_F(ClockTest, PracticeInsideARollsPauseStopsTheClockAtOnce) {
    arrange(13);
    spoil();
    // The press below returns only after a pause of a tenth of a second, so 0.05 puts the click in
    // the middle of it. The roll must still finish and be counted.
    platform.at(platform.now() + 0.05, [this](tk::Form&) { click(form->chkPractice); });
    press(14);
    EXPECT_FALSE(form->timer1.enabled());
    EXPECT_EQ(gs.Clicks, 1);
}

TEST_F(ClockTest, PracticeInsideALevelStartStillLeavesTheClockRunning) {
    gs.Level = 5;
    // NewLevel handles this click when it processes events and enables the timer afterwards, so
    // Practice takes hold without freezing the level that is just starting.
    clickLater(form->chkPractice);
    form->NewLevel();
    EXPECT_EQ(gs.Level, 6);
    EXPECT_FALSE(form->chkPractice.enabled());
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    EXPECT_TRUE(form->timer1.enabled());
}

TEST_F(ClockTest, NewGameAfterPracticeRunsTheClock) {
    click(form->chkPractice);
    click(form->cmdNewGame);
    EXPECT_EQ(form->chkPractice.value(), 0);
    EXPECT_TRUE(form->chkPractice.enabled());
    platform.runFor(*form, 1.0);
    EXPECT_EQ(gs.TimeLeft, 29);
}

// ---- The face inspector

TEST_F(ClockTest, InspectorShowsTheSidesOfTheDieUnderThePointer) {
    EXPECT_EQ(bars(), (std::array<tk::Color, 4>{})) << "black until the pointer first moves over a die";
    arrange(13);
    moveOver(form->Quorb(7));
    EXPECT_EQ(bars(), (std::array{palette(2), palette(3), palette(4), palette(5)}));
    gs.Faces(13, 2) = 6;  // stale sides of the empty cell are never shown
    moveOver(form->Quorb(13));
    EXPECT_EQ(bars(), (std::array<tk::Color, 4>{}));
    // Brings the colours back after the black of the empty cell, so that the three moves that
    // follow have something to lose.
    moveOver(form->Quorb(7));
    moveOver(form->lblTime);
    moveOver(form->imgSideColor(3));
    form->mouseMove(700, 300, 0, 0);
    EXPECT_EQ(bars(), (std::array{palette(2), palette(3), palette(4), palette(5)})) << "only board cells count";
}

TEST_F(ClockTest, InspectorInARollsPause) {
    arrange(13);
    spoil();
    const std::array<tk::Color, 4> black{}, templateSides = {palette(2), palette(3), palette(4), palette(5)};
    // Faces 2 to 5 of the die that spoil() puts in cell 25, {2, 6, 3, 1, 5, 4}, are 6, 3, 1 and 5.
    const std::array<tk::Color, 4> cell25 = {palette(6), palette(3), palette(1), palette(5)};
    // Moves in the pause of a roll from 18 into 13: the probes over 18 and 13 lie under the
    // mid-roll picture, and each comes after one over another die, so a lost move shows.
    const struct {
        int cell;
        std::array<tk::Color, 4> bars;
    } moves[] = {{25, cell25}, {18, black}, {25, cell25}, {13, black}};
    std::vector<std::array<tk::Color, 4>> seen;
    double t = platform.now();
    for (const auto& m : moves) {
        t += 0.02;
        // The cell is copied because the loop variable is gone when the callback runs; the locals
        // taken by reference outlive it, since press(18) runs all four callbacks. They fall 0.02
        // to 0.08 seconds into the pause of 0.1.
        platform.at(t, [&, cell = m.cell](tk::Form&) {
            moveOver(form->Quorb(cell));
            seen.push_back(bars());
        });
    }
    moveOver(form->Quorb(18));
    ASSERT_EQ(bars(), templateSides);
    press(18);
    ASSERT_EQ(seen.size(), std::size(moves));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], moves[i].bars) << "over cell " << moves[i].cell;
}

TEST_F(ClockTest, InspectorKeepsItsColoursUntilThePointerMoves) {
    arrange(13);
    spoil();
    moveOver(form->Quorb(14));
    const auto shown = bars();
    // press() sends a button down and up but no move, so the bars keep the colours of a die that
    // has since rolled away.
    press(14);
    EXPECT_EQ(bars(), shown) << "after a roll";
    form->NewLevel();
    EXPECT_EQ(bars(), shown) << "after a level start";
    click(form->cmdNewGame);
    EXPECT_EQ(bars(), shown) << "after a new game";
}

}  // namespace
