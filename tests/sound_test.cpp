// sound_test.cpp: the probe of "Roll.dat", the Sound switch, and the plays that rolls and levels make.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a folder of its own, as the game runs in the player's current folder.
class SoundTest : public GameTest {
protected:
    // Declared before the reference below because members initialise in order: dir must bind to
    // the path of a folder that already exists.
    ScratchFolder folder;
    const fs::path& dir = folder.path();

    void write(const std::string& bytes) { folder.writeSound(bytes); }
    // Built from the whole byte range, so zeros inside the data survive the comparison.
    std::string held() const { return {gs.SoundData.begin(), gs.SoundData.end()}; }
};

// Pads head with 'w' so that head, filling and tail come to exactly size bytes: sized("RIFF",
// 1221, "x") is RIFF, 1216 fillers and the x. A head that is too long is cut, and tail must not be
// longer than size or the unsigned subtraction wraps.
std::string sized(std::string head, std::size_t size, std::string tail = "") {
    head.resize(size - tail.size(), 'w');
    return head + tail;
}

TEST_F(SoundTest, ProbeTakesOnlyAnOrdinaryFileOf1226Bytes) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        bool directory;
        bool accepted;
        std::string data;
    };
    const std::string riff = sized("RIFF", 1226);
    // The explicit lengths 9 and 3 carry the zero bytes into the strings; a plain C string would
    // stop at the first one. The spaces here lie behind a tab or a newline, so trimming must not
    // reach them.
    const std::string kept = sized(std::string("\t\r\n\0 RIFF", 9), 1226, std::string(" \0\n", 3));
    // Size decides acceptance and content does not: 1226 spaces are accepted although nothing is
    // left after trimming. In the trimmed case 1226 bytes lose three spaces in front and two
    // behind, which leaves 1221.
    const Case cases[] = {
        {"no file", "", false, false, ""},
        {"a directory", "", true, false, ""},
        {"1225 bytes", sized("RIFF", 1225), false, false, ""},
        {"1227 bytes", sized("RIFF", 1227), false, false, ""},
        {"1226 bytes", riff, false, true, riff},
        {"spaces trimmed at both ends", sized("   RIFF", 1226, "x  "), false, true, sized("RIFF", 1221, "x")},
        {"tabs, CR, LF and zeros kept", kept, false, true, kept},
        {"only spaces", std::string(1226, ' '), false, true, ""},
    };
    for (const Case& c : cases) {
        // Game state is shared between the cases, so it is cleared along with the last case's file
        // or directory. The form is built anew as well, since an earlier load may have changed its
        // Sound box.
        Module1::resetGameState();
        fs::remove_all(dir / "Roll.dat");
        if (c.directory) fs::create_directory(dir / "Roll.dat");
        if (!c.bytes.empty()) write(c.bytes);
        form = std::make_unique<Form1>(platform);
        load();
        EXPECT_EQ(gs.SoundOn, c.accepted) << c.what;
        EXPECT_EQ(form->chkSound.enabled(), c.accepted) << c.what;
        // A refused file greys the box but leaves its check mark.
        EXPECT_EQ(form->chkSound.value(), 1) << c.what;
        EXPECT_EQ(held(), c.data) << c.what;
    }
}

