// validation_test.cpp: the validation code, its tail, and builds interrupted by other handlers.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game_fixture.h"
#include "toolkit/random.h"
#include "validation/code_tail.h"
#include "validation/settings.h"

namespace {

// Compared whole with the message shown, line breaks included, so any change to the game's wording
// must be made here as well.
const char kPrompt[] =
    "Your validation code has been copied to the clipboard.\r\n"
    "Paste it in an email it to scores@quandrel.example\r\n"
    "Include City, State, Country, and the nickname you want to use on the score page.";

// The cast keeps characters above 127 from reaching isdigit as negative numbers, for which its
// behaviour is undefined.
bool isTailCharacter(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z'); }

// The tens digit of R sets where its units digit goes: with the default constants, 42 gives 4 * 3
// + 10 = 22. Positions count from 1.
int secondPlant(int r) { return r / 10 * settings::kPlantFactor + settings::kPlantOffset; }

class ValidationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        load();
        // Level 6 begins after 57 rolls.
        gs.Level = 5;
        // NewLevel takes the counts as they stand when it is called, so they are set first; codes
        // then speak of 5 levels and 57 rolls.
        gs.Clicks = 57;
        form->NewLevel();
        ASSERT_TRUE(form->cmdCopyVC.enabled());
    }
    // The tail holds digits and capitals, so the last small x is the separator in front of it.
    std::string tailOf(const std::string& code) const { return code.substr(code.rfind('x') + 1); }
    // The R that a build started now draws.
    int expectedR() {
        // Repeats the seeding of a build from the clock, so it must be called before the press and
        // with no time passing in between.
        tk::Random random;
        random.reseed(platform.secondsSinceMidnight());
        return tail::drawR(random.next());
    }
};

TEST_F(ValidationTest, CodeCarriesTheLevelsDoneTheRollsAndTheDate) {
    gs.Clicks = 63;  // rolls of the current level are not counted
    const int r = expectedR();
    click(form->cmdCopyVC);
    const std::string code = platform.clipboard;
    ASSERT_EQ(code.substr(0, 21), "QV1.18x5x57x2/3/2000x");
    const std::string t = tailOf(code);
    ASSERT_EQ(t.size(), 40u);
    for (char c : t) EXPECT_TRUE(isTailCharacter(c)) << t;
    const std::string digits = std::to_string(r);
    // Plant positions count from 1 and the string from 0, hence the subtraction. R has two digits,
    // the first planted at the fixed place and the second at a place that depends on R.
    EXPECT_EQ(t[settings::kFirstPlant - 1], digits[0]);
    EXPECT_EQ(t[secondPlant(r) - 1], digits[1]);
    for (int i = 2; i <= 40; ++i) {
        // The digits are planted after neighbours have been made different, so a planted one may
        // equal the character on either side: for R 42 a known tail has 4 at both positions 6 and
        // 7. The pairs on both sides of each plant are therefore left out.
        bool planted = i == settings::kFirstPlant || i == secondPlant(r) || i - 1 == settings::kFirstPlant ||
                       i - 1 == secondPlant(r);
        if (!planted) {
            EXPECT_NE(t[i - 2], t[i - 1]) << "equal neighbours at " << i << " in " << t;
        }
    }
    EXPECT_EQ(gs.ValidationCode, code);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].first, kPrompt);
    EXPECT_EQ(platform.messageBoxes[0].second, "Validation Code");
}

TEST_F(ValidationTest, LaterPressesCopyTheSameCodeUntilTheNextLevel) {
    click(form->cmdCopyVC);
    const std::string first = platform.clipboard;
    // Moves the clock on, so a code built afresh would be seeded differently and could be told
    // from the stored one.
    platform.runFor(*form, 5.0);
    platform.date = "2/4/2000";  // past midnight: the stored code keeps its date
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.clipboard, first);
    EXPECT_EQ(platform.messageBoxes.size(), 2u);

    gs.Clicks = 70;
    // A new level drops the stored code, so the next press builds one with the new counts and the
    // new date.
    form->NewLevel();
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.clipboard.substr(0, 21), "QV1.18x6x70x2/4/2000x");
}

