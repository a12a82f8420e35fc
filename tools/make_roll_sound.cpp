// make_roll_sound: synthesises Quandrel's die-on-wood "clack" and saves it as an 8-bit mono WAVE file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 11025;
constexpr int kSamples = 1182;  // the game expects exactly this many sample bytes
constexpr int kHeaderBytes = 44;

// All audio maths is done in integers so the output is bit-identical everywhere.
// Signals are Q20 (1.0 == 1 << 20), filter coefficients Q30.
constexpr int kSigShift = 20;
constexpr int kCoefShift = 30;
constexpr double kPi = 3.14159265358979323846;

// Own exp/cos (plain + - * / only) so no libm differences can leak in; results
// are rounded to Q30 integers straight away, which swallows any last-bit noise.
double my_exp(double x) {
    int halvings = 0;
    while (x > 0.5 || x < -0.5) {
        x /= 2.0;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 20; ++k) {
        term *= x / k;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) sum *= sum;
    return sum;
}

double my_cos(double x) {  // x in [0, pi]
    const double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= -x2 / ((2.0 * k - 1.0) * (2.0 * k));
        sum += term;
    }
    return sum;
}

std::int64_t to_q30(double v) {
    const double scaled = v * static_cast<double>(std::int64_t{1} << kCoefShift);
    return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// Rounded arithmetic shift (C++20 makes >> on negatives arithmetic).
std::int64_t shr_round(std::int64_t v, int s) { return (v + (std::int64_t{1} << (s - 1))) >> s; }

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [-2^bits, 2^bits).
    std::int64_t signed_bits(int bits) {
        return static_cast<std::int64_t>(next() >> (63 - bits)) - (std::int64_t{1} << bits);
    }
};

