// sdl_sound_test.cpp: the real play path, through SDL's disk audio driver into a file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/sdl/sdl_sound.h"

namespace {

// Plays sound images through the SDL sound class with SDL's disk audio driver, so that the bytes
// meant for a sound card land in a file that can be searched. The fixture names the driver and the
// file in the environment before audio starts, and a test then prepares an image, plays it, waits
// in real time and ends the sound before reading the file. The bytes to look for come from running
// the same image through SDL's own converter. The last test stands outside the fixture because it
// asks for a driver that does not exist.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A canonical 8-bit mono WAVE image of these samples, with the sizes its header claims.
std::vector<std::uint8_t> wave(const std::vector<std::uint8_t>& samples, std::uint32_t riffSize,
                               std::uint32_t dataSize) {
    std::vector<std::uint8_t> b;
    // Takes four characters and no terminator, so a chunk name of three letters needs its trailing
    // space, as in "fmt ".
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // Writes the low byte first whatever the host's byte order, as RIFF requires: 236 becomes EC
    // 00 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // An honest size here is 36 plus the sample count: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header. For 200 samples that makes 236.
    u32(riffSize);
    text("WAVE");
    text("fmt ");
    // The format chunk's length: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);
    u16(1);
    u32(11025);
    u32(11025);
    u16(1);
    u16(8);
    text("data");
    u32(dataSize);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Threads of this process; gtest runs on one.
int threads() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Waits up to `limit` for the process to be down to its one thread.
bool oneThreadWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (threads() > 1) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SdlSoundTest : public ::testing::Test {
protected:
    // The process id keeps two runs at the same time from writing to one file.
    std::string output = "/tmp/quandrel-disk-audio-" + std::to_string(getpid()) + ".raw";

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_EQ(SDL_Init(0), 0);
    }
    // Each sound starts and stops SDL's audio itself, so nothing is left to stop here.
    void TearDown() override { std::remove(output.c_str()); }
    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Where `part` stands in `all`, from `from` on, or npos.
std::size_t find(const std::vector<std::uint8_t>& all, const std::vector<std::uint8_t>& part, std::size_t from = 0) {
    // The clamp keeps the start within the vector when `from` lies past its end.
    auto it = std::search(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end(),
                          part.begin(), part.end());
    return it == all.end() ? std::string::npos : static_cast<std::size_t>(it - all.begin());
}

// The image's samples as the disk device takes them: 16-bit at 44100 Hz, converted by SDL.
std::vector<std::uint8_t> asDeviceTakesThem(const std::vector<std::uint8_t>& image) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close the memory stream, on failure too. An image that does not load gives an
    // empty result, which the caller's size check catches.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1, &spec, &data, &length)) {
        return {};
    }
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, 44100);
    // SDL converts in place, so the buffer must hold the largest intermediate form, len_mult times
    // the input, and not just the input.
    std::vector<std::uint8_t> out(length * static_cast<Uint32>(cvt.len_mult));
    SDL_memcpy(out.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = out.data();
    cvt.len = static_cast<int>(length);
    SDL_ConvertAudio(&cvt);
    // Only len_cvt bytes hold converted sound; the rest of the buffer is working room.
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return out;
}

TEST_F(SdlSoundTest, PlayWritesTheSamplesAndASecondPlayRestartsThem) {
    const std::vector<std::uint8_t> roll = readFile(QUANDREL_ROLL_DAT);
    ASSERT_EQ(roll.size(), 1226u);
    const std::vector<std::uint8_t> samples = asDeviceTakesThem(roll);
    ASSERT_GT(samples.size(), 4000u);
    // Past the first few samples, which the converter's filter may shape differently at a restart.
    const std::vector<std::uint8_t> opening(samples.begin() + 256, samples.begin() + 512);
    {
        tk::SdlSound sound;
        ASSERT_TRUE(sound.prepare(roll));
        sound.play();
        wait(20);
        sound.play();
        wait(400);
        // Over, but inside the hold: the device is still open, so the file is not begun anew.
        sound.play();
        wait(400);
    }
    const std::vector<std::uint8_t> written = readFile(output);
    const std::size_t first = find(written, opening);
    ASSERT_NE(first, std::string::npos) << "the sound's samples reach the device";
    const std::size_t second = find(written, opening, first + 1);
    ASSERT_NE(second, std::string::npos) << "the second play starts the sound again";
    EXPECT_LT(second - first, samples.size()) << "the second play cuts the first off";
    const auto from = static_cast<std::ptrdiff_t>(second - 256);
    const auto to = static_cast<std::ptrdiff_t>(std::min(written.size(), second - 256 + samples.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin() + from, written.begin() + to), samples) << "and plays it whole";
    EXPECT_NE(find(written, samples, second + 1), std::string::npos) << "a play inside the hold sounds whole";
}