TEST_F(ValidationTest, DateEntersAsTheLocaleWritesIt) {
    platform.date = "03.02.2000";
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.clipboard.substr(0, 22), "QV1.18x5x57x03.02.2000");
}

TEST_F(ValidationTest, ClipboardFailureKeepsTheCodeAndShowsNothing) {
    platform.clipboardFails = true;
    click(form->cmdCopyVC);
    // The message says the code has been copied, so it must not appear when the copying failed.
    EXPECT_TRUE(platform.messageBoxes.empty());
    const std::string stored = gs.ValidationCode;
    ASSERT_FALSE(stored.empty());
    platform.clipboardFails = false;
    // Time passes before the retry, so an equal code shows that the stored one was used and not a
    // second build.
    platform.runFor(*form, 2.0);
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.clipboard, stored);
}

TEST_F(ValidationTest, PressInsideABuildRunsABuildOfItsOwn) {
    std::string nested;
    // The queued action runs when the outer build pumps events, so the inner press comes before
    // any code is stored and builds its own.
    platform.next([&](tk::Form&) {
        // A quarter of a second on, the nested build reseeds from another reading and draws another R.
        platform.waitForInput(0.25);
        click(form->cmdCopyVC);
        // Saved at once, because the outer build overwrites the clipboard when it finishes.
        nested = platform.clipboard;
    });
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.messageBoxes.size(), 2u);
    ASSERT_EQ(nested.substr(0, 21), "QV1.18x5x57x2/3/2000x");
    EXPECT_NE(platform.clipboard, nested) << "the outer build hands out its own code";
    EXPECT_EQ(gs.ValidationCode, platform.clipboard) << "and stores it in place of the nested one";
}

TEST_F(ValidationTest, NewGameInsideABuildLeavesNoCodeStored) {
    clickLater(form->cmdNewGame);
    click(form->cmdCopyVC);
    EXPECT_EQ(platform.clipboard.substr(0, 12), "QV1.18x5x57x") << "the finished code is still copied";
    EXPECT_EQ(platform.messageBoxes.size(), 1u);
    // The outer build finishes after the new game has begun, and storing its code then would leave
    // the new game with a code from the old one.
    EXPECT_TRUE(gs.ValidationCode.empty());
    EXPECT_FALSE(form->cmdCopyVC.enabled());
    EXPECT_EQ(gs.Level, 1);
}

TEST_F(ValidationTest, LevelSolvedInsideABuildLeavesNoCodeStored) {
    oneRollFromSolved();
    // Set after the board is arranged, so the roll that solves it leads to level 7.
    gs.Level = 6;
    pressLater(13);
    click(form->cmdCopyVC);
    EXPECT_EQ(gs.Level, 7);
    EXPECT_TRUE(gs.ValidationCode.empty());
    EXPECT_EQ(platform.clipboard.substr(0, 12), "QV1.18x5x57x");
    click(form->cmdCopyVC);
    // The roll made inside the build counts: 57 + 1 = 58 rolls for 6 levels done.
    EXPECT_EQ(platform.clipboard.substr(0, 12), "QV1.18x6x58x");
}

TEST_F(ValidationTest, QuitInsideABuildEndsAtOnce) {
    clickLater(form->cmdQuit);
    // The exception leaves the build before it reaches the clipboard or the message, so both are
    // still empty.
    EXPECT_THROW(click(form->cmdCopyVC), tk::ProgramEnded);
    EXPECT_TRUE(platform.messageBoxes.empty());
    EXPECT_TRUE(platform.clipboard.empty());
}

