// A random source and clock for tests: every draw comes from a script, every call is logged.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ports/RandomSource.h"

// Replaces chance and time with values a test controls: Push queues draws, Rnd hands them out
// front first and logs the call, and Draws counts those log entries, including calls made after
// the script ran out.
class ScriptedRandom final : public RandomSource {
public:
    void Push(std::initializer_list<float> values) { script.insert(script.end(), values); }
    float Rnd() override {
        log.push_back("Rnd");
        if (script.empty()) {
            // Lets a test tell a scripted draw from the fallback value.
            ++exhausted;
            return 0.5f;  // ends any redraw loop
        }
        const float r = script.front();
        script.pop_front();
        return r;
    }
    void Randomize() override { log.push_back("Randomize()"); }
    void Randomize(float number) override {
        log.push_back("Randomize(" + std::to_string(number) + ")");
    }
    size_t Draws() const {
        size_t n = 0;
        for (const auto& entry : log)
            n += entry == "Rnd";
        return n;
    }

    std::deque<float> script;
    std::vector<std::string> log;
    int exhausted = 0;
};

// Time stands still until a test changes now, however often it is read.
class ScriptedClock final : public DayClock {
public:
    float SecondsSinceMidnight() override {
        ++reads;
        return now;
    }
    float now = 1000.0f;
    int reads = 0;
};
