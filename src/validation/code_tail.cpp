// code_tail.cpp: the validation code's tail, step by step, as the score keeper's checker repeats it.
#include "validation/code_tail.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "validation/settings.h"

namespace tail {

namespace {

using namespace settings;

// ---- What the settings must allow, checked when the game is built.

constexpr int kRMax = kDrawBase + kDrawSpan - 1;
static_assert(kDrawSpan >= 1 && kDrawBase >= 10 && kRMax <= 99, "every R must have exactly two digits");
static_assert(kSwapStep >= 1 && kSwapStart >= 1 && kSwapStart <= kSwapEnd && kSwapEnd <= 20,
              "the pair swap must visit indexes 1 to 20");
// The last index the swap loop really reaches, as the step may jump past kSwapEnd: a start of 1,
// an end of 20 and a step of 3 would give 1 + 19 / 3 * 3 = 19.
constexpr int kLastSwapped = kSwapStart + (kSwapEnd - kSwapStart) / kSwapStep * kSwapStep;
static_assert(kSwapSum - kSwapStart <= 40 && kSwapSum - kLastSwapped >= 21, "swap partners must lie in 21 to 40");
// Step 2's replacement: the larger separator 'X' (88) beside a code of 255 at index 40.
static_assert(kCodeDivisor >= 1 && (88 + 255) / kCodeDivisor + 40 <= 255 && 47 / kCodeDivisor + 2 >= 1,
              "the replacement code must lie in 1 to 255");
static_assert(kQuotientDivisor >= 1 && kZeroFillExponent >= 0, "quotient divisor and zero-fill exponent");
// deduplicate relies on this to end: a step of 0 would leave a pair equal, and one of 10 or more
// would turn '0' into '0' again.
static_assert(kBumpStep >= 1 && kBumpStep <= 9, "the bump step must lie in 1 to 9");
static_assert(kFirstPlant >= 1 && kFirstPlant <= 40, "the first plant position must lie in 1 to 40");

// Tries every R in the range with the position formula plant uses; a clash with kFirstPlant would
// let the second digit overwrite the first.
constexpr bool plantsFit() {
    for (int r = kDrawBase; r <= kRMax; ++r) {
        int at = r / 10 * kPlantFactor + kPlantOffset;
        if (at < 1 || at > 40 || at == kFirstPlant) return false;
    }
    return true;
}
static_assert(plantsFit(), "the second plant position must lie in 1 to 40, apart from the first");

constexpr double power(double base, int exponent) {
    double result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

// The largest value each element can reach on the way to step 12, and so the largest sum.
constexpr double largestSum() {
    double m = 255 + kRMax;                  // after step 4
    // Finds the first power of two above m, since XOR can set any bit below it: at an R of 99, m
    // is 354, bits stops at 512 and b is 511.
    double bits = 1;
    while (bits <= m) bits *= 2;
    double b = bits - 1;                     // XOR and OR keep the bits within
    double product = b * b;                  // elements 1 to 39 after step 8
    double product40 = m * product;          // element 40 is multiplied by the new element 1
    double q = kQuotientDivisor;
    double first = product + product / q;    // after step 9
    double sum = 0;
    for (int i = 1; i <= 38; ++i) {
        // Step 10 puts this value in place of a zero, so the larger of the two counts; 0.5 is the
        // most that rounding can add per element.
        double filled = power(i, kZeroFillExponent) + i;
        sum += (first > filled ? first : filled) + 0.5;
    }
    double w39 = product + product40 / q;
    double filled39 = power(39, kZeroFillExponent) + 39;
    sum += (w39 > filled39 ? w39 : filled39) + 0.5;
    sum += product40 + 2 * first / q + 0.5;  // steps 9 and 11
    return sum;
}
static_assert(largestSum() < std::numeric_limits<std::int32_t>::max(),
              "with these divisor and exponent the running sum leaves the signed 32-bit range");

// ---- Conversions

// Nearest whole number, a tie going to the even one.
std::int32_t whole(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
std::int32_t bits(double v) { return static_cast<std::int32_t>(v); }

// Windows-1252 codes 0x80 to 0x9F; 0 where the code page leaves the code to the C1 control.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ansiOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c || (kHigh[i] == 0 && c == static_cast<char32_t>(0x80 + i))) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string toAnsi(const std::string& utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            // For the bytes C3 A9, c starts as 3 and becomes 3 << 6 | 0x29 = 0xE9.
            c = c << 6 | (next & 0x3F);
        }
        out += valid ? ansiOf(c) : '?';
        // A bad sequence costs one '?' and one byte, so the bytes after its lead are read afresh.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

unsigned char ansiUpper(unsigned char code) {
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) return code - 0x20;
    switch (code) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return code - 0x10;
    case 0xFF:
        return 0x9F;
    default:
        return code;
    }
}

// Repeats the prefix until 40 codes are filled, going back to its second character and not its
// first: a length of 5 gives positions 1 to 5, then 2 to 5 again and again. The prefix needs at
// least two characters, or p runs past its end.
Work fromPrefix(const std::string& prefix) {
    const auto length = static_cast<int>(prefix.size());
    auto at = [&](int position) { return ansiUpper(static_cast<unsigned char>(prefix[position - 1])); };
    Work work{};
    work[1] = at(1);
    int p = 1;
    for (int i = 2; i <= 40; ++i) {
        p = p + 1;
        if (p == length + 1) p = 2;
        unsigned char c = at(p);
        if (c == '/' || c == 'X') {
            unsigned char n = at(p - 1);
            // n is the prefix's own character, not a code replaced earlier, and adding i ties the
            // result to the place in the tail.
            int k = (c + n) / kCodeDivisor + i;
            c = ansiUpper(static_cast<unsigned char>(k));
        }
        work[i] = c;
    }
    return work;
}

std::uint8_t drawR(double u) { return static_cast<std::uint8_t>(kDrawBase + std::floor(u * kDrawSpan)); }

// Works in place, and the order is part of the result: each chain runs upward, so element i meets
// its right neighbour's old value, while the line closing the chain uses element 1 as already
// changed.
void mix(Work& w, std::uint8_t r) {
    for (int i = 1; i <= 40; ++i) w[i] = w[i] + r;
    for (int j = kSwapStart; j <= kSwapEnd; j += kSwapStep) std::swap(w[j], w[kSwapSum - j]);
    for (int i = 1; i <= 39; ++i) w[i] = bits(w[i]) ^ bits(w[i + 1]);
    w[39] = bits(w[39]) ^ bits(w[1]);
    for (int i = 1; i <= 39; ++i) w[i] = bits(w[i]) | bits(w[i + 1]);
    w[39] = bits(w[39]) | bits(w[1]);
    for (int i = 1; i <= 39; ++i) w[i] = w[i] * w[i + 1];
    w[40] = w[40] * w[1];
    for (int i = 1; i <= 39; ++i) w[i] = w[i] + w[i + 1] / kQuotientDivisor;
    w[40] = w[40] + w[1] / kQuotientDivisor;
    for (int i = 1; i <= 39; ++i) {
        if (w[i] == 0) w[i] = std::pow(static_cast<double>(i), kZeroFillExponent) + i;
    }
    // Element 1 can no longer be zero here, so element 40 ends above zero without a fill of its
    // own.
    w[40] = w[40] + w[1] / kQuotientDivisor;

    std::int32_t s = 0;
    // Rounds after each addition, not once at the end: adding 2.5 twice gives 2 and then 4, not 5.
    for (int i = 1; i <= 40; ++i) s = whole(s + w[i]);
    const std::int32_t m = whole(s / 40.0);
    for (int i = 1; i <= 40; ++i) w[i] = whole(w[i]) ^ m;

    for (int i = 1; i <= 40; ++i) {
        // The values cannot be negative here, so the text has no minus sign and the remainders
        // below stay in range.
        const std::string t = std::to_string(bits(w[i]));
        const int a = t[0] - '0';
        const int b = t.size() > 1 ? t[1] - '0' : 0;
        const int parity = (a + b) / kCodeDivisor;
        const std::int32_t v = bits(w[i]);
        // Take 4711: an odd quotient from 4 + 7 gives 4711 % 26 = 5, so 'F'; an even one gives
        // '1'.
        w[i] = parity % 2 == 1 ? v % 26 + 'A' : v % 10 + '0';
    }
}

// A bumped element differs from its left neighbour and is not touched again in that pass, so one
// pass parts every equal pair and the next, finding nothing, ends the loop.
void deduplicate(Work& w, const std::function<void()>& pump) {
    bool changed = false;
    do {
        changed = false;
        for (int i = 2; i <= 40; ++i) {
            if (w[i - 1] == w[i]) {
                changed = true;
                w[i] = w[i] + kBumpStep;
                // Letters lie above '9', so a bumped letter becomes '0': "AA" turns into "A0".
                if (w[i] > '9') w[i] = '0';
            }
            pump();
        }
    } while (changed);
}

// Has to follow deduplicate, which could bump a planted digit. The first digit decides where the
// second goes: for 47, '4' lands at kFirstPlant and '7' at 4 * kPlantFactor + kPlantOffset. w is a
// copy, so the caller's array stays as it was.
std::string plant(Work w, std::uint8_t r) {
    const std::string digits = std::to_string(r);
    w[kFirstPlant] = digits[0];
    w[(digits[0] - '0') * kPlantFactor + kPlantOffset] = digits[1];
    std::string out;
    for (int i = 1; i <= 40; ++i) out += static_cast<char>(bits(w[i]));
    return out;
}

}  // namespace tail
