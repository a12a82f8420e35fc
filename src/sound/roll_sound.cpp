// roll_sound.cpp: the roll sound: "Roll.dat" from the current folder, played from memory.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/form1.h"
#include "game/module1.h"

namespace {

GameState& gs = Module1::state;

constexpr char kSoundFile[] = "Roll.dat";
constexpr std::uintmax_t kSoundFileSize = 1226;

}  // namespace

void Form1::ProbeRollSound() {
    namespace fs = std::filesystem;
    std::error_code error;
    // A directory, a FIFO or a device of that name is no sound file.
    if (!fs::is_regular_file(fs::status(kSoundFile, error)) || error) return;
    const std::uintmax_t size = fs::file_size(kSoundFile, error);
    if (error || size != kSoundFileSize) return;
    gs.SoundData = ReadWholeFile(kSoundFile);
    gs.SoundOn = true;
    chkSound.setEnabled(true);
    platform().prepareSound(gs.SoundData);
}

std::vector<std::uint8_t> Form1::ReadWholeFile(const std::string& path) {
    try {
        std::error_code error;
        const std::uintmax_t n = std::filesystem::file_size(path, error);
        if (error) return {};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        std::vector<std::uint8_t> bytes(n);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
        if (static_cast<std::uintmax_t>(in.gcount()) != n) return {};
        // Spaces at either end go; every other byte stays.
        auto first = bytes.begin();
        auto last = bytes.end();
        while (first != last && *first == 0x20) ++first;
        while (last != first && *(last - 1) == 0x20) --last;
        return {first, last};
    } catch (...) {
        return {};
    }
}

void Form1::MakeRollSound() {
    if (gs.ComputerMoving) return;
    platform().playSound(gs.SoundData);
}

void Form1::chkSound_Click() { gs.SoundOn = chkSound.value() == 1; }
