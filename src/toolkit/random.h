// random.h: the process's one uniform generator of [0, 1).
#pragma once

#include <bit>
#include <cstdint>
#include <random>

namespace tk {

class Random {
public:
    void reseed(float seed) { engine_.seed(std::bit_cast<std::uint32_t>(seed)); }
    // 53 random bits scaled down, so the result is never 1.
    double next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

}  // namespace tk
