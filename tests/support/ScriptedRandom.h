#pragma once

#include "shell/Random.h"

#include <deque>
#include <initializer_list>
#include <vector>

// The random generator under test: queued values first, then a fixed sequence.
class ScriptedRandom final : public Random {
public:
    void queue(std::initializer_list<double> values) { values_.insert(values_.end(), values); }
    double Rnd() override;
    void Randomize() override { ++clockSeeds; }
    void Randomize(double seed) override { seeds.push_back(seed); }

    int clockSeeds = 0;
    std::vector<double> seeds;

private:
    std::deque<double> values_;
    unsigned state_ = 12345;
};
