/*
 * Checks that test::ResetGlobals returns process-wide state to its starting values, so that one
 * test cannot influence the next. Each table entry pairs an action that changes one piece of state
 * with a probe that tells whether it is back at its start. The loop changes the state, confirms
 * that the probe notices, resets and probes again. A second test checks that the reset works on
 * the manager in place instead of replacing it.
 */
#include "support/ResetGlobals.h"

#include "camera/CameraController.h"
#include "core/DateTime.h"
#include "core/Send.h"
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "logic/LevelMgr.h"
#include "logic/ScoreMgr.h"
#include "refdata/RefSoldier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using CameraRig::CameraController;

// dirty must move the state far enough for fresh to return false, and fresh must return true again
// after a reset. New process-wide state is covered by adding an entry with both halves.
struct Owner {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> fresh;
};

// Never finishes by itself, so a running count of zero can only mean that the reset removed it.
engine::Routine Forever() {
    for (;;) co_await engine::NextFrame{};
}

// Counts deliveries. The bus is given its address, so it is declared outside the table and
// outlives the loop.
struct Ear {
    int heard = 0;
    void On(const Payload&) { ++heard; }
};

// Each owner of process-wide state, changed the way a test would change it, is back as in a fresh process
// after the helper every test starts with.
TEST(SupportResetGlobals, PutsEveryOwnerBackToItsFirstState) {
    // Taken before any shift. With the clock three days ahead the difference exceeds the one-day
    // limit and the probe fails; after the reset only the short running time of the test remains.
    const DateTime before = DateTime::UtcNow();
    int logLines = 0;
    Ear ear;
    const Owner owners[] = {
        {"manager", [] { ScoreMgr::Instance().SetScore(12); },
         [] { return ScoreMgr::Instance().Score() == 0; }},
        {"message handlers", [&ear] { Send::RegisterMsg(SendType::ScoreChange, &ear, &Ear::On); },
         [&ear] {
             // The probe sends a message itself and looks for a change in the count. The probe
             // before the reset already raises it to 1, so comparing with zero would fail later
             // even when the handler is gone.
             const int heard = ear.heard;
             Send::SendMsg(SendType::ScoreChange, Payload(1, 1));
             return ear.heard == heard;
         }},
        {"level statics",
         [] {
             // Both values differ from the starting ones, 3 and false, so losing either reset
             // would show.
             LevelMgr::SetLineLv(5);
             LevelMgr::SetInBattle(true);
         },
         [] { return LevelMgr::LineLv() == 3 && !LevelMgr::InBattle(); }},
        {"seeded random", [] { engine::Random::Seed(99); },
         [] { return engine::Random::CurrentSeed() == 1; }},
        {"time", [] { engine::Time::BeginFrame(0.5f); },
         [] { return engine::Time::FrameCount() == 0 && engine::Time::Now() == 0.0; }},
        {"screen", [] { engine::Screen::SetSize(100, 200); },
         [] { return engine::Screen::Width() == 540 && engine::Screen::Height() == 960; }},
        {"store", [] { engine::Store::Instance().SetInt("Gold", 7); },
         [] { return !engine::Store::Instance().HasKey("Gold"); }},
        {"resource root", [] { engine::Assets::SetRoot("/nowhere"); },
         [] { return engine::Assets::Root() == LANEFIRE_ASSETS_DIR; }},
        {"record table", [] { RefSoldier::cacheMap.Set(1, std::make_unique<RefSoldier>()); },
         [] { return RefSoldier::cacheMap.Empty(); }},
        {"clock shift", [] { DateTime::ShiftClock(TimeSpan::FromDays(3)); },
         [before] { return (DateTime::UtcNow() - before).Ticks() < TimeSpan::FromDays(1).Ticks(); }},
        {"log listeners", [&logLines] { engine::Log::AddListener([&logLines](auto, auto) { ++logLines; }); },
         [&logLines] {
             // Works like the message probe: it writes a line and checks that the count stays put,
             // since earlier lines may already have been counted.
             const int lines = logLines;
             engine::Log::Info("after the reset");
             return logLines == lines;
         }},
        {"routines", [] { engine::RoutineRunner::Instance().Start(Forever()); },
         [] { return engine::RoutineRunner::Instance().RunningCount() == 0; }},
        {"camera platform", [] { CameraController::isMobilePlatform = !CameraController::BuiltForMobile; },
         [] { return CameraController::isMobilePlatform == CameraController::BuiltForMobile; }},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        owner.dirty();
        // Without this check, a change that had no effect would let the entry pass even if the
        // reset did nothing. ASSERT stops here because the rest would prove nothing.
        ASSERT_FALSE(owner.fresh()) << "the change did not show";
        test::ResetGlobals();
        EXPECT_TRUE(owner.fresh());
    }
}

// A manager keeps its address through a reset: references taken before still reach it.
TEST(SupportResetGlobals, ManagersStayWhereTheyAre) {
    ScoreMgr& before = ScoreMgr::Instance();
    before.SetScore(5);
    test::ResetGlobals();
    // The value alone would not reveal a replaced object; callers holding the old reference would
    // then be reading something else.
    EXPECT_EQ(&ScoreMgr::Instance(), &before);
    EXPECT_EQ(before.Score(), 0);
}

} // namespace
