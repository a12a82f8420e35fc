// level_test.cpp: the level start, the computer's scramble and the completion test.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

#include "game_fixture.h"

namespace {

using LevelTest = GameTest;

TEST_F(LevelTest, FirstLevelOfAGame) {
    load();
    const int target = static_cast<int>(gs.TargetColor);
    EXPECT_EQ(gs.Level, 1);
    EXPECT_EQ(form->lblLevel.caption(), "1");
    EXPECT_EQ(gs.TimeLeft, 30);
    EXPECT_EQ(form->lblTime.caption(), "30");
    EXPECT_EQ(gs.ClicksAtLevelStart, 0);
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    EXPECT_TRUE(form->timer1.enabled());
    EXPECT_EQ(form->focused(), &form->cmdNewGame);
    // One computer roll: a die next to the centre has rolled into it, showing a side on top.
    EXPECT_TRUE(std::set<int>({8, 12, 14, 18}).count(emptyCell())) << emptyCell();
    EXPECT_NE(gs.Faces(13, 1), target);
    EXPECT_EQ(gs.LastMovedCell, 13);
    EXPECT_EQ(form->imgSideColor(2).picture(), form->imgBarH(target).picture());
    EXPECT_EQ(form->imgSideColor(4).picture(), form->imgBarH(target).picture());
    EXPECT_EQ(form->imgSideColor(3).picture(), form->imgBarV(target).picture());
    EXPECT_EQ(form->imgSideColor(5).picture(), form->imgBarV(target).picture());
    for (int k = 0; k <= 29; ++k) EXPECT_EQ(form->imgCountDown(k).picture(), form->imgColorToSolve(target).picture());
    expectAtRest();
}

TEST_F(LevelTest, EachColourFollowsTheLastWithItsTemplate) {
    struct Case {
        float before;
        int colour;
        std::array<int, 6> die;
    };
    const Case cases[] = {
        {6, 1, {1, 2, 3, 4, 5, 6}}, {1, 2, {2, 6, 3, 1, 5, 4}}, {2, 3, {3, 2, 6, 4, 1, 5}},
        {3, 4, {4, 1, 3, 6, 5, 2}}, {4, 5, {5, 2, 1, 4, 6, 3}}, {5, 6, {6, 4, 3, 2, 5, 1}},
    };
    // A cube has 6 choices of top times 4 turns, 24 positions. expectAtRest() judges each die
    // against this set, so a wrong set would make the checks below worthless.
    ASSERT_EQ(rotations().size(), 24u);
    load();
    for (const Case& c : cases) {
        // Each case sets the colour before the one expected, so the order of the cases does not
        // matter; 6 wraps round to 1. Row 0 of Faces holds the template die of the new colour.
        gs.TargetColor = c.before;
        form->NewLevel();
        EXPECT_EQ(gs.TargetColor, c.colour);
        EXPECT_EQ(faces(0), c.die) << "colour " << c.colour;
        expectAtRest();
    }
}

TEST_F(LevelTest, AddsTenSecondsToWhateverIsLeft) {
    load();
    // The ten seconds are added with no floor, cap or reset: -1 becomes 9 and 45 becomes 55.
    for (int before : {0, -1, 12, 45}) {
        gs.TimeLeft = before;
        form->NewLevel();
        EXPECT_EQ(gs.TimeLeft, before + 10);
        EXPECT_EQ(form->lblTime.caption(), std::to_string(before + 10));
    }
}

TEST_F(LevelTest, RecordsTheClicksOfTheGameAtItsBeginning) {
    load();
    gs.Clicks = 57;
    form->NewLevel();
    EXPECT_EQ(gs.ClicksAtLevelStart, 57);
    EXPECT_EQ(gs.Level, 2);
}

TEST_F(LevelTest, ValidationCodeOpensAtLevelSixWithoutPractice) {
    load();
    gs.Level = 4;
    form->NewLevel();
    EXPECT_FALSE(form->cmdCopyVC.enabled()) << "level 5";
    form->NewLevel();
    EXPECT_TRUE(form->cmdCopyVC.enabled()) << "level 6";
    form->NewLevel();
    EXPECT_TRUE(form->cmdCopyVC.enabled()) << "level 7";

    click(form->cmdNewGame);
    // Sets by hand the state that a click on Practice leaves, checked and disabled, after the new
    // game has cleared it.
    form->chkPractice.setValue(1);
    form->chkPractice.setEnabled(false);
    gs.Level = 5;
    form->NewLevel();
    EXPECT_FALSE(form->cmdCopyVC.enabled()) << "level 6 with Practice";
}

TEST_F(LevelTest, StepElevenShowsASolvedBoardWithTheClockHeld) {
    load();
    bool checked = false;
    // The callback runs when NewLevel processes events, part of the way through. By then the level
    // is raised, the old code cleared and the board solved, but the scramble has not begun and the
    // timer is off.
    platform.next([&](tk::Form&) {
        checked = true;
        EXPECT_FALSE(form->timer1.enabled());
        EXPECT_EQ(gs.Level, 2);
        EXPECT_EQ(emptyCell(), 13);
        // The empty cell 13 is included: it carries the target colour as its top, so that a test
        // over all 25 cells can succeed.
        for (int n = 1; n <= 25; ++n) EXPECT_EQ(gs.Faces(n, 1), gs.TargetColor);
        EXPECT_TRUE(gs.ValidationCode.empty());
    });
    gs.ValidationCode = "old";
    form->NewLevel();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form->timer1.enabled());
}