// A player who leaves the message open stops neither the clock nor the game: ticks run inside it,
// while a press on the board and the window's close box are dropped; the system's quit still ends it.
TEST_F(ValidationTest, ClockRunsOnWhileTheMessageIsOpenAndTheWindowTakesNothing) {
    const int empty = emptyCell();
    ASSERT_GT(empty, 0);
    // Picks the neighbour one row away on a board five cells wide: empty cell 13 gives 8, and
    // empty cell 3, with no row above it, also gives 8.
    const int die = empty > 5 ? empty - 5 : empty + 5;
    const int timeLeft = gs.TimeLeft;
    const int clicks = gs.Clicks;
    platform.messageBoxSeconds = 5;
    // Both actions fall within the five seconds the box stays open, so they come up while it is
    // showing.
    platform.at(platform.now() + 1.5, [&](tk::Form&) { press(die); });
    platform.at(platform.now() + 2.5, [](tk::Form& f) { f.closeRequested(); });
    click(form->cmdCopyVC);
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(gs.TimeLeft, timeLeft - 5);
    EXPECT_EQ(form->lblTime.caption(), std::to_string(timeLeft - 5));
    EXPECT_EQ(gs.Clicks, clicks);
    EXPECT_EQ(emptyCell(), empty);

    // The same press now rolls the die, which shows that it was a legal move and was dropped just
    // because of the box.
    press(die);
    EXPECT_EQ(gs.Clicks, clicks + 1);
    EXPECT_EQ(emptyCell(), die);

    // Comes one second into the second message, and the exception must pass out of the box and the
    // button's handler.
    platform.at(platform.now() + 1, [](tk::Form& f) { f.quitRequested(); });
    EXPECT_THROW(click(form->cmdCopyVC), tk::ProgramEnded);
}

// ---- The tail's steps

// With the score keeper's constants as shipped.
constexpr bool kDefaultConstants =
    settings::kDrawBase == 10 && settings::kDrawSpan == 90 && settings::kSwapStart == 1 && settings::kSwapEnd == 19 &&
    settings::kSwapStep == 2 && settings::kSwapSum == 41 && settings::kCodeDivisor == 3 &&
    settings::kQuotientDivisor == 7 && settings::kZeroFillExponent == 2 && settings::kBumpStep == 3 &&
    settings::kFirstPlant == 7 && settings::kPlantFactor == 3 && settings::kPlantOffset == 10;

// Tails worked out from the steps' description by checkers written apart from this code.
TEST(CodeTail, KnownTails) {
    if (!kDefaultConstants) GTEST_SKIP() << "the table holds for the default constants";
    const struct {
        const char* prefix;
        std::uint8_t r;
        const char* tail;
    } cases[] = {
        {"QV1.18x5x57x2/3/2000", 10, "F476NG13I7O007BXIL5F476NGZ5790VU89TJD03Y"},
        {"QV1.18x5x57x2/3/2000", 42, "B367844918095361217B32784847973834580904"},
        {"QV1.18x5x57x2/3/2000", 99, "2420399490Z94Z420FO242039019M4935Z2898IM"},
        {"QV1.18x199x100000x31.12.2099", 55, "PGSC2M5S0KEFQRQEQOXZLAWE5K69DKURBWSQSEA9"},
        {"AA", 37, "269OUA3W08G20Y47Y274W6K0Q69KO6O6036OIG84"},  // reaches the zero fill
        {"QV1.18x5x42x2/3/2000", 24, "CO480C2Y62X098943TC0O480C9CP092F43P2601I"},  // a mean of 6610.5, to even
    };
    for (const auto& c : cases) {
        // Follows the steps in order, with mix and deduplicate changing the work in place.
        // Planting comes last, so that removing equal neighbours cannot alter the digits of R.
        tail::Work work = tail::fromPrefix(tail::toAnsi(c.prefix));
        tail::mix(work, c.r);
        tail::deduplicate(work, [] {});
        EXPECT_EQ(tail::plant(work, c.r), c.tail) << c.prefix << " with R " << int{c.r};
    }
}

