// roll_sound.cpp: the roll sound: "Roll.dat" from the current folder, played from memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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
    gs.SoundData = ReadWholeFile(kSoundFile, size);
    gs.SoundOn = true;
    chkSound.setEnabled(true);
    platform().prepareSound(gs.SoundData);
}

std::vector<std::uint8_t> Form1::ReadWholeFile(const std::string& path, std::uintmax_t size) {
    // Not blocking: a FIFO put in the file's place would otherwise hold the start-up for good.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    // Measured again on the file that is open: the one measured by name may have been replaced since,
    // by a file of any size.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) == size) {
        try {
            bytes.resize(size);
            std::size_t got = 0;
            while (got < size) {
                const ssize_t n = read(fd, bytes.data() + got, size - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            if (got != size) bytes.clear();
        } catch (...) {
            bytes.clear();
        }
    }
    close(fd);
    // Spaces at either end go; every other byte stays.
    auto first = bytes.begin();
    auto last = bytes.end();
    while (first != last && *first == 0x20) ++first;
    while (last != first && *(last - 1) == 0x20) --last;
    return {first, last};
}

void Form1::MakeRollSound() {
    if (gs.ComputerMoving) return;
    platform().playSound(gs.SoundData);
}

void Form1::chkSound_Click() { gs.SoundOn = chkSound.value() == 1; }
