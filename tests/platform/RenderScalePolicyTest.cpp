#include "platform/RenderScalePolicy.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr double k60Hz = 1000.0 / 60.0;

// Feeds `seconds` of frames whose interval `frame` gives at the current scale; the scale after each
// second.
std::vector<float> Play(platform::RenderScalePolicy& policy, int seconds,
                        const std::function<double(float)>& frame, double periodMs = k60Hz) {
    std::vector<float> scales;
    for (int s = 0; s < seconds; ++s) {
        double elapsed = 0.0;
        while (elapsed < 1000.0) {
            const double interval = frame(policy.Scale());
            policy.Add(interval, periodMs);
            elapsed += interval;
        }
        scales.push_back(policy.Scale());
    }
    return scales;
}

std::function<double(float)> Steady(double ms) {
    return [ms](float) { return ms; };
}

TEST(RenderScalePolicy, SlowSecondsStepDownToTheFloorAndSecondsOnTimeStepBackUp) {
    platform::RenderScalePolicy policy;
    EXPECT_EQ(Play(policy, 30, Steady(k60Hz)), std::vector<float>(30, 1.0f)) << "on time at full scale";
    EXPECT_EQ(Play(policy, 6, Steady(33.3)), (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f}));
    // Back on time: one step per three seconds on time, up to full scale and no further.
    EXPECT_EQ(Play(policy, 14, Steady(k60Hz)),
              (std::vector<float>{0.5f, 0.5f, 0.625f, 0.625f, 0.625f, 0.75f, 0.75f, 0.75f, 0.875f, 0.875f,
                                  0.875f, 1.0f, 1.0f, 1.0f}));
}

// A second is judged by its median: a few long frames (a collection, a hitch) step nothing down, a
// pause is no frame rate at all, and frames between the thresholds neither step down nor count as
// on time.
TEST(RenderScalePolicy, OnlyTheMedianOfASecondCounts) {
    struct Case {
        const char* what;
        std::function<double(float)> frame;
        float after; // from 0.75, after 10 seconds
    };
    int frame = 0;
    const Case cases[] = {
        {"a long frame in five", [&frame](float) { return ++frame % 5 == 0 ? 80.0 : k60Hz; }, 1.0f},
        {"frames a little late", Steady(19.0), 0.75f},
        {"frames just slow", Steady(20.5), 0.5f},
    };
    for (const Case& c : cases) {
        platform::RenderScalePolicy policy;
        Play(policy, 2, Steady(40.0));
        ASSERT_EQ(policy.Scale(), 0.75f);
        frame = 0;
        EXPECT_EQ(Play(policy, 10, c.frame).back(), c.after) << c.what;
    }
    platform::RenderScalePolicy paused;
    EXPECT_FALSE(paused.Add(5000.0, k60Hz));
    EXPECT_EQ(Play(paused, 1, Steady(k60Hz)), std::vector<float>{1.0f});
}

// The thresholds follow the frame rate the game asks for: 33 ms frames are on time at 30 Hz.
TEST(RenderScalePolicy, JudgesByTheFramePeriodAskedFor) {
    platform::RenderScalePolicy policy;
    Play(policy, 2, Steady(40.0));
    ASSERT_EQ(policy.Scale(), 0.75f);
    EXPECT_EQ(Play(policy, 10, Steady(1000.0 / 30.0), 1000.0 / 30.0).back(), 1.0f);
    EXPECT_EQ(Play(policy, 10, Steady(1000.0 / 30.0)).back(), 0.5f) << "the same frames at 60 Hz";
}

// A load that holds its frame only below full scale: every try at full scale fails, and each waits
// twice as long as the one before, up to the longest wait.
TEST(RenderScalePolicy, AStepUpThatFailsWaitsLongerBeforeTheNextTry) {
    platform::RenderScalePolicy policy;
    const std::vector<float> scales =
        Play(policy, 200, [](float scale) { return scale > 0.9f ? 25.0 : k60Hz; });
    std::vector<int> tries; // the seconds at which full scale came back
    for (std::size_t s = 1; s < scales.size(); ++s)
        if (scales[s] == 1.0f && scales[s - 1] < 1.0f) tries.push_back(static_cast<int>(s));
    ASSERT_GE(tries.size(), 4u);
    std::vector<int> gaps;
    for (std::size_t i = 1; i < tries.size(); ++i) gaps.push_back(tries[i] - tries[i - 1]);
    // Down a second after each try, then 3, 6, 12, 24, 48, 48 ... seconds on time before the next.
    std::vector<int> expected = {7, 13, 25};
    expected.resize(gaps.size(), 49);
    EXPECT_EQ(gaps, expected);
    for (const float s : scales) EXPECT_GE(s, 0.875f) << "stepped down further than the load needs";
}

// A custom floor holds however slow the frames.
TEST(RenderScalePolicy, NeverBelowItsFloor) {
    platform::RenderScalePolicy::Settings settings;
    settings.floor = 0.7f;
    settings.step = 0.2f;
    platform::RenderScalePolicy policy(settings);
    EXPECT_EQ(Play(policy, 4, Steady(100.0)), (std::vector<float>{0.8f, 0.7f, 0.7f, 0.7f}));
}

} // namespace
