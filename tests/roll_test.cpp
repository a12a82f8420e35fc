// roll_test.cpp: the player's roll, its pause, and what may happen inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "game_fixture.h"

namespace {

// Checks what a press on a die does to the faces, pictures, click count and clock, and what other
// input may do while the roll pauses. SetUp loads the form; most tests then lay out a known board
// with arrange(), which also gives the clock 30 seconds. A player's press returns only after its
// simulated pause, so callbacks queued beforehand run in the middle of the roll. The last test
// mixes such events at random and checks that the board stays whole.
class RollTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        load();
    }
};

TEST_F(RollTest, EachDirectionTurnsTheDieAndPlacesTheMidRollPicture) {
    struct Case {
        int pressed;
        int empty;
        std::array<int, 6> die;
        bool vertical;
        float left;
        float top;
    };
    // Arranged dice have faces 1 to 6 in order, so each number names the old face that moved
    // there: rolling up brings face 4 to the top. Cells are 1080 apart, as 1995 and 3075 show. By
    // that spacing the last two tops would be 435 and 915; cell 1 stands 15 higher, which gives
    // 420 and 900.
    const Case cases[] = {
        {18, 13, {4, 1, 3, 6, 5, 2}, true, 2595, 3075},   // up
        {8, 13, {2, 6, 3, 1, 5, 4}, true, 2595, 1995},    // down
        {14, 13, {3, 2, 6, 4, 1, 5}, false, 3075, 2595},  // left
        {12, 13, {5, 2, 1, 4, 6, 3}, false, 1995, 2595},  // right
        {1, 2, {5, 2, 1, 4, 6, 3}, false, 915, 420},      // the first cell stands higher
        {1, 6, {2, 6, 3, 1, 5, 4}, true, 435, 900},
    };
    for (const Case& c : cases) {
        arrange(c.empty);
        press(c.pressed);
        const int d = c.empty;
        EXPECT_EQ(faces(d), c.die) << c.pressed << " into " << d;
        EXPECT_EQ(emptyCell(), c.pressed);
        // The completion test compares all 25 cells, so the cell left empty must take the target
        // colour or no board could be solved.
        EXPECT_EQ(gs.Faces(c.pressed, 1), 1) << "the vacated cell counts as solved";
        EXPECT_EQ(gs.LastMovedCell, d);
        const tk::Image& picture = c.vertical ? form->imgRollV(1) : form->imgRollH(1);
        EXPECT_EQ(picture.left(), c.left);
        EXPECT_EQ(picture.top(), c.top);
        expectAtRest();
    }
}

TEST_F(RollTest, RollingBackRestoresTheDie) {
    for (int there : {8, 12, 14, 18}) {
        arrange(13);
        spoil();
        // From 18 this die rolls up to {4, 3, 6, 5, 1, 2} and back down to {3, 2, 6, 4, 1, 5}, so
        // the two turns undo each other.
        const int die[6] = {3, 2, 6, 4, 1, 5};  // any position: the round trip must not care
        for (int f = 1; f <= 6; ++f) gs.Faces(there, f) = die[f - 1];
        form->Quorb(there).setPicture(form->imgColorToSolve(3).picture());
        auto before = faces(there);
        press(there);
        press(13);
        EXPECT_EQ(faces(there), before) << there;
    }
}

TEST_F(RollTest, RefusedPressesChangeNothing) {
    struct Case {
        int empty;
        int pressed;
        int timeLeft;
    };
    const Case cases[] = {
        {13, 13, 30},  // the empty cell itself
        {13, 1, 30},   // no empty neighbour
        {6, 5, 30},    // the end of one row and the start of the next are not neighbours
        {5, 6, 30},  {11, 10, 30}, {10, 11, 30},
        {13, 14, 0},   // the time is out
        {13, 14, -1},
    };
    for (const Case& c : cases) {
        arrange(c.empty);
        gs.TimeLeft = c.timeLeft;
        gs.Clicks = 5;
        // No cell has the number 0, so a roll that was wrongly accepted would overwrite it.
        gs.LastMovedCell = 0;
        double before = platform.now();
        press(c.pressed);
        EXPECT_EQ(emptyCell(), c.empty) << c.pressed;
        EXPECT_EQ(gs.Clicks, 5);
        EXPECT_EQ(gs.LastMovedCell, 0);
        EXPECT_EQ(platform.now(), before) << "no pause";
        for (int n = 1; n <= 25; ++n) EXPECT_EQ(faces(n), (std::array<int, 6>{1, 2, 3, 4, 5, 6})) << n;
    }
}

