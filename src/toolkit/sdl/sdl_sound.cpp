// sdl_sound.cpp: the roll sound on SDL's audio, decoded from a bounded memory stream.
#include "toolkit/sdl/sdl_sound.h"

#include <algorithm>
#include <climits>

namespace tk {

namespace {

// Frees what SDL_LoadWAV_RW allocated, on every path.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

void write32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr double kLongestSeconds = 10;

// Every image is decoded to this, once; SDL converts at open where a device wants another.
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 1;
constexpr int kRate = 44100;
constexpr int kBytesPerSecond = kRate * kChannels * 2;

// A RIFF file of form WAVE. SDL also takes a bare "WAVE" with no RIFF header, whose chunks start
// elsewhere than clampChunkSizes reads them.
bool isRiffWave(std::span<const std::uint8_t> b) {
    return b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
           std::equal(b.begin() + 8, b.begin() + 12, "WAVE");
}

// SDL allocates what a chunk claims before it reads what is there, so a header that claims
// gigabytes costs gigabytes. Every size is cut down to the bytes that follow it.
void clampChunkSizes(std::vector<std::uint8_t>& image) {
    if (image.size() < 12) return;
    write32(image, 4, std::min<std::uint32_t>(read32(image, 4), static_cast<std::uint32_t>(image.size() - 8)));
    std::size_t at = 12;
    while (at + 8 <= image.size()) {
        const std::size_t left = image.size() - at - 8;
        const std::uint32_t size = std::min<std::uint32_t>(read32(image, at + 4), static_cast<std::uint32_t>(left));
        write32(image, at + 4, size);
        at += 8 + size + (size & 1);
    }
}

// The image's samples in kFormat, or null when it is no sound we take.
std::shared_ptr<const std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> wave) {
    if (!isRiffWave(wave) || wave.size() > INT_MAX) return nullptr;
    std::vector<std::uint8_t> image(wave.begin(), wave.end());
    clampChunkSizes(image);
    // The stream ends where the bytes end, whatever sizes the RIFF header claims.
    SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (!stream) return nullptr;
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &wav.data, &wav.length)) return nullptr;
    // A few hundred samples at one hertz would be minutes of sound: no roll sound is that long.
    const double frame = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
    if (spec.freq <= 0 || frame <= 0 || wav.length / frame / spec.freq > kLongestSeconds) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kFormat, kChannels, kRate) < 0) return nullptr;
    if (cvt.len_mult <= 0 || wav.length > INT_MAX / static_cast<Uint32>(cvt.len_mult)) return nullptr;
    auto work = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(wav.length) *
                                                            static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(work->data(), wav.data, wav.length);
    cvt.buf = work->data();
    cvt.len = static_cast<int>(wav.length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    work->resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return work;
}

}  // namespace

SdlSound::~SdlSound() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_) SDL_WaitThread(worker_, nullptr);
}

bool SdlSound::prepare(std::span<const std::uint8_t> wave) {
    source_ = wave;
    tried_ = true;
    std::shared_ptr<const Samples> samples = decode(wave);
    std::lock_guard lock(mutex_);
    samples_ = std::move(samples);
    failed_ = false;
    return samples_ != nullptr;
}

void SdlSound::play() {
    std::unique_lock lock(mutex_);
    if (failed_ || !samples_ || samples_->empty()) return;
    pending_ = true;
    if (running_) {
        wake_.notify_one();
        return;
    }
    running_ = true;
    lock.unlock();
    // The last worker cleared running_ as its last step: what is left of it ends at once.
    if (worker_) SDL_WaitThread(worker_, nullptr);
    // SDL's own kind of thread, which frees what SDL keeps for each thread when it ends.
    worker_ = SDL_CreateThread(
        [](void* sound) {
            static_cast<SdlSound*>(sound)->run();
            return 0;
        },
        "quandrel sound", this);
    if (!worker_) {
        lock.lock();
        running_ = pending_ = false;
    }
}

void SdlSound::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        serve(lock);
        lock.unlock();
        close();
        lock.lock();
        // A play that came while the device was closing opens it again.
        if (stop_ || failed_ || !pending_) break;
    }
    pending_ = false;
    running_ = false;
}

// Plays what is asked until the sound and the hold after it are over; holds the lock between steps.
void SdlSound::serve(std::unique_lock<std::mutex>& lock) {
    while (!stop_) {
        if (pending_) {
            pending_ = false;
            const std::shared_ptr<const Samples> samples = samples_;
            // A prepare that failed since the play leaves nothing to play.
            if (!samples) continue;
            lock.unlock();
            const bool opened = open();
            if (opened) {
                SDL_ClearQueuedAudio(device_);
                SDL_QueueAudio(device_, samples->data(), static_cast<Uint32>(samples->size()));
                SDL_PauseAudioDevice(device_, 0);
            }
            lock.lock();
            if (!opened) {
                failed_ = true;
                return;
            }
            continue;
        }
        if (device_ == 0) return;
        const auto playing = std::chrono::duration<double>(SDL_GetQueuedAudioSize(device_) / double{kBytesPerSecond});
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(playing) + hold_;
        if (!wake_.wait_until(lock, until, [this] { return pending_ || stop_; }) &&
            SDL_GetQueuedAudioSize(device_) == 0) {
            return;
        }
    }
}

bool SdlSound::open() {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = kFormat;
    want.channels = kChannels;
    // Small buffers, so that a new roll cuts the last one off within a few milliseconds.
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device_ != 0;
}

void SdlSound::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tk
