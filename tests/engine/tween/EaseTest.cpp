/*
 * Checks the easing curves as plain functions of time from 0 to 1: exact ends, no jump beside
 * them, a few known values, and the overshoot of the back curves.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so a curve added after InOutBounce is not covered until this bound
    // moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f) << e;
        // Continuous at the ends: no curve jumps right after starting or right before ending.
        EXPECT_NEAR(engine::EaseValue(ease, 1e-5f), 0.0f, 0.01f) << e;
        EXPECT_NEAR(engine::EaseValue(ease, 1.0f - 1e-5f), 1.0f, 0.01f) << e;
    }
}

TEST(TweenEase, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // InExpo at half time is 2 to the power -5, or 0.03125. OutBounce first touches 1 at 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InExpo, 0.5f, 0.03125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
    // Back overshoots past the end before settling.
    EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(engine::EaseValue(Ease::InBack, 0.3f), 0.0f);
}

} // namespace
