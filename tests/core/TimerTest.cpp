/*
 * Covers three ways of measuring time: an interval timer fed with steps, callbacks delayed by a
 * routine, and the day and second counters of TimeMgr. Delays advance with engine frames, while
 * the date tests move the clock with DateTime::ShiftClock. A stored date has to be written before
 * TimeMgr::Init(), which reads it.
 */
#include "CoreFixture.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/SaveKeys.h"
#include "core/TimerProxy.h"
#include "engine/scene/Node.h"
#include "logic/ToolMgr.h"

#include <string>
#include <vector>

namespace {

TEST(CoreTimerProxy, ReportsOnceAtTheIntervalAndDropsTheOvershoot) {
    // Starts at 7 of 10, so a step of 3 lands exactly on the interval, and that already counts as
    // reached.
    TimerProxy wave(10, 7);
    EXPECT_TRUE(wave.Update(3));
    EXPECT_EQ(wave.GetCurTime(), 0.0f);
    EXPECT_FALSE(wave.Update(9.9f));
    EXPECT_FLOAT_EQ(wave.GetCurTime(), 9.9f);

    TimerProxy big(10, 0);
    // 25 covers the interval twice, yet there is one report and the other 15 are lost, so
    // Update(0) right after it is false.
    EXPECT_TRUE(big.Update(25));
    EXPECT_EQ(big.GetCurTime(), 0.0f);
    EXPECT_FALSE(big.Update(0));
    // Reset sets the elapsed time and leaves the interval alone: 9.5 + 0.5 reaches 10.
    big.Reset(9.5f);
    EXPECT_TRUE(big.Update(0.5f));
}

using CoreDelayCallBack = CoreFixture;

TEST_F(CoreDelayCallBack, ZeroDelayRunsOnTheNextFrame) {
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 0);
    Tick();
    EXPECT_EQ(calls, 1);
    Tick(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoreDelayCallBack, ADelayWaitsThatMuchGameTime) {
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f);
    // A null callback is accepted, and its delay runs out during the frames below without any
    // effect.
    ToolMgr::DelayCallBack(nullptr, 0.1f);
    // With frames of 1/60 s, 24 frames are 0.4 s, short of the delay, and 12 more make 0.6 s.
    Tick(24);
    EXPECT_EQ(calls, 0);
    Tick(12);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoreDelayCallBack, TheRoutineRunsOnTheBootObjectAndCanBeStopped) {
    int calls = 0;
    // Making the routine does not start it. Two frames pass without a call, although the delay is
    // zero, because it has not yet been handed to Coroutine().
    engine::Routine routine = ToolMgr::CoDelayCallBack([&] { ++calls; }, 0);
    Tick(2);
    EXPECT_EQ(calls, 0);
    const engine::RoutineHandle h = CoDelegator::Instance().Coroutine(std::move(routine));
    CoDelegator::Instance().StopCoroutineEx(h);
    Tick(2);
    EXPECT_EQ(calls, 0);
    // A second stop with the same handle has no effect.
    CoDelegator::Instance().StopCoroutineEx(h);
}

// Asked for a pooled requester: dropped once the requester is recycled, even when it is back in use
// by then; kept when it is only hidden.
TEST_F(CoreDelayCallBack, ACallForARecycledRequesterIsDropped) {
    ObjectPool& pool = ObjectPool::Instance();
    pool.Init();
    struct Case {
        const char* name;
        int recycle; // 0: hide, 1: recycle, 2: recycle and fetch again
        int expected;
    };
    for (const Case c : {Case{"hidden", 0, 1}, Case{"recycled", 1, 0}, Case{"reused", 2, 0}}) {
        SCOPED_TRACE(c.name);
        engine::Node* model = engine.GetScene().CreateNode("Soldier");
        engine::Node* soldier = pool.Get(model, nullptr, false);
        int calls = 0;
        // Each case asks for one timed call and one for the next frame, so both kinds of delay
        // have to check the requester. That is why the expected count is doubled below.
        ToolMgr::DelayCallBack([&] { ++calls; }, 0.25f, soldier);
        ToolMgr::DelayCallBack([&] { ++calls; }, 0.0f, soldier);
        if (c.recycle == 0) soldier->SetActive(false);
        if (c.recycle >= 1) pool.Recycle(soldier, true);
        if (c.recycle == 2) {
            // The pool hands back the same node, so the pointer alone cannot tell the old use from
            // the new one. A pending call has to be tied to the use during which it was requested.
            EXPECT_EQ(pool.Get(model, nullptr, false), soldier);
        }
        Tick(30);
        EXPECT_EQ(calls, 2 * c.expected);
    }
}

