// startup_test.cpp: start-up, the new game and quitting.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using StartupTest = GameTest;

// The checks run before load(), so they see the form as its constructor leaves it.
TEST_F(StartupTest, WindowOpensWithItsDesignBeforeStartUp) {
    // The client area is in pixels, while the positions below are in design units, fifteen to a
    // pixel: 4755 units is pixel 317.
    EXPECT_EQ(form->clientRect(), (tk::Rect{0, 0, 580, 419}));
    EXPECT_EQ(form->Quorb(1).top(), 420);
    EXPECT_EQ(form->Quorb(2).top(), 435);
    EXPECT_EQ(form->Quorb(25).left(), 4755);
    EXPECT_EQ(form->imgCountDown(14).top(), 450);
    EXPECT_EQ(form->imgCountDown(15).left(), 6330);
    EXPECT_TRUE(form->chkSound.value() == 1 && !form->chkSound.enabled());
    EXPECT_TRUE(form->chkPractice.value() == 0 && form->chkPractice.enabled());
    EXPECT_EQ(form->lineColor(2).borderColor(), 0x0000C0C0u);
    EXPECT_EQ(form->lineColor(6).borderColor(), 0x000000C0u);
    // Cell 13 alone starts with a picture, and the next check shows that its handle is not the
    // blank one's.
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(form->Quorb(n).picture() != nullptr, n == 13) << n;
    EXPECT_NE(form->Quorb(13).picture(), form->QuorbBlank.picture());
    EXPECT_EQ(gs.LastMovedCell, 0);
    EXPECT_FALSE(gs.SoundOn);
}

TEST_F(StartupTest, SetsTheCaptionShowsTheWindowAndBeginsAGame) {
    load();
    EXPECT_EQ(gs.VersionText, "1.18");
    EXPECT_EQ(platform.caption, "Quandrel 1.18");
    EXPECT_TRUE(platform.windowShown);
    EXPECT_EQ(form->focused(), &form->cmdNewGame);
    EXPECT_EQ(gs.Level, 1);
    EXPECT_EQ(gs.TimeLeft, 30);
    EXPECT_EQ(form->lblTime.caption(), "30");
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    // This test writes no sound file, so the switch stays off and its box greyed.
    EXPECT_FALSE(gs.SoundOn);
    EXPECT_FALSE(form->chkSound.enabled());
}

// Started at readings of the clock across a day, the first level comes up in each colour about
// a sixth of the time.
TEST(StartupColour, EachColourComesUpAboutASixthOfTheTime) {
    constexpr int kStarts = 3000;
    int seen[7] = {};
    // The readings lie 86400 / 3000 = 28.8 seconds apart and cover one day evenly. State is reset
    // at each turn because it outlives the form.
    for (int i = 0; i < kStarts; ++i) {
        Module1::resetGameState();
        tk::HeadlessPlatform platform(i * (86400.0 / kStarts));
        Form1 form(platform);
        form.onLoad();
        const int colour = static_cast<int>(Module1::state.TargetColor);
        // Checked before the count below, since a colour outside 1 to 6 would miss its slot or
        // leave the array.
        ASSERT_TRUE(colour >= 1 && colour <= 6) << colour;
        ++seen[colour];
    }
    // A sixth is 500; the spread of a fair draw is about 20.
    for (int c = 1; c <= 6; ++c) EXPECT_NEAR(seen[c], kStarts / 6, 100) << "colour " << c;
}

TEST_F(StartupTest, NewGameResetsTheGameAndEndsPractice) {
    load();
    // Leaves the traces of a game in progress: rolls made, time run out, a roll picture showing
    // and the countdown pictures hidden.
    gs.Clicks = 7;
    form->lblPlayerClicks.setCaption(7);
    gs.TimeLeft = -1;
    form->imgRollV(3).setVisible(true);
    for (int k = 0; k < 30; ++k) form->imgCountDown(k).setVisible(false);
    int practiceClicks = 0;
    // Takes the place of any handler already on the box, so this test sees the Click and not what
    // a handler would do with it.
    form->chkPractice.onClick = [&] { ++practiceClicks; };
    form->chkPractice.setValue(1);
    form->chkPractice.setEnabled(false);
    form->cmdCopyVC.setEnabled(true);
    // Checking the box above raised a Click of its own, which must not count.
    practiceClicks = 0;
    // Kept because a new game steps on from the colour in use.
    float colour = gs.TargetColor;

    click(form->cmdNewGame);

    EXPECT_EQ(practiceClicks, 1) << "unchecking a checked box raises its Click";
    EXPECT_TRUE(form->chkPractice.value() == 0 && form->chkPractice.enabled());
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    EXPECT_EQ(gs.Level, 1);
    EXPECT_EQ(gs.TimeLeft, 30);
    EXPECT_EQ(gs.Clicks, 0);
    EXPECT_EQ(form->lblPlayerClicks.caption(), "7") << "the old count shows until the first roll";
    // Colours go round from 1 to 6: 3 is followed by 4, and 6 % 6 + 1 brings 6 back to 1.
    EXPECT_EQ(gs.TargetColor, static_cast<int>(colour) % 6 + 1);
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(form->imgRollV(k).visible() || form->imgRollH(k).visible());
    for (int k = 0; k < 30; ++k) EXPECT_TRUE(form->imgCountDown(k).visible()) << k;

    // Practice is now off, so the second new game assigns no change and must raise nothing.
    practiceClicks = 0;
    click(form->cmdNewGame);
    EXPECT_EQ(practiceClicks, 0) << "no Click when Practice was off";
}

TEST_F(StartupTest, QuitAndTheCloseBoxEndTheProgram) {
    load();
    // Ending is an exception that leaves the handler at once, so one form can be ended three times
    // here: by the button, by Alt+Q and by the close box.
    EXPECT_THROW(click(form->cmdQuit), tk::ProgramEnded);
    EXPECT_THROW(form->keyDown({tk::Key::Letter, 'Q', false, true}), tk::ProgramEnded);
    EXPECT_THROW(form->closeRequested(), tk::ProgramEnded);
}

}  // namespace
