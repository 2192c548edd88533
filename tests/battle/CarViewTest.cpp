/*
 * Checks how the bus moves, reports its progress, restores itself from a save and places the
 * zombies ahead of it. The motion tests step the bus by hand with chosen frame times, so that
 * speeds and distances can be worked out exactly. The save tests write the stored values first and
 * boot afterwards, because the bus is built from them at boot. The last suite feeds in damaged
 * saves and checks both the state the bus starts from and that the stored text survives.
 */
#include "BattleFixture.h"

#include "core/Payload.h"
#include "core/Send.h"
#include "engine/time/Time.h"
#include "logic/CarInfo.h"

#include <glm/geometric.hpp>

#include <cctype>
#include <cmath>
#include <string>

namespace {

class BattleCarView : public BattleFixture {
public:
    // Receives the bus's progress message: the fraction of the stretch in slot 0, whether it is
    // complete in slot 1. Messages are kept in order, so a test can check each step's.
    void OnCarMoveProgress(const Payload& p) { sent.push_back({p.Get<float>(0), p.Get<bool>(1)}); }
    struct Progress {
        float progress;
        bool completed;
    };
    std::vector<Progress> sent;

protected:
    // One bus step of `dt` seconds: the engine's frame time is what the bus reads.
    void Step(float dt) {
        engine.Tick(dt);
        Car().OnUpdate();
    }
};

TEST_F(BattleCarView, AccelerationApproachesTheCruisingSpeedAndAHalfSecondFrameReachesIt) {
    Boot();
    CarView& car = Car();
    car.StartMove();
    Step(0.1f);
    // Each step closes 2 × dt of the gap to 5: 0.1 s closes a fifth, so the speed goes from 0 to
    // 1, then to 1 + 4 × 0.2 = 1.8.
    EXPECT_NEAR(car.currentSpeed, 5.0f * 0.2f, 1e-5f);
    Step(0.1f);
    EXPECT_NEAR(car.currentSpeed, 1.0f + 4.0f * 0.2f, 1e-5f);
    car.currentSpeed = 0.0f;
    // At 0.5 s the fraction is 1, so the whole gap closes in one frame without overshooting.
    Step(0.5f);
    EXPECT_FLOAT_EQ(car.currentSpeed, 5.0f);
    // Each step moves by the speed it has just reached: 1 × 0.1 + 1.8 × 0.1 + 5 × 0.5 = 2.78.
    EXPECT_NEAR(car.GetNode()->Position().z, 0.1f + 0.18f + 2.5f, 1e-4f);
}

TEST_F(BattleCarView, BrakingSmoothsDownAndStopsExactlyBelowATenth) {
    Boot();
    CarView& car = Car();
    car.StartMove();
    car.currentSpeed = 5.0f;
    // Turns the update from speeding up to braking; the bus still needs frames to come to rest.
    car.isWaitStop = true;
    Step(1.0f / 60.0f);
    EXPECT_LT(car.currentSpeed, 5.0f);
    EXPECT_GT(car.currentSpeed, 4.0f);
    int frames = 1;
    float lastZ = car.GetNode()->Position().z;
    // The limit of 600 frames ends the loop even if the bus never stops. The position is read
    // before each step, so at the end it holds the place the bus had before its stopping frame.
    while (car.currentSpeed > 0.0f && frames < 600) {
        lastZ = car.GetNode()->Position().z;
        Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(car.currentSpeed, 0.0f);
    // The frame whose speed fell below 0.1 did not move the bus.
    EXPECT_EQ(car.GetNode()->Position().z, lastZ);
    // From full speed the bus is at rest in under two seconds of 60 Hz frames.
    EXPECT_LT(frames, 120);
}

TEST_F(BattleCarView, AStepPastTheStretchSendsItCompleteAndReloadsTheDistanceFromTheRecord) {
    Boot();
    Send::RegisterMsg(SendType::CarMoveProgress, this, &BattleCarView::OnCarMoveProgress);
    CarView& car = Car();
    car.StartMove();
    car.currentSpeed = 5.0f;
    car.moveDis = 199.9f;
    // The handler here does not touch the record, so the test sets the distance that the bus must
    // pick up once the stretch is complete.
    LevelMgr::GetGameInfo()->CarInfo->SetMoveDis(12.5f);
    Step(0.1f); // 5 units per second for 0.1 s
    ASSERT_EQ(sent.size(), 1u);
    // 199.9 + 5 × 0.1 = 200.4 of 200: the fraction is sent as it is, above 1, not clamped.
    EXPECT_NEAR(sent[0].progress, 200.4f / 200.0f, 1e-5f);
    EXPECT_TRUE(sent[0].completed);
    // The 0.4 left over is dropped in favour of the record's value.
    EXPECT_FLOAT_EQ(car.moveDis, 12.5f);
    Step(0.1f);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[1].completed);
}

TEST_F(BattleCarView, ASavedWaveRestoresHitPointsDistanceAndLanes) {
    // One inner list for each lane, one number for each soldier's level; lane 3 gets two level-4
    // soldiers.
    LocalSave::SetNestList<std::vector<int>>(CarInfo::SOLDIER_LV_LIST_KEY, {{1, 2}, {}, {3}, {4, 4}, {}});
    LocalSave::SetString(CarInfo::CAR_HP_KEY, "120");
    LocalSave::SetFloat(CarInfo::CAR_MOVE_PROGRESS_KEY, 150.0f);
    Boot();
    CarView& car = Car();
    EXPECT_DOUBLE_EQ(car.curHp, 120.0);
    EXPECT_DOUBLE_EQ(car.MaxHp, 200.0);
    EXPECT_FLOAT_EQ(car.moveDis, 150.0f);
    // 0.6 of the maximum: the danger pulse runs.
    EXPECT_TRUE(car.dangerTw.IsActive());
    EXPECT_TRUE(car.GetLineWithIndex(3)->IsUnlocked());
    // The restored level-4 soldiers are of the soldier type 4, which opens lane 4.
    EXPECT_TRUE(car.GetLineWithIndex(4)->IsUnlocked());
    EXPECT_EQ(LevelMgr::LineLv(), 5);
    EXPECT_EQ(car.GetLineWithIndex(3)->inMoveSoldierList.size(), 2u);
    // An index outside the lanes gives null, so callers have to check the result.
    EXPECT_EQ(car.GetLineWithIndex(5), nullptr);
    EXPECT_EQ(car.GetLineWithIndex(-1), nullptr);
    // A new run (Wait after a reset) gives the lanes back their first state.
    car.Recycle();
    EXPECT_FALSE(car.GetLineWithIndex(3)->IsUnlocked());
    EXPECT_EQ(LevelMgr::LineLv(), 3);
}

TEST_F(BattleCarView, SpawnPlacesLieAheadOfTheBusInTheirBandsAtLeastOneUnitApart) {
    Boot();
    Car().GetNode()->SetPosition({0.0f, 0.0f, 50.0f});
    for (const int land : {5, 6, 7}) {
        // The first argument counts the zombies of the wide band, the second those of the narrow
        // one; the wide ones come first in the list.
        const std::vector<glm::vec3> places = Car().GetZombieSpawnPosList(land, 10 - land);
        ASSERT_EQ(places.size(), 10u);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const glm::vec3& p = places[i];
            const bool isLand = static_cast<int>(i) < land;
            EXPECT_LE(std::abs(p.x), isLand ? 6.0f : 3.5f);
            EXPECT_EQ(p.y, 0.0f);
            // With the bus at z 50, both bands begin 20 units ahead; the wide one ends 50 ahead,
            // the narrow one 30 ahead.
            EXPECT_GE(p.z, 70.0f);
            EXPECT_LE(p.z, isLand ? 100.0f : 80.0f);
            // Comparing with the earlier places only still covers each pair once.
            for (std::size_t k = 0; k < i; ++k) EXPECT_GE(glm::distance(p, places[k]), 1.0f);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Saved values no bus can hold: each is logged and the bus starts from a sound state; the save itself
// is left as it was.
struct BadSave {
    // Names the case; its letters and digits become the test's name.
    const char* what;
    const char* lanes;
    const char* hp;
    int wave;
    int busLevel;
    double curHp;
    // Lanes expected to be open once the save is loaded.
    int unlocked;
    int errors; // -1: one or more, as the records report a bad stored number on each read
};

class BattleCarViewBadSave : public BattleFixture, public ::testing::WithParamInterface<BadSave> {};

TEST_P(BattleCarViewBadSave, IsLoggedAndNeverCrashesOrRewritesTheSave) {
    const BadSave& c = GetParam();
    LocalSave::SetString(CarInfo::SOLDIER_LV_LIST_KEY, c.lanes);
    LocalSave::SetString(CarInfo::CAR_HP_KEY, c.hp);
    LocalSave::SetInt(LevelMgr::WaveKey, c.wave);
    LocalSave::SetInt(SaveKeys::GunCurLevel, c.busLevel);
    LocalSave::SetInt("GameCount", 3);
    BootScene();
    Tick();
    ASSERT_NE(View().carView, nullptr);
    // The bus's own value after loading, which may differ from the stored one: a saved 1e9 becomes
    // the maximum, 200.
    EXPECT_NEAR(Car().curHp, c.curHp, 1e-3);
    int unlocked = 0;
    for (const LineView& lane : Car().lineViews) unlocked += lane.IsUnlocked() ? 1 : 0;
    EXPECT_EQ(unlocked, c.unlocked);
    if (c.errors < 0)
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    else
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors);
    Start();
    Seconds(1.0f);
    EXPECT_GT(Car().GetNode()->Position().z, 0.0f);
    // A wave of 0 or below must still lead to a valid floor index, hence the check for negatives.
    for (const GroundView* ground : View().groundViews) EXPECT_GE(ground->ShownFloor(), 0);
    // The first wave's starting squad is a purchase, saved with its gold; nothing else rewrites the lanes.
    if (LevelMgr::Wave() > 1)
        EXPECT_EQ(LocalSave::GetString(CarInfo::SOLDIER_LV_LIST_KEY, ""), c.lanes);
    else
        EXPECT_EQ(LocalSave::GetNestList<std::vector<int>>(CarInfo::SOLDIER_LV_LIST_KEY),
                  Car().GetSavedLvList());
    EXPECT_EQ(LocalSave::GetString(CarInfo::CAR_HP_KEY, ""), c.hp);
}

// Unreadable lanes start the bus at its full 200 even though 150 was stored, and a stored 0 also
// gives a full bus. The maximum of 10180 at level 500 fits 200 plus 20 for each of the 499 levels
// above the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleCarViewBadSave,
    ::testing::Values(
        BadSave{"more lanes than the bus", "[[1],[1],[1],[1],[1],[1],[1]]", "150", 3, 1, 150, 5, 0},
        BadSave{"more soldiers than stand points", "[[1,1,1,1,1,1,1,1],[],[],[],[]]", "150", 3, 1, 150, 3, 1},
        BadSave{"levels out of range", "[[0,-3],[],[],[2],[]]", "150", 3, 1, 150, 4, 2},
        BadSave{"hit points above the maximum", "[[1],[],[],[],[]]", "1e9", 3, 1, 200, 3, 1},
        BadSave{"garbage lanes", "{oops", "150", 3, 1, 200, 3, 1},
        BadSave{"wave 0", "[[1],[],[],[],[]]", "150", 0, 1, 150, 3, -1},
        BadSave{"negative wave", "[[1],[],[],[],[]]", "150", -5, 1, 150, 3, -1},
        BadSave{"wave 10^9", "[[1],[],[],[],[]]", "150", 1000000000, 1, 150, 3, -1},
        BadSave{"bus level beyond the models", "[]", "0", 3, 500, 10180, 3, 0},
        BadSave{"negative bus level", "[]", "0", 3, -4, 200, 3, 1},
        BadSave{"a far negative bus level", "[]", "0", 3, -50, 200, 3, 1}),
    [](const ::testing::TestParamInfo<BadSave>& c) {
        // GoogleTest does not accept spaces or signs in these names, so they are dropped: "wave
        // 10^9" becomes "wave109". Labels must stay distinct after that.
        std::string name;
        for (const char* ch = c.param.what; *ch; ++ch)
            if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
        return name;
    });

} // namespace