// Two-pole resonator fed with (x[n] - x[n-2]) / 2: a true band-pass (no DC, so
// no offset) whose impulse response is a damped sine of roughly unit height.
class Resonator {
public:
    Resonator(double freq_hz, double tau_s) {
        const double r = my_exp(-1.0 / (tau_s * kRate));
        const double w = 2.0 * kPi * freq_hz / kRate;
        a1_ = to_q30(2.0 * r * my_cos(w));
        a2_ = to_q30(r * r);
    }
    std::int64_t step(std::int64_t x) {
        const std::int64_t in = shr_round(x - x2_, 1);
        x2_ = x1_;
        x1_ = x;
        const std::int64_t y = in + shr_round(a1_ * y1_ - a2_ * y2_, kCoefShift);
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    std::int64_t a1_ = 0, a2_ = 0;
    std::int64_t x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Mode {
    double freq_hz;
    double tau_s;
    int gain_pct;
};

// Wood is lossy: the body mode rings longest, the upper ones die off fast.
// The two top modes are flipped so the first swing is not one tall spike,
// which lets the whole knock be normalised louder.
constexpr std::array<Mode, 4> kModes{{
    {600.0, 0.011, 75},
    {1380.0, 0.0075, 80},
    {2520.0, 0.0045, -65},
    {3610.0, 0.0025, -35},
}};

struct Contact {
    int at;         // sample index of the hit
    int level_pct;  // how hard it lands
    int bright_pct; // how much of the upper modes / noise it excites
};

// The main knock, then the die settling onto its face a little later.
constexpr std::array<Contact, 2> kContacts{{
    {2, 100, 100},
    {360, 30, 70},
}};

std::vector<std::int64_t> synthesise() {
    const std::int64_t one = std::int64_t{1} << kSigShift;

    // Excitation: a 3-sample soft pulse per contact. A single-sample impulse
    // sounds like a digital tick; this rounds the edge just enough.
    std::vector<std::int64_t> pulse(kSamples, 0);
    std::vector<std::int64_t> bright(kSamples, 0);
    constexpr std::array<int, 3> kPulseShape{50, 100, 50};
    for (const Contact& c : kContacts) {
        for (int k = 0; k < 3; ++k) {
            const int n = c.at + k;
            if (n >= kSamples) break;
            pulse[n] += one * c.level_pct * kPulseShape[k] / 10000;
            bright[n] += one * c.level_pct * c.bright_pct / 100 * kPulseShape[k] / 10000;
        }
    }

    // Noise envelope for the woody scrape: ~0.3 ms rise, ~2.5 ms fall per contact.
    std::vector<std::int64_t> noise_env(kSamples, 0);
    const std::int64_t fall = to_q30(my_exp(-1.0 / (0.0025 * kRate)));
    for (const Contact& c : kContacts) {
        std::int64_t level = one * c.level_pct * c.bright_pct / 10000;
        for (int n = c.at; n < kSamples && level > 0; ++n) {
            const int since = n - c.at;
            const std::int64_t e = since < 3 ? level * (since + 1) / 4 : level;
            noise_env[n] += e;
            if (since >= 3) level = shr_round(level * fall, kCoefShift);
        }
    }

    std::vector<std::int64_t> out(kSamples, 0);
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        Resonator res(kModes[m].freq_hz, kModes[m].tau_s);
        const std::vector<std::int64_t>& drive = m < 2 ? pulse : bright;
        for (int n = 0; n < kSamples; ++n) out[n] += res.step(drive[n]) * kModes[m].gain_pct / 100;
    }

    // Band-passed noise around 2.1 kHz: the "grain" that makes it wood, not glass.
    SplitMix64 rng{0x51AD'CE11'D1CE'0001ULL};
    Resonator band_lo(1800.0, 0.00045);
    Resonator band_hi(2700.0, 0.00045);
    for (int n = 0; n < kSamples; ++n) {
        const std::int64_t white = rng.signed_bits(kSigShift);
        const std::int64_t x = shr_round(white * noise_env[n], kSigShift);
        out[n] += (band_lo.step(x) + band_hi.step(x)) * 80 / 100;
    }
    return out;
}

std::vector<std::uint8_t> quantise(const std::vector<std::int64_t>& sig) {
    std::int64_t peak = 1;
    for (std::int64_t v : sig) peak = std::max(peak, v < 0 ? -v : v);

    // Peak at 118 of 127 steps: loud, with headroom for the dither.
    constexpr int kGainShift = 16;
    const std::int64_t gain = (std::int64_t{118} << (kGainShift + kSigShift)) / peak;

    // Smoothstep fade over the last ~18 ms so the file ends exactly on silence.
    constexpr int kFadeLen = 200;
    SplitMix64 rng{0xD17E'0F0A'C1AC'0002ULL};
    std::vector<std::uint8_t> bytes(sig.size());
    std::int64_t follow = 0;  // level follower in 1/65536 LSB
    const std::int64_t lsb = std::int64_t{1} << kGainShift;
    for (std::size_t n = 0; n < sig.size(); ++n) {
        std::int64_t v = shr_round(sig[n] * gain, kSigShift);  // Q16 LSBs
        const std::int64_t left = static_cast<std::int64_t>(sig.size() - 1 - n);
        if (left < kFadeLen) {
            const std::int64_t t = (left << 16) / kFadeLen;                       // Q16
            const std::int64_t g = shr_round(t * t, 16) * (3 * 65536 - 2 * t) >> 16;  // Q16
            v = shr_round(v * g, 16);
        }
        // Triangular dither only while there is signal to hide the steps under,
        // so the tail is true silence instead of 1-LSB hiss.
        const std::int64_t mag = v < 0 ? -v : v;
        follow = std::max(mag, follow - follow / 24);
        const std::int64_t amount = std::min<std::int64_t>(lsb, follow / 4);
        const std::int64_t tri = rng.signed_bits(15) + rng.signed_bits(15);  // +-1 LSB in Q16
        v += shr_round(tri * amount, kGainShift);

        std::int64_t q = shr_round(v, kGainShift);
        if (left == 0) q = 0;
        q = std::max<std::int64_t>(-128, std::min<std::int64_t>(127, q));
        bytes[n] = static_cast<std::uint8_t>(q + 128);
    }
    return bytes;
}

void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> make_wave(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> b;
    b.reserve(kHeaderBytes + samples.size());
    const auto data_size = static_cast<std::uint32_t>(samples.size());
    put_tag(b, "RIFF");
    put_u32(b, data_size + kHeaderBytes - 8);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, 1);      // PCM
    put_u16(b, 1);      // mono
    put_u32(b, kRate);
    put_u32(b, kRate);  // byte rate: 1 byte per frame
    put_u16(b, 1);      // block align
    put_u16(b, 8);      // bits per sample
    put_tag(b, "data");
    put_u32(b, data_size);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "make_roll_sound") << " OUTFILE\n";
        return 2;
    }
    const std::vector<std::uint8_t> samples = quantise(synthesise());
    // The loader trims spaces off both ends of the file; never end on one.
    if (samples.size() != kSamples || samples.back() == 0x20) {
        std::cerr << "make_roll_sound: internal error: bad sample block\n";
        return 1;
    }
    const std::vector<std::uint8_t> file = make_wave(samples);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "make_roll_sound: cannot open " << argv[1] << " for writing\n";
        return 1;
    }
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "make_roll_sound: failed writing " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