class CoreTimeMgr : public CoreFixture {
protected:
public:
    // Public because the class that TEST_F derives could not form &CoreTimeMgr::OnSecond for a
    // protected member.
    void OnSecond(const Payload& p) { seconds.push_back(p.Get<std::string>(0)); }
    std::vector<std::string> seconds;
    TimeMgr& time = TimeMgr::Instance();
};

TEST_F(CoreTimeMgr, AFreshInstallCountsFromTodayAndStoresNothing) {
    time.Init();
    EXPECT_EQ(time.LastDateTime(), DateTime::Today());
    EXPECT_EQ(time.dayInterval, 0);
    EXPECT_FALSE(LocalSave::HasKey(SaveKeys::LastDateTime));
    EXPECT_FALSE(time.CheckDayInterval());
}

TEST_F(CoreTimeMgr, MovingTheDateForwardReportsANewDayOnceAndStoresIt) {
    time.Init();
    DateTime::ShiftClock(TimeSpan::FromDays(1));
    // The call that reports the new day also stores it and moves the last date on, so asking again
    // on the same day gives false.
    EXPECT_TRUE(time.CheckDayInterval());
    EXPECT_EQ(time.dayInterval, 0);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::LastDateTime, ""), DateTime::Today().ToGeneralText());
    EXPECT_EQ(time.LastDateTime(), DateTime::Today());
    EXPECT_FALSE(time.CheckDayInterval());
}

TEST_F(CoreTimeMgr, AStoredEarlierDayCountsAtInit) {
    LocalSave::SetString(SaveKeys::LastDateTime, DateTime::Today().AddDays(-3).ToGeneralText());
    time.Init();
    // Init() itself catches up: the date three days back is replaced by today, both in memory and
    // in the save.
    EXPECT_EQ(time.LastDateTime(), DateTime::Today());
    EXPECT_EQ(LocalSave::GetString(SaveKeys::LastDateTime, ""), DateTime::Today().ToGeneralText());
}

TEST_F(CoreTimeMgr, ABrokenStoredDateIsReportedAndCountsFromToday) {
    LocalSave::SetString(SaveKeys::LastDateTime, "yesterday-ish");
    time.Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(time.LastDateTime(), DateTime::Today());
}

TEST_F(CoreTimeMgr, TimeToTheNextDayIsHoursMinutesSeconds) {
    time.Init();
    const std::string des = time.GetNexDayIntervalDes();
    ASSERT_EQ(des.size(), 8u);
    const TimeSpan left = DateTime::Today().AddDays(1) - DateTime::Now();
    // Only the hours are compared, since the clock moves on between the two readings.
    EXPECT_EQ(des.substr(0, 2), left.ToHms().substr(0, 2));
    // A new day shows zero.
    DateTime::ShiftClock(TimeSpan::FromDays(2));
    // The day after the last recorded date now lies in the past, and the text stops at zero
    // instead of going negative.
    EXPECT_EQ(time.GetNexDayIntervalDes(), "00:00:00");
}

TEST_F(CoreTimeMgr, TicksAtOnceThenEverySecondRestartingFromZero) {
    time.Init();
    Send::RegisterMsg(SendType::RefreshSecondTime, this, &CoreTimeMgr::OnSecond);
    Tick();
    time.OnUpdate();
    EXPECT_EQ(seconds.size(), 1u);
    EXPECT_EQ(time.secondTime, 0.0f);
    // The engine step does not run OnUpdate by itself. If it did, the 0.9 s would be counted twice
    // and pass a second here.
    engine.Tick(0.9f);
    time.OnUpdate();
    EXPECT_EQ(seconds.size(), 1u);
    // 0.9 + 0.6 ticks, and the half second over is not carried.
    engine.Tick(0.6f);
    time.OnUpdate();
    EXPECT_EQ(seconds.size(), 2u);
    // Had the 0.5 s left over been kept, 0.5 + 0.6 would send a third message.
    engine.Tick(0.6f);
    time.OnUpdate();
    EXPECT_EQ(seconds.size(), 2u);
}

} // namespace
