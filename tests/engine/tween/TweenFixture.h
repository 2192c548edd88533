#pragma once

#include "engine/frame/Engine.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

// An engine ticked at a fixed 1/60 s, with one node to tween.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Ticks until `done` holds (at most `limit` frames); returns the number of frames ticked.
    template <class Done>
    int RunUntil(Done done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            engine.Tick(kFrame);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    engine::Node* node = engine.GetScene().CreateNode("target");
};