TEST_F(SoundTest, UnreadableFileGivesEmptyDataWithTheSoundOn) {
    write(sized("RIFF", 1226));
    fs::permissions(dir / "Roll.dat", fs::perms::none);
    // Root reads whatever it likes, so the probe runs as nobody in a child process.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
            load();
            std::_Exit(gs.SoundOn && form->chkSound.enabled() && gs.SoundData.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// The probe measures "Roll.dat" by name and then reads it: whatever took its place in between is
// read only if it still has the size measured.
class ReadWholeFileTest : public SoundTest {
protected:
    // The size is passed in as the earlier measurement, so a test can alter the file between
    // measuring and reading.
    std::string readMeasured(std::uintmax_t size) {
        std::vector<std::uint8_t> bytes = form->ReadWholeFile("Roll.dat", size);
        return {bytes.begin(), bytes.end()};
    }
};

namespace {

TEST_F(ReadWholeFileTest, AFileChangedSinceItWasMeasuredGivesNothing) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string data;
    };
    const fs::path file = dir / "Roll.dat";
    // The unchanged file holds 1226 bytes with a space at each end, so trimming leaves 1224. Every
    // other change must give empty data, even growth or shrinkage by a single byte.
    const Case cases[] = {
        {"unchanged", [] {}, sized("RIFF", 1224)},
        {"grown to 400 MB", [&] { fs::resize_file(file, 400u << 20); }, ""},
        {"a byte longer", [&] { fs::resize_file(file, 1227); }, ""},
        {"a byte shorter", [&] { fs::resize_file(file, 1225); }, ""},
        {"gone", [&] { fs::remove(file); }, ""},
        {"a directory", [&] {
             fs::remove(file);
             fs::create_directory(file);
         }, ""},
        {"a FIFO", [&] {
             fs::remove(file);
             mkfifo(file.c_str(), 0600);
         }, ""},
    };
    // A read that waited for a writer to the FIFO would hold the test for good: the alarm ends it.
    alarm(10);
    for (const Case& c : cases) {
        // Removes whatever the previous case left, a directory included, so that write starts from
        // a free name.
        fs::remove_all(file);
        write(sized(" RIFF", 1226, " "));
        c.change();
        const std::string got = readMeasured(1226);
        // Compared as a plain truth value, so a failure prints the length and not the bytes
        // themselves.
        EXPECT_TRUE(got == c.data) << c.what << ": " << got.size() << " bytes";
    }
    // Cancels the pending alarm, which would otherwise end the process during a later test.
    alarm(0);
}

TEST_F(SoundTest, PlaysAtEveryPlayerRollAndLevelStartButNeverInAScramble) {
    write(sized("RIFF", 1226));
    load();
    ASSERT_TRUE(gs.SoundOn);
    EXPECT_EQ(platform.soundsPrepared, 1);
    EXPECT_EQ(platform.soundsPlayed, 1) << "the first level's sound, and none for its scramble";
    EXPECT_EQ(platform.lastSound.data(), gs.SoundData.data()) << "played from the bytes held, not a copy";
    // Set just before the call, so NewLevel begins level 21 with its 21 scrambling rolls; the
    // count may still rise by one.
    gs.Level = 20;
    form->NewLevel();
    EXPECT_EQ(platform.soundsPlayed, 2) << "21 computer rolls, one level sound";
    arrange(13);
    spoil();
    press(14);
    EXPECT_EQ(platform.soundsPlayed, 3);
    press(1);  // refused: no sound
    EXPECT_EQ(platform.soundsPlayed, 3);

    click(form->chkSound);
    EXPECT_FALSE(gs.SoundOn);
    // With the switch off, neither a roll nor a level start may add to the count.
    press(13);
    form->NewLevel();
    EXPECT_EQ(platform.soundsPlayed, 3);
    click(form->chkSound);
    EXPECT_TRUE(gs.SoundOn);
    // The level start above scrambled the board, so the position is laid out again before the roll
    // that must sound.
    arrange(13);
    spoil();
    press(14);
    EXPECT_EQ(platform.soundsPlayed, 4);
    click(form->cmdNewGame);
    EXPECT_TRUE(gs.SoundOn && form->chkSound.value() == 1) << "a new game leaves the switch alone";
}

TEST_F(SoundTest, SwitchFollowsTheBoxValue) {
    write(sized("RIFF", 1226));
    load();
    // A box reports only changing assignments, so each value differs from the one before it: from
    // 1 to 0, then 2, then 1. The third state, 2, counts as off.
    for (int value : {0, 2, 1}) {
        form->chkSound.setValue(value);
        EXPECT_EQ(gs.SoundOn, value == 1) << value;
    }
}

TEST_F(SoundTest, WithoutASoundTheGameIsSilent) {
    // No sound file is written first, so the probe finds nothing to prepare.
    load();
    arrange(13);
    spoil();
    press(14);
    click(form->chkSound);  // greyed: takes no clicks
    EXPECT_EQ(platform.soundsPlayed, 0);
    EXPECT_EQ(platform.soundsPrepared, 0);
    EXPECT_EQ(form->chkSound.value(), 1);
}

}  // namespace
