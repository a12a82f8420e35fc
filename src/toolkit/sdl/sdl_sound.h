// sdl_sound.h: one WAVE image decoded from memory and played on SDL's audio device.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tk {

class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the audio device on the first call, then decodes the image from exactly these bytes
    // for it. False, and silence until the next prepare, when either fails.
    bool prepare(std::span<const std::uint8_t> wave);
    bool prepared(std::span<const std::uint8_t> wave) const {
        return tried_ && source_.data() == wave.data() && source_.size() == wave.size();
    }
    // Starts the sound from its beginning, cutting off the one still playing; returns at once.
    void play();

private:
    bool openDevice();

    std::span<const std::uint8_t> source_;
    bool tried_ = false;
    std::vector<std::uint8_t> samples_;  // in the device's own format
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
};

}  // namespace tk
