// toolkit_test.cpp: the toolkit contracts the game relies on, on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/assets.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_platform.h"

namespace {

// The controls take the form in their constructors, so the form is declared before them and
// destroyed after them. All handlers write to one log, which lets a test check the order of events
// across controls.
struct ToolkitTest : ::testing::Test {
    tk::HeadlessPlatform platform;
    tk::Form form{platform, 8700, 6285};
    // The ampersand marks G as the access key, which the tests press with Alt.
    tk::Button button{form, 150, 150, 1500, 375, "&Go"};
    tk::Button other{form, 150, 750, 1500, 375, "Other"};
    tk::CheckBox box{form, 150, 1500, 1500, 255, "Box"};
    tk::Timer timer{form, 1000};
    std::vector<std::string> log;

    void SetUp() override {
        // The box comes between the two buttons, so disabling it shows whether Tab skips it.
        form.setTabOrder({&button, &box, &other});
        button.onClick = [this] { log.push_back("go"); };
        other.onClick = [this] { log.push_back("other"); };
        box.onClick = [this] { log.push_back("box " + std::to_string(box.value())); };
        timer.onTimer = [this] { log.push_back("tick " + std::to_string(platform.now())); };
        // Shown after the tab order is set, because the first control in that order takes the
        // focus at this point.
        form.show();
    }

