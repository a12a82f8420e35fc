// soak_test.cpp: a long random run of everything the window handles, at any moment, checked at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <utility>

#include "game_fixture.h"

namespace {

// Throws up to 100000 random clicks, mouse moves, presses, clock changes and level starts at the
// game window on the headless platform. Most are scheduled on the platform's simulated clock, now
// or a moment ahead, so one can fire while another handler is still running. After each step the
// clock moves on a little, and when the platform is idle the game state, the controls and the
// clipboard must agree. All choices come from one seeded generator, so a printed seed replays the
// run, which a limit in real time can cut short.
class SoakTest : public GameTest {
protected:
    ScratchFolder folder;

    void SetUp() override {
        // The file must exist before load() looks for it, and 1226 bytes is the size it accepts.
        std::string sound = "RIFF";
        sound.resize(1226, 'w');
        folder.writeSound(sound);
        GameTest::SetUp();
        load();
    }

    void moveOver(int cell) {
        tk::Rect r = form->Quorb(cell).pixelRect();
        form->mouseMove(r.x + 5, r.y + 5, 0, 0);
    }

    // What must hold whenever nothing is under way, beyond the board itself.
    void expectConsistent() const {
        expectAtRest();
        EXPECT_EQ(form->lblLevel.caption(), std::to_string(gs.Level));
        EXPECT_GE(gs.Level, 1);
        EXPECT_GE(gs.TimeLeft, -1);
        // The box greys itself once Practice starts, so enabled and unchecked go together; a value
        // of 2 would fail here while the box is enabled.
        EXPECT_EQ(form->chkPractice.enabled(), form->chkPractice.value() == 0) << "Practice is on or off, no other";
        if (form->cmdCopyVC.enabled()) {
            EXPECT_GE(gs.Level, 6);
            EXPECT_TRUE(form->chkPractice.enabled());
        }
        EXPECT_EQ(gs.SoundOn, form->chkSound.value() == 1);
        // Static, so the pattern is compiled once and not at every idle moment.
        static const std::regex code(R"(QV1\.18x\d+x\d+x2/3/2000x[0-9A-Z]{40})");
        // The clipboard is const inside this const method, and as_const gives the other address
        // the same pointer type, which the braced list needs.
        for (const std::string* text : {&std::as_const(gs.ValidationCode), &platform.clipboard}) {
            EXPECT_TRUE(text->empty() || std::regex_match(*text, code)) << *text;
        }
        EXPECT_FALSE(gs.ComputerMoving);
        // An enabled Practice box means that Practice is off. TimeLeft may rest at -1, but then
        // the timer must have stopped.
        EXPECT_EQ(form->timer1.enabled() && !form->chkPractice.enabled() && gs.TimeLeft < 0, false)
            << "the clock never runs past -1";
    }
};

TEST_F(SoakTest, HundredThousandEventsAtRandomMoments) {
    const char* given = std::getenv("QUANDREL_SOAK_SEED");
    const std::uint64_t seed = given ? std::strtoull(given, nullptr, 10) : std::random_device{}();
    std::printf("Random seed = %" PRIu64 " (QUANDREL_SOAK_SEED replays it)\n", seed);
    std::mt19937_64 rng(seed);
    // Gives 0 to n - 1. The remainder is taken unsigned, so a large draw cannot turn negative.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    int events = 0;
    int codes = 0;
    const int kEvents = 100000;
    while (events < kEvents && std::chrono::steady_clock::now() < deadline) {
        // Now, or inside whatever runs a moment later: a pause, a level start, a code's build.
        const double at = platform.now() + (pick(2) ? 0 : pick(120) / 1000.0);
        // The action is copied because it may run after this turn of the loop is over. Numbers it
        // needs are drawn in its capture, when it is scheduled, so the order of draws does not
        // depend on when it runs.
        auto later = [&](auto action) { platform.at(at, [action](tk::Form&) { action(); }); };
        switch (pick(40)) {
        case 0:
            later([this] { click(form->cmdNewGame); });
            break;
        case 1:
            later([this] { click(form->chkPractice); });
            break;
        case 2:
            later([this] { click(form->chkSound); });
            break;
        case 3:
        case 4:
            later([this] { click(form->cmdCopyVC); });
            break;
        case 5:
            // Levels on, as solving them would bring, to reach the validation code. A level
            // starts only from a finished roll or a new game, so this comes between events.
            gs.Level = std::max(gs.Level, 4 + pick(4));
            form->NewLevel();
            break;
        case 6:
            // Only ever raises the clock, to 39 at most, so that levels last long enough to be
            // disturbed.
            later([this, t = pick(40)] { gs.TimeLeft = std::max(gs.TimeLeft, t); });
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            later([this, cell = pick(25) + 1] { moveOver(cell); });
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            later([this, cell = pick(25) + 1] { press(cell); });
            break;
        default: {
            int e = emptyCell();
            // Tries a neighbour of the empty cell, so that many presses are real rolls. From cell
            // 25, +1 gives 26 and is dropped; from cell 5 it gives 6, in the next line of five,
            // and is pressed all the same.
            int cell = e + std::array{-5, 5, -1, 1}[pick(4)];
            if (cell >= 1 && cell <= 25) later([this, cell] { press(cell); });
        }
        }
        ++events;
        // Steps of 0 to 99 ms are shorter than the longest delay of 119 ms, so actions from
        // several turns can be pending together.
        platform.runFor(*form, pick(100) / 1000.0);
        if (platform.idle()) expectConsistent();
        // Stops at the first failure, since later ones may only follow from it.
        if (HasFailure()) {
            ADD_FAILURE() << "after event " << events << "; replay with QUANDREL_SOAK_SEED=" << seed;
            return;
        }
        codes = static_cast<int>(platform.messageBoxes.size());
    }
    std::printf("%d events, %d validation codes shown, %d sounds, level %d\n", events, codes, platform.soundsPlayed,
                gs.Level);
    EXPECT_EQ(events, kEvents) << "the run was cut at a minute";
    EXPECT_GT(codes, 100) << "the run should reach the validation code often";
}

}  // namespace
