#pragma once
// The process-wide pseudo-random generator. Every window draws from the one instance that App
// owns, so that re-seeding anywhere affects every later draw, as users of the lottery expect.

#include <cstdint>
#include <random>

class Random {
public:
    virtual ~Random() = default;
    // A real uniform in [0, 1).
    virtual double Rnd() = 0;
    // Re-seeds from the clock.
    virtual void Randomize() = 0;
    // Mixes the number into the current state: seeding twice with the same number does not
    // repeat the same draws.
    virtual void Randomize(double seed) = 0;
};

class SystemRandom final : public Random {
public:
    SystemRandom();
    double Rnd() override;
    void Randomize() override;
    void Randomize(double seed) override;

private:
    void mix(std::uint64_t value);
    std::mt19937_64 engine_;
};