    // A press at (x, y) and a release at (x2, y2), in pixels.
    void clickAt(int x, int y, int x2, int y2) {
        form.mouseDown(x, y, tk::kLeftButton, 0);
        form.mouseUp(x2, y2);
    }
    // Presses and releases two pixels in from the top left corner, inside the control.
    void click(const tk::Control& c) {
        tk::Rect r = c.pixelRect();
        clickAt(r.x + 2, r.y + 2, r.x + 2, r.y + 2);
    }
};

TEST_F(ToolkitTest, SamePictureMeansTheSameHandleNotTheSamePixels) {
    tk::Image a{form, 0, 0, 1050, 1050};
    tk::Image b{form, 0, 0, 1050, 1050};
    tk::Picture blank = tk::loadPicture(asset("blank.bmp"));
    a.setPicture(blank);
    // Passing on the handle makes the two images equal, while loading the same file again below
    // gives a second handle with the same pixels.
    b.setPicture(a.picture());
    EXPECT_EQ(a.picture(), b.picture());
    // 1050 design units at fifteen to a pixel make the 70 pixels of the bitmap.
    EXPECT_EQ(blank->width, 70);
    b.setPicture(tk::loadPicture(asset("blank.bmp")));
    EXPECT_NE(a.picture(), b.picture());
}

TEST_F(ToolkitTest, CheckBoxClickComesInsideAChangingAssignmentOnly) {
    box.setValue(1);
    ASSERT_EQ(log, (std::vector<std::string>{"box 1"}));
    // The value is already 1, so no Click follows and the log keeps its one entry.
    box.setValue(1);
    EXPECT_EQ(log.size(), 1u);
    box.setValue(2);
    click(box);  // the user's toggle from the third state checks the box
    EXPECT_EQ(log, (std::vector<std::string>{"box 1", "box 2", "box 1"}));
    box.setEnabled(false);
    click(box);
    EXPECT_EQ(box.value(), 1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ToolkitTest, ButtonClicksOnReleaseInsideAndNeverWhenDisabled) {
    tk::Rect r = button.pixelRect();
    // The release lands 20 pixels beyond the right edge, which cancels the press.
    clickAt(r.x + 2, r.y + 2, r.x + r.w + 20, r.y + 2);
    EXPECT_TRUE(log.empty()) << "released outside";
    form.mouseDown(r.x + 2, r.y + 2, tk::kRightButton, 0);
    form.mouseUp(r.x + 2, r.y + 2);
    EXPECT_TRUE(log.empty()) << "right button";
    click(button);
    EXPECT_EQ(log, (std::vector<std::string>{"go"}));
    button.setEnabled(false);
    click(button);
    // Alt+G is tried too, since a disabled button must ignore its access key as well as the mouse.
    form.keyDown({tk::Key::Letter, 'G', false, true});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ToolkitTest, ControlsWithoutMouseEventsLetThemThroughToTheOneBelow) {
    tk::Image cell{form, 3000, 0, 1500, 1500};
    // The right button arrives as 2, which is why the log below reads "down 2".
    cell.onMouseDown = [this](int button, int, float, float) { log.push_back("down " + std::to_string(button)); };
    cell.onMouseMove = [this](int, int, float, float) { log.push_back("move"); };
    // Drawn above the cell, none with an event of its own.
    tk::Image picture{form, 3000, 0, 1500, 1500};
    // Even a picture that covers the cell takes no mouse input while its image has no mouse
    // handler.
    picture.setPicture(tk::loadPicture(asset("blank.bmp")));
    tk::Shape shape{form, 3000, 0, 1500, 1500};
    tk::Line line{form, 3000, 750, 4500, 750, tk::rgb(255, 0, 0)};
    tk::Label label{form, 3000, 0, 1500, 1500};
    // In design units this is (3750, 750), a point inside every control here and exactly on the
    // line, so each of them is really in the way.
    const int x = 250, y = 50;
    form.mouseDown(x, y, tk::kRightButton, 0);
    form.mouseUp(x, y);
    form.mouseMove(x, y, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2", "move"}));

    log.clear();
    // It has a move handler and none for presses, yet the press must stop here and not fall
    // through to the cell.
    tk::Image above{form, 3000, 0, 1500, 1500};
    above.onMouseMove = [this](int, int, float, float) { log.push_back("above"); };
    form.mouseMove(x, y, 0, 0);
    form.mouseDown(x, y, tk::kLeftButton, 0);  // the topmost with an event takes both kinds
    EXPECT_EQ(log, (std::vector<std::string>{"above"}));
}

TEST_F(ToolkitTest, KeyboardFollowsTheTabOrderSkippingDisabledControls) {
    ASSERT_EQ(form.focused(), &button) << "the first control takes the focus when the form shows";
    box.setEnabled(false);
    form.keyDown({tk::Key::Tab});
    EXPECT_EQ(form.focused(), &other);
    // The third field is Shift, so the focus goes back past the disabled box to the button.
    form.keyDown({tk::Key::Tab, 0, true});
    EXPECT_EQ(form.focused(), &button);
    // Enter clicks on the press of the key, while Space clicks on its release, so these three
    // calls make two clicks.
    form.keyDown({tk::Key::Enter});
    form.keyDown({tk::Key::Space});
    form.keyUp({tk::Key::Space});
    form.keyDown({tk::Key::Letter, 'G', false, false});  // no Alt: no access key
    EXPECT_EQ(log, (std::vector<std::string>{"go", "go"}));
    form.keyDown({tk::Key::Letter, 'G', false, true});
    EXPECT_EQ(log.size(), 3u);
    box.setEnabled(true);
    ASSERT_TRUE(box.setFocus());
    // Space toggles the box to 1; had Enter toggled it too, the value would be back at 0.
    form.keyDown({tk::Key::Space});
    form.keyUp({tk::Key::Space});
    form.keyDown({tk::Key::Enter});  // Enter presses buttons, not boxes
    EXPECT_EQ(box.value(), 1);
    EXPECT_EQ(log.back(), "box 1");
}

TEST_F(ToolkitTest, APressBySpaceEndsWithoutAClickWhenTheFocusLeaves) {
    // The using declarations pass on the constructors and make the pressed state public, so the
    // test can look at it between key down and key up.
    struct Held : tk::Button {
        using Button::Button;
        using ButtonBase::pressed;
    } held{form, 150, 2250, 1500, 375, "&Held"};
    held.onClick = [this] { log.push_back("held"); };
    form.setTabOrder({&held, &other, &box});
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"Tab", [this] { form.keyDown({tk::Key::Tab}); }},
        {"Shift+Tab", [this] { form.keyDown({tk::Key::Tab, 0, true}); }},
        {"a press on another button", [this] { click(other); }},
        {"the program", [this] { box.setFocus(); }},
        {"Tab and back", [this] {
             form.keyDown({tk::Key::Tab});
             form.keyDown({tk::Key::Tab, 0, true});
         }},
    };
    for (const auto& [how, leave] : leaves) {
        // A way of leaving may log a click of its own, as the press on the other button does, so
        // each starts with an empty log.
        log.clear();
        ASSERT_TRUE(held.setFocus());
        form.keyDown({tk::Key::Space});
        ASSERT_TRUE(held.pressed());
        leave();
        EXPECT_FALSE(held.pressed()) << how;
        // The release goes to whatever has the focus by now. It must not finish a press begun
        // elsewhere, even when the focus has come back to the held button.
        form.keyUp({tk::Key::Space});
        EXPECT_FALSE(held.pressed()) << how;
        EXPECT_EQ(std::count(log.begin(), log.end(), "held"), 0) << how;
        EXPECT_EQ(box.value(), 0) << how << ": the release pressed what has the focus now";
    }
}

TEST_F(ToolkitTest, ProcessingEventsRunsEachHandlerToItsEndNested) {
    // The handler pumps events in its middle, so the second queued click runs between its two
    // entries and ends before the outer handler goes on.
    button.onClick = [this] {
        log.push_back("outer begins");
        form.doEvents();
        log.push_back("outer ends");
    };
    platform.next([this](tk::Form&) { click(button); });
    platform.next([this](tk::Form&) { click(other); });
    form.doEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "other", "outer ends"}));
}

