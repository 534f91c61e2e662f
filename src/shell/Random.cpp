#include "Random.h"

#include <bit>
#include <chrono>

SystemRandom::SystemRandom() { Randomize(); }

double SystemRandom::Rnd()
{
    // 53 random bits give every double of [0, 1) on the grid of 2^-53, never 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

void SystemRandom::Randomize()
{
    mix(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SystemRandom::Randomize(double seed) { mix(std::bit_cast<std::uint64_t>(seed)); }

void SystemRandom::mix(std::uint64_t value)
{
    // The new state depends on the old one, so the same seed never restarts the same sequence.
    const std::uint64_t carried = engine_();
    std::seed_seq seq{std::uint32_t(value), std::uint32_t(value >> 32), std::uint32_t(carried),
                      std::uint32_t(carried >> 32)};
    engine_.seed(seq);
}
