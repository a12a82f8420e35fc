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

}  // namespace

SdlSound::~SdlSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlSound::openDevice() {
    if (device_ != 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // Small buffers, so that a new roll cuts the last one off within a few milliseconds.
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &format_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlSound::prepare(std::span<const std::uint8_t> wave) {
    source_ = wave;
    tried_ = true;
    samples_.clear();
    if (!isRiffWave(wave) || wave.size() > INT_MAX || !openDevice()) return false;
    std::vector<std::uint8_t> image(wave.begin(), wave.end());
    clampChunkSizes(image);
    // The stream ends where the bytes end, whatever sizes the RIFF header claims.
    SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (!stream) return false;
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &wav.data, &wav.length)) return false;
    // A few hundred samples at one hertz would be minutes of sound: no roll sound is that long.
    const double frame = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
    if (spec.freq <= 0 || frame <= 0 || wav.length / frame / spec.freq > kLongestSeconds) return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format_.format, format_.channels,
                          format_.freq) < 0) {
        return false;
    }
    if (cvt.len_mult <= 0 || wav.length > INT_MAX / static_cast<Uint32>(cvt.len_mult)) return false;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(work.data(), wav.data, wav.length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(wav.length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const auto converted = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    work.resize(converted);
    samples_ = std::move(work);
    return true;
}

void SdlSound::play() {
    if (device_ == 0 || samples_.empty()) return;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size()));
}

}  // namespace tk
