// sound_fuzz.cpp: arbitrary bytes through the roll sound's decode and play.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "toolkit/sdl/sdl_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(0) == 0;
    }();
    // One sound for the whole run, as in the game: the inputs come faster than its hold, so every
    // one is decoded and played on one open device.
    static tk::SdlSound sound;
    if (!started) return 0;
    sound.prepare({data, size});
    sound.play();
    return 0;
}