TEST_F(ToolkitTest, TimerStartsAFullIntervalWhenEnabledAndCountsALateTickOnce) {
    // Moves the clock off a whole second, so a tick counted from zero instead of from the enabling
    // would show.
    platform.runFor(form, 0.5);
    timer.setEnabled(true);
    platform.runFor(form, 0.9);
    EXPECT_TRUE(log.empty());
    // Off and on again at 1.4 drops the 0.9 seconds already waited, so the first tick comes at
    // 2.4.
    timer.setEnabled(false);
    timer.setEnabled(true);
    platform.runFor(form, 1.0);
    ASSERT_EQ(log, (std::vector<std::string>{"tick 2.400000"}));
    // The loop is held up for three and a half intervals: one tick, then the old phase.
    platform.waitForInput(3.5);
    // The clock stands at 5.9 and the ticks due at 3.4, 4.4 and 5.4 have passed. They become one
    // tick at 5.9, and the next comes at 6.4, still counted from 2.4.
    platform.runFor(form, 1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 2.400000", "tick 5.900000", "tick 6.400000"}));
}

TEST_F(ToolkitTest, SixtyTicksTakeSixtySeconds) {
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setEnabled(true);
    platform.runFor(form, 60.0);
    // The last tick falls exactly at the end of the run, so rounding that builds up over the
    // intervals would lose it.
    EXPECT_EQ(ticks, 60);
}

TEST_F(ToolkitTest, EndingFromANestedHandlerEndsAtOnce) {
    button.onClick = [this] {
        form.doEvents();
        log.push_back("after the nested end");
    };
    other.onClick = [this] { form.endProgram(); };
    platform.next([this](tk::Form&) { click(button); });
    platform.next([this](tk::Form&) { click(other); });
    // The exception passes through the inner doEvents, the outer handler and the outer doEvents,
    // so the entry after the nested call is never written.
    EXPECT_THROW(form.doEvents(), tk::ProgramEnded);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolkitTest, InputMadeWhileAMessageBoxIsOpenIsDropped) {
    other.onClick = [this] { form.messageBox("prompt", "title"); };
    platform.next([this](tk::Form&) { click(other); });
    // Stands second in the queue, so it comes up while the first click's handler is still inside
    // the message box.
    platform.next([this](tk::Form&) { click(button); });  // made while the box is open
    form.doEvents();
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_TRUE(log.empty());
    click(button);
    EXPECT_EQ(log, (std::vector<std::string>{"go"}));
}

TEST_F(ToolkitTest, RepaintsOnlyWhenSomethingVisibleChanged) {
    // Lets the first painting finish, so the frame count below starts from a settled window.
    form.doEvents();
    int frames = platform.frames;
    // The form is 8700 units wide, so an image at 9000 lies wholly outside it and showing or
    // hiding it changes nothing on the screen.
    tk::Image outside{form, 9000, 0, 1050, 1050};
    outside.setVisible(false);
    outside.setVisible(true);
    box.setValue(box.value());
    form.doEvents();
    EXPECT_EQ(platform.frames, frames);
    box.setValue(1);
    form.doEvents();
    EXPECT_EQ(platform.frames, frames + 1);
}

}  // namespace
