// Where chance and the time of day come from: the rules take these as parameters, so tests can
// script every draw and every reseed.
#pragma once

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value k / 2^24 in [0, 1): never 1, so floor(Rnd() * n) lies in 0 .. n - 1.
    virtual float Rnd() = 0;
    // Reseeds from a high-resolution clock.
    virtual void Randomize() = 0;
    // Folds the number into the current state, so equal numbers in a row still give new draws.
    virtual void Randomize(float number) = 0;
};

class DayClock {
public:
    virtual ~DayClock() = default;
    // Seconds since local midnight, in steps longer than a tick takes: read once per tick.
    virtual float SecondsSinceMidnight() = 0;
};