TEST_F(LevelTest, NewGameHandledInStepElevenGivesFortySeconds) {
    load();
    click(form->cmdNewGame);  // level 1 of a game begun ...
    // Queued to run inside the level start of the next click. The inner new game completes and
    // leaves 30 seconds; the outer level start then resumes and adds its own ten, which gives 40.
    clickLater(form->cmdNewGame);
    click(form->cmdNewGame);  // ... and another inside its level start
    EXPECT_EQ(gs.Level, 1);
    EXPECT_EQ(gs.TimeLeft, 40);
    EXPECT_EQ(form->lblTime.caption(), "40");
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    EXPECT_TRUE(form->timer1.enabled());
    expectAtRest();
}

TEST_F(LevelTest, PressHandledInStepElevenIsAnOrdinaryRoll) {
    load();
    gs.Clicks = 3;
    // Cell 13 is empty at that moment, so 14 can roll. The click count was recorded before events
    // are processed, hence 3 at the level start and 4 afterwards.
    pressLater(14);
    form->NewLevel();
    EXPECT_EQ(gs.Clicks, 4);
    EXPECT_EQ(gs.ClicksAtLevelStart, 3);
    EXPECT_EQ(form->lblPlayerClicks.caption(), "4");
    expectAtRest();
}

TEST_F(LevelTest, PressInStepElevenIsRefusedOnceTheTimeIsOut) {
    load();
    gs.TimeLeft = 0;
    // The press is refused because the time is still 0 when it is handled; the ten seconds are
    // added only after that.
    pressLater(14);
    form->NewLevel();
    EXPECT_EQ(gs.Clicks, 0);
    EXPECT_EQ(gs.TimeLeft, 10);
    expectAtRest();
}

TEST_F(LevelTest, ScrambleMakesLevelRollsNoneUndoingTheOneBefore) {
    load();
    for (int level = 1; level <= 12; ++level) {
        gs.Level = level - 1;
        form->NewLevel();
        // Counted from 0, so that division by 5 gives the row and the remainder the column, with
        // the centre at 2, 2. Empty cell 18 gives 17, row 3 and column 2, a distance of 1.
        int e = emptyCell() - 1;
        int distance = std::abs(e / 5 - 2) + std::abs(e % 5 - 2);
        EXPECT_LE(distance, level);
        // A step changes the distance by exactly one, so after 7 rolls it must be odd. A roll too
        // many or too few would break this.
        EXPECT_EQ(distance % 2, level % 2) << "each roll moves the empty cell one step";
        EXPECT_EQ(gs.Clicks, 0);
        EXPECT_EQ(form->lblPlayerClicks.caption(), "");
        expectAtRest();
    }
    for (int i = 0; i < 2000; ++i) {
        int empty = emptyCell();
        // LastMovedCell is where the die that moved last now lies. Rolling it again would undo the
        // previous roll and leave that cell empty, which is what the loop rules out.
        int last = gs.LastMovedCell;
        form->ComputerClick();
        ASSERT_NE(emptyCell(), last) << "the die that moved last rolled straight back";
        ASSERT_EQ(gs.LastMovedCell, empty);
        ASSERT_FALSE(gs.ComputerMoving);
    }
    expectAtRest();
}

TEST_F(LevelTest, ScrambleOfLevelLMakesLRolls) {
    load();
    // Distance and parity cannot tell one roll from three, so the number of rolls is measured here
    // directly.
    for (int level : {1, 2, 7, 30}) {
        gs.Level = level - 1;
        // Every roll reads the clock once as its pause begins, the computer's too; nothing else
        // in a level start reads it.
        const int before = platform.clockReadings;
        form->NewLevel();
        EXPECT_EQ(platform.clockReadings - before, level) << "rolls at level " << level;
    }
}

TEST_F(LevelTest, FirstRollOfALevelRefusesTheCellThatMovedLast) {
    load();
    std::set<int> rolledFirst;
    for (int seed = 0; seed < 200; ++seed) {
        form->random().reseed(static_cast<float>(seed));
        gs.Level = 0;
        // The level start keeps this value, so its first roll must pass over 14. At level 1 there
        // is one roll, and the empty cell afterwards tells which die made it.
        gs.LastMovedCell = 14;
        form->NewLevel();
        rolledFirst.insert(emptyCell());
    }
    // Equality checks both sides: 14 never rolls first, and each of the other three neighbours
    // does for some seed.
    EXPECT_EQ(rolledFirst, (std::set<int>{8, 12, 18}));
}

TEST_F(LevelTest, CompletionTestComparesAllCellsAndIsSkippedForTheComputer) {
    load();
    arrange(13);
    gs.Level = 3;
    // Only the last cell differs, so a test that stopped short of 25 would take the board for
    // solved.
    gs.Faces(25, 1) = 2;
    form->CheckForLevelDone();
    EXPECT_FALSE(gs.LevelDone);
    EXPECT_EQ(gs.Level, 3);
    gs.Faces(25, 1) = 1;
    gs.ComputerMoving = true;
    form->CheckForLevelDone();
    EXPECT_FALSE(gs.LevelDone) << "left as it was";
    gs.ComputerMoving = false;
    // With the flag off and all tops equal, the same call goes on to start the next level, taking
    // 3 to 4.
    form->CheckForLevelDone();
    EXPECT_EQ(gs.Level, 4);
}

}  // namespace