TEST_F(RollTest, AnyButtonRolls) {
    arrange(13);
    // Each second press puts the die back where it was. Without a turned die in cell 25 that would
    // solve the board and start a new level.
    spoil();
    press(14, tk::kRightButton);
    press(13, tk::kMiddleButton);
    press(14, tk::kX1Button);
    press(13, tk::kX2Button);
    EXPECT_EQ(emptyCell(), 13);
    EXPECT_EQ(gs.Clicks, 4);
}

TEST_F(RollTest, ClickIsCountedWhenThePauseEnds) {
    arrange(13);
    gs.Clicks = 4;
    // Setting the count does not touch the label, so the label is given the same value to make its
    // change visible.
    form->lblPlayerClicks.setCaption(4);
    double start = platform.now();
    bool inPause = false;
    // Halfway through, the faces of cell 13 are already turned while both cells still look empty.
    // The pictures and the count follow when the pause ends.
    platform.at(start + 0.05, [&](tk::Form&) {
        inPause = true;
        EXPECT_EQ(form->lblPlayerClicks.caption(), "4");
        EXPECT_EQ(gs.Clicks, 4);
        EXPECT_TRUE(form->imgRollV(1).visible());
        EXPECT_EQ(form->Quorb(13).picture(), form->QuorbBlank.picture());
        EXPECT_EQ(form->Quorb(18).picture(), form->QuorbBlank.picture());
        EXPECT_EQ(faces(13), (std::array<int, 6>{4, 1, 3, 6, 5, 2}));
    });
    press(18);
    EXPECT_TRUE(inPause);
    EXPECT_NEAR(platform.now() - start, 0.1, 0.01);
    EXPECT_EQ(gs.Clicks, 5);
    EXPECT_EQ(form->lblPlayerClicks.caption(), "5");
}

TEST(RollPauseClock, PauseAcrossMidnightLastsATenthOfASecond) {
    Module1::resetGameState();
    // Starts 0.05 seconds before midnight, so a pause of 0.1 ends on the next day. Timing by
    // seconds since midnight must allow for the value falling back to near 0.
    tk::HeadlessPlatform platform(86399.95);
    Form1 form(platform);
    form.onLoad();
    double start = platform.now();
    form.RollPause();
    EXPECT_NEAR(platform.now() - start, 0.1, 0.01);
    EXPECT_EQ(Module1::state.Clicks, 1);
}

TEST_F(RollTest, PressInAPauseStartsNoRoll) {
    arrange(13);
    // A second roll here would leave 23 empty and make the count 2.
    platform.at(platform.now() + 0.05, [this](tk::Form&) { press(23); });  // next to 18, empty in the pause
    press(18);
    EXPECT_EQ(emptyCell(), 18);
    EXPECT_EQ(gs.Clicks, 1);
    expectAtRest();
}

TEST_F(RollTest, NewGameInAPauseLeavesTheRestOfTheRollOut) {
    // A roll out of cell 13, which the new game's first computer roll always fills: the rest of
    // the old roll would show there.
    arrange(8);
    gs.Clicks = 9;
    std::array<std::array<int, 6>, 26> newFaces{};
    std::array<tk::Picture, 26> newPictures;
    int newLastMoved = 0;
    // The new game runs to its end inside the callback, so the copies show its finished board.
    // When press(13) returns, the interrupted roll must have added nothing to it: no face,
    // picture, last moved cell or click.
    platform.at(platform.now() + 0.05, [&](tk::Form&) {
        click(form->cmdNewGame);
        for (int n = 1; n <= 25; ++n) {
            newFaces[n] = faces(n);
            newPictures[n] = form->Quorb(n).picture();
        }
        newLastMoved = gs.LastMovedCell;
    });
    press(13);
    EXPECT_EQ(gs.Level, 1);
    EXPECT_EQ(gs.Clicks, 0) << "the interrupted roll is not counted in the new game";
    EXPECT_EQ(gs.TimeLeft, 30);
    for (int n = 1; n <= 25; ++n) {
        EXPECT_EQ(faces(n), newFaces[n]) << "cell " << n;
        EXPECT_EQ(form->Quorb(n).picture(), newPictures[n]) << "cell " << n;
    }
    EXPECT_EQ(gs.LastMovedCell, newLastMoved);
    expectAtRest();
}

