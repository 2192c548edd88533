// A device clock that jumps by days, between launches or during play: no timer reads below zero and
// nothing is paid twice. A clock set back waits; one moved ahead pays what is due once.
#include "city/CityFixture.h"
#include "core/DateTime.h"
#include "core/SaveKeys.h"
#include "core/TimeMgr.h"
#include "core/TimeSpan.h"
#include "engine/ui/UiImage.h"
#include "logic/SignMgr.h"
#include "refdata/RefBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ClockCase {
    const char* name;
    // The clock's distance from the device's when the game launches, in days.
    double atLaunch;
    // Jumps during play, in days, each followed by the map refreshed and two taps on the collect button.
    std::vector<double> jumps;
    // Building 0's collections paid in all.
    int paid;
};

TimeSpan Days(double days) {
    return TimeSpan::FromSeconds(days * 86400.0);
}

void PrintTo(const ClockCase& c, std::ostream* out) {
    *out << c.name;
}

class CityClockTrouble : public CityFixture, public ::testing::WithParamInterface<ClockCase> {
protected:
    // The timers that read the clock, each at or above zero, and the income bar between 0 and 1.
    void ExpectNoNegativeTimer(const std::string& when) {
        const double progress = Record(0).CanCollectProgress();
        EXPECT_GE(progress, 0.0) << when;
        EXPECT_LE(progress, 1.0) << when;
        EXPECT_GE(Build(0).buildUI->imgFill->FillAmount(), 0.0f) << when;
        EXPECT_GE(TimeMgr::Instance().dayInterval, 0) << when;
        EXPECT_EQ(TimeMgr::Instance().GetNexDayIntervalDes().find('-'), std::string::npos) << when;
        EXPECT_GE(SignMgr::Instance().DayInterval(), 0) << when;
    }
};

TEST_P(CityClockTrouble, NoTimerGoesNegativeAndNothingIsPaidTwice) {
    const ClockCase& c = GetParam();
    // Building 0 collected, and the day and the sign-in recorded, just now on the device's clock.
    LocalSave::SetInt("BUILD_CUR_LEVEL_0", 1);
    LocalSave::SetString("BUILD_CUR_COST_0", "300");
    LocalSave::SetDateTime("CollectTimeKey_0", DateTime::Now());
    LocalSave::SetString(SaveKeys::LastDateTime, DateTime::Today().ToGeneralText());
    LocalSave::SetString(SaveKeys::LastSignedTime, DateTime::Now().ToRoundTrip());
    DateTime::ShiftClock(Days(c.atLaunch));
    BootCity(100);
    ExpectNoNegativeTimer("at launch");
    const double reward = Record(0).RefBuild->Reward;
    auto collectTwice = [&] {
        for (int tap = 0; tap < 2; ++tap) {
            Build(0).buildUI->OnBtnCollectClick();
            Seconds(3);
        }
    };
    collectTwice();
    for (size_t i = 0; i < c.jumps.size(); ++i) {
        DateTime::ShiftClock(Days(c.jumps[i]));
        City().RefreshStore();
        Tick();
        ExpectNoNegativeTimer("after jump " + std::to_string(i));
        collectTwice();
    }
    EXPECT_EQ(Diamonds(), 100 + c.paid * reward);
    EXPECT_FALSE(HasErrors());

    // The next launch reads what this one saved, on the clock as it stands.
    SignMgr::Instance().Init();
    TimeMgr::Instance().Init();
    const BuildInfo again(0, *Record(0).RefBuild);
    EXPECT_EQ(again.GetCollectTime(), Record(0).GetCollectTime());
    ExpectNoNegativeTimer("at the next launch");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CityClockTrouble,
    ::testing::Values(ClockCase{"Steady", 0, {}, 0},
                      // Days ahead: what is due is paid once, however often the button is tapped.
                      ClockCase{"AheadAtLaunch", 3, {}, 1}, ClockCase{"AheadDuringPlay", 0, {3}, 1},
                      ClockCase{"AheadTwice", 0, {3, 3}, 2},
                      // Set back: it waits, during play and at launch.
                      ClockCase{"BackAtLaunch", -3, {}, 0}, ClockCase{"BackDuringPlay", 0, {-3}, 0},
                      ClockCase{"BackByYears", 0, {-3000}, 0},
                      // Back and put right: the collection made ahead is not paid again.
                      ClockCase{"AheadThenPutRight", 0, {3, -3}, 1},
                      ClockCase{"AheadBackAhead", 0, {3, -3, 3}, 1},
                      ClockCase{"BackThenPutRight", 0, {-3, 3}, 0},
                      ClockCase{"BackAtLaunchThenPutRight", -3, {3}, 0},
                      ClockCase{"BackPutRightAndAPeriodOn", 0, {-3, 3, 0.01}, 1}),
    [](const ::testing::TestParamInfo<ClockCase>& c) { return c.param.name; });

class CityClockFarming : public CityFixture {
protected:
    void ExpectNoNegativeTimers(int count, const std::string& when) {
        for (int k = 0; k < count; ++k) {
            const double progress = Record(k).CanCollectProgress();
            EXPECT_GE(progress, 0.0) << when << ", building " << k;
            EXPECT_LE(progress, 1.0) << when << ", building " << k;
        }
    }
};

// Launches with the clock set far ahead and far back in turn, as a player farming the income would: the
// city pays what the furthest clock makes due, once, and nothing for the ones between.
TEST_F(CityClockFarming, AlternatingClocksOverTenBootsPayNoMoreThanTheFurthestClockAllows) {
    constexpr double kYear = 365.0, kHour = 1.0 / 24.0;
    const std::vector<double> launches = {10 * kYear, -10 * kYear, 1,           -1, kHour,
                                          -kHour,     10 * kYear,  -10 * kYear, 1,  -kHour};
    BootCity(100);
    const int count = static_cast<int>(City().buildList.size());
    ASSERT_GE(count, 6);
    double rewards = 0.0;
    for (int k = 0; k < count; ++k) {
        Record(k).SetCost(Record(k).GetUnlockCost());
        rewards += Record(k).RefBuild->Reward;
    }
    for (int pass = 0; pass < count; ++pass) City().RefreshStore();
    for (int k = 0; k < count; ++k) {
        ASSERT_TRUE(Record(k).IsUnlock()) << "building " << k;
        Record(k).SetCollectTime(DateTime::Now());
    }
    const double start = Diamonds();
    for (size_t boot = 0; boot < launches.size(); ++boot) {
        DateTime::ResetClockShift();
        DateTime::ShiftClock(Days(launches[boot]));
        City().RefreshStore();
        Tick();
        for (int tap = 0; tap < 2; ++tap) {
            for (int k = 0; k < count; ++k) Build(k).buildUI->OnBtnCollectClick();
            Seconds(3);
        }
        // Every building once for the clock ten years ahead; real time adds nothing in a test this short.
        EXPECT_EQ(Diamonds(), start + rewards) << "boot " << boot << " at " << launches[boot] << " days";
        ExpectNoNegativeTimers(count, "boot " + std::to_string(boot));
    }
    EXPECT_FALSE(HasErrors());
}

} // namespace