TEST(CodeTail, PrefixPositionsWrapToTheSecondCharacter) {
    tail::Work shortWork = tail::fromPrefix("ABC");
    EXPECT_EQ(shortWork[1], 'A');
    // Past the end the reading goes back to the second character and not the first, so A appears
    // once and B and C alternate.
    for (int i = 2; i <= 40; ++i) EXPECT_EQ(shortWork[i], i % 2 == 0 ? 'B' : 'C') << i;
    std::string longPrefix;
    // The letters run from a to t and start again, and the 45 characters are more than the 40
    // positions can take.
    for (int i = 0; i < 45; ++i) longPrefix += static_cast<char>('a' + i % 20);  // no "x"
    tail::Work longWork = tail::fromPrefix(longPrefix);
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(longWork[i], 'A' + (i - 1) % 20) << i;
}

TEST(CodeTail, SeparatorsAreReplacedAfreshAtEveryVisit) {
    // "zx": position 2 is visited at every index, each time with a code of its own.
    tail::Work w = tail::fromPrefix("zx");
    // Both letters count as capitals: (88 + 90) / 3 is 59 with the default divisor, so position 2
    // gets 61. From position 38 on the sum reaches the small letters, and 97 becomes 65.
    const int base = ('X' + 'Z') / settings::kCodeDivisor;
    for (int i = 2; i <= 40; ++i) {
        int k = base + i;
        EXPECT_EQ(w[i], k >= 'a' && k <= 'z' ? k - 32 : k) << i;
    }
    // A "/" looks at the character before it; other separators enter as they are.
    tail::Work date = tail::fromPrefix("Q2/3.");
    // The slash is 47 and the 2 before it 50, so with the default divisor the result is 97 / 3 + 3
    // = 35.
    EXPECT_EQ(date[3], ('/' + '2') / settings::kCodeDivisor + 3);
    EXPECT_EQ(date[5], '.');
}

TEST(CodeTail, AnsiCodesAndUpperCasing) {
    // The input is UTF-8: the accented e and the euro sign have one-byte codes in the Windows
    // Latin code page, while the Chinese character and the stray byte FF each become a question
    // mark.
    EXPECT_EQ(tail::toAnsi("2\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80\xFF"), "2\xE9\x80??");
    EXPECT_EQ(tail::ansiUpper('q'), 'Q');
    EXPECT_EQ(tail::ansiUpper(0xE9), 0xC9);
    EXPECT_EQ(tail::ansiUpper(0xF7), 0xF7);
    // The capital of FF is not 32 places lower as for E9 but at 9F, and the division sign F7 has
    // no capital and stays as it is.
    EXPECT_EQ(tail::ansiUpper(0xFF), 0x9F);
    EXPECT_EQ(tail::ansiUpper('/'), '/');
}

TEST(CodeTail, LargestInputsStayInRange) {
    tail::Work w;
    w.fill(255);
    // The largest R that can be drawn, 10 + 90 - 1 = 99 with the default constants, meets the
    // largest byte in every position.
    tail::mix(w, settings::kDrawBase + settings::kDrawSpan - 1);
    for (int i = 1; i <= 40; ++i) EXPECT_TRUE(isTailCharacter(static_cast<char>(w[i]))) << i << ": " << w[i];
}

TEST(CodeTail, DeduplicationEndsAfterOnePassOrTwo) {
    tail::Work distinct{};
    for (int i = 1; i <= 40; ++i) distinct[i] = '0' + i % 2;
    int pumps = 0;
    tail::deduplicate(distinct, [&] { ++pumps; });
    // Forty characters make 39 neighbouring pairs, with one call of the pump for each; a pass that
    // finds no equal pair is the last.
    EXPECT_EQ(pumps, 39);

    tail::Work same{};
    same.fill('7');
    pumps = 0;
    tail::deduplicate(same, [&] { ++pumps; });
    // Two passes of 39: equal neighbours in the first make a second one necessary.
    EXPECT_EQ(pumps, 78);
    for (int i = 2; i <= 40; ++i) EXPECT_NE(same[i - 1], same[i]) << i;
    EXPECT_EQ(same[1], '7') << "the first element is never bumped";
}

}  // namespace
