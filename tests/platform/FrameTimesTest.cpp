/*
 * Feeds frame times to FrameTimes and compares its whole JSON summary as text, so the field order
 * and the three decimals count too.
 */
#include "platform/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A rank is the share of the count, rounded up: of 4 times the median is the 2nd, and p99 is the
// 4th because 3.96 rounds up.
TEST(PlatformFrameTimes, MedianAndP99AreTheNearestRanks) {
    const struct {
        std::vector<double> times;
        const char* json;
    } cases[] = {
        {{}, R"({"frames":0,"median":0.000,"p99":0.000,"max":0.000})"},
        {{4.0}, R"({"frames":1,"median":4.000,"p99":4.000,"max":4.000})"},
        {{3.0, 1.0, 2.0, 4.0}, R"({"frames":4,"median":2.000,"p99":4.000,"max":4.000})"},
    };
    for (const auto& c : cases) {
        platform::FrameTimes times(16);
        for (const double t : c.times) times.Add(t);
        EXPECT_EQ(times.Json(), c.json);
    }
    // 1..200 ms: the 100th and the 198th of them.
    platform::FrameTimes times(1000);
    // Added from longest to shortest, so ranks taken in order of arrival would fail.
    for (int i = 200; i >= 1; --i) times.Add(i);
    EXPECT_EQ(times.Json(), R"({"frames":200,"median":100.000,"p99":198.000,"max":200.000})");
}

TEST(PlatformFrameTimes, KeepsTheFirstFramesUpToItsCapacityUntilCleared) {
    platform::FrameTimes times(2);
    times.Add(1.0);
    times.Add(2.0);
    // Past the capacity of 2 this frame is dropped, so even max stays at 2.
    times.Add(50.0);
    EXPECT_EQ(times.Json(), R"({"frames":2,"median":1.000,"p99":2.000,"max":2.000})");
    times.Clear();
    times.Add(7.5);
    EXPECT_EQ(times.Json(), R"({"frames":1,"median":7.500,"p99":7.500,"max":7.500})");
}

} // namespace