TEST_F(RollTest, RollWhosePauseSeesTheTimeRunOutStillFinishesTheLevel) {
    oneRollFromSolved();
    gs.Level = 1;
    gs.TimeLeft = 1;
    // The time is tested when the press arrives, not when the pause ends, so the roll still counts
    // and solves the level: 0 + 10 gives 10.
    platform.at(platform.now() + 0.05, [this](tk::Form&) { gs.TimeLeft = 0; });
    press(13);
    EXPECT_EQ(gs.Level, 2);
    EXPECT_EQ(gs.TimeLeft, 10);
    EXPECT_EQ(gs.TargetColor, 2);
    EXPECT_EQ(gs.Clicks, 1);
    // The solving click is counted before the next level records its starting count, so it belongs
    // to the level it solved.
    EXPECT_EQ(gs.ClicksAtLevelStart, 1);
    expectAtRest();
}

TEST_F(RollTest, ComputerRollsIgnoreTheClockAndArePauseless) {
    arrange(13);
    // A player's press would be refused at -1. The computer's roll goes ahead, takes no simulated
    // time and is not counted.
    gs.TimeLeft = -1;
    double before = platform.now();
    form->ComputerClick();
    EXPECT_NE(emptyCell(), 13);
    EXPECT_EQ(platform.now(), before);
    EXPECT_EQ(gs.Clicks, 0);
}

// Presses, new games and clock changes at random moments, pauses and level starts included.
TEST_F(RollTest, RandomPlayKeepsTheBoardWhole) {
    std::uint64_t seed = std::random_device{}();
    // Printed so that a failing run can be repeated by using this seed in place of the random one.
    std::printf("Random seed = %" PRIu64 "\n", seed);
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    int rolls = 0;
    int levelsSolved = 0;
    for (int step = 0; step < 5000; ++step) {
        const int clicks = gs.Clicks;
        const int level = gs.Level;
        // Up to 199 ms ahead, so the event may land in the pause of a press made in this step, in
        // the wait after it or in a later step.
        double at = platform.now() + pick(200) / 1000.0;
        switch (pick(10)) {
        case 0:
            platform.at(at, [this](tk::Form&) { click(form->cmdNewGame); });
            break;
        case 1:
            // Gives -2 to 37, so play also passes through a clock that has run out, where presses
            // are refused.
            platform.at(at, [this, t = pick(40) - 2](tk::Form&) { gs.TimeLeft = t; });
            break;
        case 2:
        case 3:
        case 4:
            platform.at(at, [this, cell = pick(25) + 1](tk::Form&) { press(cell); });
            break;
        default: {
            // Most presses go next to the empty cell, so that rolls happen.
            int e = emptyCell();
            // The sum may leave the board, which the test below catches, or cross a row end, as
            // from 5 to 6, which the game itself must refuse.
            int cell = e + std::array{-5, 5, -1, 1}[pick(4)];
            if (cell >= 1 && cell <= 25) press(cell);
        }
        }
        platform.runFor(*form, pick(150) / 1000.0);
        // A new game sets the count back to 0, so a negative difference is taken as no rolls; the
        // total can come out low.
        rolls += std::max(0, gs.Clicks - clicks);
        levelsSolved += gs.Level == level + 1;
        // Events left over from earlier steps may still be under way, so the board is judged only
        // when the platform is idle.
        if (platform.idle() && !HasFailure()) expectAtRest();
        if (HasFailure()) {
            ADD_FAILURE() << "at step " << step << ", seed " << seed;
            return;
        }
    }
    std::printf("%d rolls, %d levels solved\n", rolls, levelsSolved);
    // Guards against a run in which nearly all presses are refused and the board checks prove
    // little.
    EXPECT_GT(rolls, 1000) << "the run should be made mostly of rolls";
}

}  // namespace
