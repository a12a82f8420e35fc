// sdl_sound.h: one WAVE image decoded from memory and played on SDL's audio device.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace tk {

// An open device wakes SDL's audio thread once a buffer, paused or not, and the audio subsystem
// keeps a hot-plug thread of its own: so the device is open only while the sound plays and for
// `hold` after it, then closed with the subsystem. A worker thread opens, queues and closes it,
// since opening a device on a sound server can take tens of milliseconds; at rest no thread is left.
class SdlSound {
public:
    explicit SdlSound(std::chrono::milliseconds hold = std::chrono::milliseconds(1500)) : hold_(hold) {}
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Decodes the image from exactly these bytes, once. False, and silence until the next
    // prepare, when it fails.
    bool prepare(std::span<const std::uint8_t> wave);
    bool prepared(std::span<const std::uint8_t> wave) const {
        return tried_ && source_.data() == wave.data() && source_.size() == wave.size();
    }
    // Starts the sound from its beginning, cutting off the one still playing; returns at once.
    // A device that fails to open keeps the sound silent until the next prepare.
    void play();

private:
    using Samples = std::vector<std::uint8_t>;

    // On the worker's thread.
    void run();
    void serve(std::unique_lock<std::mutex>& lock);
    bool open();
    void close();

    const std::chrono::milliseconds hold_;
    std::span<const std::uint8_t> source_;
    bool tried_ = false;
    SDL_Thread* worker_ = nullptr;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<const Samples> samples_;  // null after a failed decode
    bool pending_ = false;                    // a play the worker has not started yet
    bool running_ = false;                    // the worker is up and will see pending_
    bool failed_ = false;                     // no device opened
    bool stop_ = false;

    SDL_AudioDeviceID device_ = 0;  // the worker's alone
};

}  // namespace tk