TEST_F(SdlSoundTest, AfterTheHoldNothingIsLeftRunningAndTheNextPlayIsWhole) {
    const std::vector<std::uint8_t> roll = readFile(QUANDREL_ROLL_DAT);
    const std::vector<std::uint8_t> samples = asDeviceTakesThem(roll);
    ASSERT_GT(samples.size(), 4000u);
    tk::SdlSound sound(std::chrono::milliseconds(100));
    ASSERT_TRUE(sound.prepare(roll));
    ASSERT_EQ(threads(), 1);
    for (const char* when : {"the first play", "a play after a rest"}) {
        sound.play();
        ASSERT_TRUE(oneThreadWithin(std::chrono::seconds(3))) << "the device closes after the hold, " << when;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "and the audio subsystem is down, " << when;
        EXPECT_NE(find(readFile(output), samples), std::string::npos) << when << " sounds whole";
        // Each opening of the disk device begins its file anew; a play that opens nothing leaves none.
        std::remove(output.c_str());
    }
}

TEST_F(SdlSoundTest, BrokenImagesPlayNothingOrWhatTheyHold) {
    // A ramp, whose samples cannot be mistaken for anything else that reaches the device.
    std::vector<std::uint8_t> tone(200);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::uint8_t>(28 + i);
    const std::vector<std::uint8_t> held = asDeviceTakesThem(wave(tone, 236, 200));
    ASSERT_GT(held.size(), 1000u);
    std::vector<std::uint8_t> random(1226);
    std::uint32_t x = 12345;
    for (auto& b : random) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    std::vector<std::uint8_t> truncated = wave(tone, 236, 200);
    truncated.resize(30);
    std::vector<std::uint8_t> bare = wave(tone, 236, 0x7FFFFFF0);
    bare.erase(bare.begin(), bare.begin() + 8);  // "WAVE" first, as SDL also reads
    const struct {
        const char* what;
        std::vector<std::uint8_t> image;
        bool holdsTheTone;
    } cases[] = {
        {"a RIFF size far beyond the bytes", wave(tone, 0x7FFFFFF0, 200), true},
        {"a data chunk longer than the bytes held", wave(tone, 236, 100000), true},
        {"a truncated header", truncated, false},
        {"random bytes", random, false},
        {"a bare WAVE form with no RIFF header", bare, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(output.c_str());
        {
            tk::SdlSound sound;
            sound.prepare(c.image);
            sound.play();
            wait(100);
            sound.play();
            wait(100);
        }
        // No file is silence too. Each whole copy of the tone is blanked; what is left is silence.
        std::vector<std::uint8_t> written = readFile(output);
        int copies = 0;
        for (std::size_t at = find(written, held); at != std::string::npos; at = find(written, held, at)) {
            std::fill_n(written.begin() + static_cast<std::ptrdiff_t>(at), held.size(), std::uint8_t{0});
            at += held.size();
            ++copies;
        }
        EXPECT_EQ(copies, c.holdsTheTone ? 2 : 0) << "whole plays of the tone";
        EXPECT_EQ(std::count(written.begin(), written.end(), std::uint8_t{0}), std::ssize(written))
            << "the device took bytes that are neither silence nor the tone";
    }
}

TEST(SdlSoundDevice, NoAudioDeviceIsSilenceAtOnceAndLeavesNoThread) {
    const std::string noCard = "/tmp/quandrel-no-card-" + std::to_string(getpid()) + ".conf";
    std::ofstream(noCard).close();
    // A driver SDL does not have; ALSA, whose hot-plug thread starts with the subsystem, with no card.
    const struct {
        const char* driver;
        const char* alsaConfig;
    } cases[] = {{"no-such-driver", nullptr}, {"alsa", noCard.c_str()}};
    ASSERT_EQ(SDL_Init(0), 0);
    const std::vector<std::uint8_t> roll = readFile(QUANDREL_ROLL_DAT);
    for (const auto& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.alsaConfig) setenv("ALSA_CONFIG_PATH", c.alsaConfig, 1);
        {
            tk::SdlSound sound;
            EXPECT_TRUE(sound.prepare(roll)) << c.driver;
            auto start = std::chrono::steady_clock::now();
            sound.play();
            sound.play();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.driver;
            EXPECT_TRUE(oneThreadWithin(std::chrono::seconds(3))) << c.driver;
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << c.driver;
        }
        unsetenv("ALSA_CONFIG_PATH");
    }
    std::remove(noCard.c_str());
}

}  // namespace
