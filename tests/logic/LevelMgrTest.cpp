/*
 * Drives the run of waves frame by frame and checks what LevelMgr sends, counts and stores. A test
 * writes the stored values first, then boots the managers, which read them, then registers inboxes
 * and advances time; messages such as SpawnZombie and UseProp land in those inboxes in order. Game
 * over is reached through BattleMgr, which brings about LevelMgr's reset of the run. LevelMgr is a
 * singleton with static run state, so a test that boots more than once has to reset it in between.
 * Waves, prop clocks and missiles advance only through the frames the test runs.
 */
#include "LogicFixture.h"

#include "engine/util/Random.h"
#include "logic/LevelMgr.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

using Lanes = std::vector<std::vector<int>>;

// Rows are added before any boot because Init builds the soldier records from the table. The fixed
// seed makes the random split of each wave the same on every run of the test.
class LogicLevelMgr : public LogicFixture {
protected:
    LogicLevelMgr() {
        AddNineSoldierRows();
        engine::Random::Seed(7);
    }
    // A later launch: the tutorial is over.
    void Boot(int gameCount = 1) {
        // Written before InitLogic, because the tutorial manager reads the count while it starts.
        // With no count stored, the tutorial begins at its first step.
        LocalSave::SetInt("GameCount", gameCount);
        InitLogic();
    }
    void Frame(float dt) {
        // The frame's time must be set before OnUpdate, which advances its clocks by it.
        engine::Time::BeginFrame(dt);
        level.OnUpdate();
    }
    // Frames of dt until `inbox` grows or `seconds` have passed; the seconds it took, or -1.
    float RunUntil(const std::vector<Payload>& inbox, float dt, float seconds) {
        // Messages already delivered do not count, only those that arrive from here on. `inbox` is
        // the live vector returned by Listen, so it grows while the frames run.
        const std::size_t before = inbox.size();
        float t = 0.0f;
        while (t < seconds) {
            Frame(dt);
            t += dt;
            // The frame that delivered the message is included in the time. With dt = 0.25 the sum
            // is exact in binary, so tests may compare it with ==; with 1/60 they need a
            // tolerance.
            if (inbox.size() > before) return t;
        }
        return -1.0f;
    }
    // Goes through StartBattle so that the change of state is announced and LevelMgr reacts;
    // assigning BattleMgr's state field would skip that.
    void GameOver() { BattleMgr::Instance().StartBattle(BattleState::GameOver); }

    LevelMgr& level = LevelMgr::Instance();
};

TEST_F(LogicLevelMgr, TheSoldierPriceIsComputedInSinglePrecision) {
    Boot();
    // The prices fit 25 + lv^1.5 + s^1.8, where s is lv / 5 rounded down. Level 4: 25 + 8 = 33.
    // Level 9: 25 + 27 + 1 = 53. Level 10: 25 + 31.6228 + 3.4822 = 60.1050.
    const std::pair<int, double> cases[] = {{0, 25.0},     {1, 26.0},     {2, 27.8284},  {3, 30.1962},
                                            {4, 33.0},     {5, 37.1803},  {6, 40.6969},  {9, 53.0},
                                            {10, 60.1050}, {11, 64.9651}, {20, 126.5685}};
    for (const auto& [costLv, price] : cases) {
        level.SetCostLv(costLv);
        const double cost = level.GetSoldierCost();
        EXPECT_NEAR(cost, price, 1e-4) << costLv;
        // The double returned carries no more precision than a float; a sum made in double would
        // fail here for levels with an irrational power, such as 2.
        EXPECT_EQ(cost, static_cast<double>(static_cast<float>(cost))) << costLv;
    }
    // Continues from 20, the last level of the table, and must write the new level to the store as
    // well.
    level.AddSoldierCost();
    EXPECT_EQ(level.CostLv(), 21);
    EXPECT_EQ(LocalSave::GetInt("Cost_Key", 0), 21);
}

TEST_F(LogicLevelMgr, InitReadsTheStoredRun) {
    LocalSave::SetInt("Wave_Key", 6);
    LocalSave::SetInt("BestWave_Key", 9);
    LocalSave::SetInt("Cost_Key", 4);
    // Leaves the static counter at 3 before the boot, so the 0 expected below shows that Init
    // clears it.
    LevelMgr::AddMoveSoldier();
    LevelMgr::AddMoveSoldier();
    LevelMgr::AddMoveSoldier();
    // Build rows too must be there before the boot: Init makes one record for each.
    AddBuildRow(0);
    AddBuildRow(1);
    Boot();
    EXPECT_EQ(LevelMgr::Wave(), 6);
    EXPECT_EQ(LevelMgr::BestWave(), 9);
    EXPECT_EQ(level.CostLv(), 4);
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 0);
    // The timer starts at 2 of 5 seconds, which leaves 3 seconds to the first wave.
    EXPECT_EQ(level.timerProxy.curTime, 2.0f);
    EXPECT_EQ(level.timerProxy.SplitTime, 5.0f);
    ASSERT_NE(LevelMgr::GetGameInfo(), nullptr);
    EXPECT_EQ(LevelMgr::GetGameInfo()->AllSoldierInfoCount(), 9);
    EXPECT_EQ(level.buildInfoList.size(), 2u);
    // Nine types repeat: (11 - 1) % 9 + 1 = 2.
    EXPECT_EQ(level.GetSoldierInfoWithLV(11)->SoldierID, 2);
}

TEST_F(LogicLevelMgr, ASecondInitDataIsAnErrorThatKeepsTheRecordsInUse) {
    AddBuildRow(0);
    Boot();
    // Pointers such as these are held while the game runs. Rebuilding the records would leave them
    // dangling, so a second InitData has to keep the very same objects.
    GameInfo* info = LevelMgr::GetGameInfo();
    BuildInfo* build = level.GetBuildInfo(0);
    SoldierInfo* soldier = level.GetSoldierInfoWithLV(1);
    // A row added after the boot makes a rebuild visible: the list would then have two entries
    // instead of one.
    AddBuildRow(1);
    level.InitData();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "LevelMgr.InitData runs once: the records in use are kept"));
    EXPECT_EQ(LevelMgr::GetGameInfo(), info);
    EXPECT_EQ(level.GetBuildInfo(0), build);
    EXPECT_EQ(level.buildInfoList.size(), 1u);
    EXPECT_EQ(level.GetSoldierInfoWithLV(1), soldier);
    EXPECT_EQ(soldier->SoldierID, 1);
}

TEST_F(LogicLevelMgr, TheRunStateChangesOnlyThroughItsOperations) {
    LevelMgr::RaiseUpSoldierLV(4);
    // The upper level only rises, so 2 after 4 changes nothing.
    LevelMgr::RaiseUpSoldierLV(2);
    EXPECT_EQ(LevelMgr::UpSoldierLV(), 4);
    // Goes up one step from its first value, 1.
    LevelMgr::RaiseLowSoldierLV();
    EXPECT_EQ(LevelMgr::LowSoldierLV(), 2);
    LevelMgr::AddMoveSoldier();
    LevelMgr::AddMoveSoldier();
    LevelMgr::RemoveMoveSoldier();
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 1);
    LevelMgr::ClearMoveSoldier();
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 0);
    LevelMgr::SetPropInUse(PropType::Missile, true);
    // A value that matches no prop is ignored and must not touch the three flags.
    LevelMgr::SetPropInUse(static_cast<PropType>(9), true);
    EXPECT_TRUE(LevelMgr::InUseMissileProp());
    EXPECT_FALSE(LevelMgr::InUseSlowDownProp());
    EXPECT_FALSE(LevelMgr::InUseInvincibleProp());
    // Reset puts the static state back to its first values and drops the records, so GetGameInfo
    // is null until the next InitData.
    level.Reset();
    EXPECT_EQ(LevelMgr::UpSoldierLV(), 1);
    EXPECT_EQ(LevelMgr::LowSoldierLV(), 1);
    EXPECT_FALSE(LevelMgr::InUseMissileProp());
    EXPECT_EQ(LevelMgr::GetGameInfo(), nullptr);
}

TEST_F(LogicLevelMgr, TheWaveAndBestWaveAreWhatTheStoreHolds) {
    Boot();
    LevelMgr::SetWave(6);
    // Written straight to the store, behind LevelMgr's back: BestWave must read the store each
    // time and not a copy of its own. Once the store is emptied, both waves fall back to their
    // defaults, 1 and 0.
    LocalSave::SetInt("BestWave_Key", 9);
    EXPECT_EQ(LevelMgr::Wave(), 6);
    EXPECT_EQ(LevelMgr::BestWave(), 9);
    engine::Store::Instance().DeleteAll();
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_EQ(LevelMgr::BestWave(), 0);
}

TEST_F(LogicLevelMgr, AFreshInstallStartsAtWaveOne) {
    // Calls InitLogic and not Boot, so the store holds nothing at all, not even a game count.
    InitLogic();
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_EQ(LevelMgr::BestWave(), 0);
    EXPECT_EQ(level.CostLv(), 0);
    EXPECT_EQ(level.GetSuccessReward(), 20.0);
}

TEST_F(LogicLevelMgr, TheFirstWaveComesThreeSecondsAfterTheRunStarts) {
    Boot();
    const auto& spawns = Listen(SendType::SpawnZombie);
    const float t = RunUntil(spawns, 1.0f / 60.0f, 10.0f);
    // One and a half frames of slack, since 1/60 is not exact in binary and a wave can only start
    // on a frame.
    EXPECT_NEAR(t, 3.0f, 1.5f / 60.0f);
    EXPECT_TRUE(LevelMgr::InBattle());
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].Get<int>(0), 1);
    // While the wave runs no other wave comes.
    EXPECT_LT(RunUntil(spawns, 1.0f / 60.0f, 30.0f), 0.0f);
}

TEST_F(LogicLevelMgr, AWonWaveStartsTheNextFiveSecondsLater) {
    Boot();
    const auto& spawns = Listen(SendType::SpawnZombie);
    RunUntil(spawns, 0.25f, 10.0f);
    // The arguments are whether the wave was won, the soldiers by lane, the bus's health and the
    // distance driven. A win ends the battle and moves the wave on by one.
    level.SaveData(true, {{1, 2}, {}, {}}, 150.0, 42.0f);
    EXPECT_FALSE(LevelMgr::InBattle());
    EXPECT_EQ(LevelMgr::Wave(), 2);
    // The whole 5 seconds, unlike the 3 before the first wave: after a spawn the timer starts
    // again from 0, not from 2.
    EXPECT_EQ(RunUntil(spawns, 0.25f, 20.0f), 5.0f);
    EXPECT_EQ(spawns.back().Get<int>(0), 2);
}

TEST_F(LogicLevelMgr, NoWaveComesWhileTheTutorialRuns) {
    // With no stored game count the tutorial starts, which is what this test needs.
    InitLogic();
    ASSERT_EQ(TutorialMgr::Instance().CurTutorialType, TutorialType::SelectLine1);
    const auto& spawns = Listen(SendType::SpawnZombie);
    for (TutorialType step :
         {TutorialType::SelectLine1, TutorialType::MergeSoldier2, TutorialType::BuySoldier}) {
        TutorialMgr::Instance().CurTutorialType = step;
        // 20 seconds would be enough for several waves if the timer were not held back during
        // these steps.
        EXPECT_LT(RunUntil(spawns, 1.0f / 60.0f, 20.0f), 0.0f) << Name(step);
        EXPECT_FALSE(LevelMgr::InBattle());
    }
    // The timer was held 3 s before its expiry, so the first wave follows the tutorial within 3 s.
    TutorialMgr::Instance().CurTutorialType = TutorialType::None;
    const float t = RunUntil(spawns, 1.0f / 60.0f, 10.0f);
    EXPECT_GT(t, 0.0f);
    EXPECT_LE(t, 3.0f + 1.5f / 60.0f);
}

TEST_F(LogicLevelMgr, EveryWaveIsTenZombiesWithFiveToSevenOnTheRoad) {
    Boot();
    const auto& spawns = Listen(SendType::SpawnZombie);
    std::set<int> landCounts;
    for (int wave = 0; wave < 60; ++wave) {
        // An assert and not an expectation: back() on an empty inbox would be undefined behaviour.
        ASSERT_GT(RunUntil(spawns, 0.5f, 20.0f), 0.0f);
        const Payload& p = spawns.back();
        const int land = p.Get<int>(1);
        EXPECT_GE(land, 5);
        EXPECT_LE(land, 7);
        // The road's zombies and the rest share ten, for example 6 and 4.
        EXPECT_EQ(land + p.Get<int>(2), 10);
        landCounts.insert(land);
        // Ends the battle without SaveData, so the timer runs again; in all 60 rounds the wave
        // number stays the same.
        LevelMgr::SetInBattle(false);
    }
    // Sixty draws from the fixed seed must produce each of the three counts, which rules out a
    // range that is too narrow.
    EXPECT_EQ(landCounts, (std::set<int>{5, 6, 7}));
}

TEST_F(LogicLevelMgr, WinningWaveFourMovesTheRoadToItsSecondScene) {
    // Stored before the boot, so the run starts on wave 4 in scene 0 and a single win reaches wave
    // 5.
    LocalSave::SetInt("Wave_Key", 4);
    Boot();
    std::vector<int> shown;
    level.SetWaveDisplay([&](int wave) { shown.push_back(wave); });
    EXPECT_EQ(level.GetSceneIndex(), 0);
    level.SaveData(true, {{}, {}, {}}, 100.0, 0.0f);
    EXPECT_EQ(LocalSave::GetInt("Wave_Key", 0), 5);
    EXPECT_EQ(level.GetSceneIndex(), 1);
    EXPECT_EQ(LocalSave::GetInt("SCENE_INDEX_KEY", 0), 1);
    EXPECT_EQ(shown, (std::vector<int>{5}));
}

TEST_F(LogicLevelMgr, ALostWaveSavesTheBusButCountsNothing) {
    Boot();
    // Set by hand, as no wave has been spawned. A loss leaves the flag on, where a win would clear
    // it.
    LevelMgr::SetInBattle(true);
    level.SaveData(false, {{4}, {2, 2}, {}}, 35.5, 120.0f);
    EXPECT_TRUE(LevelMgr::InBattle());
    EXPECT_EQ(LevelMgr::Wave(), 1);
    const CarInfo& car = *LevelMgr::GetGameInfo()->CarInfo;
    EXPECT_EQ(car.SoldierList(), (Lanes{{4}, {2, 2}, {}}));
    EXPECT_EQ(car.CurHp(), 35.5);
    // The health is kept in the store as text, which is why it is read back as a string.
    EXPECT_EQ(LocalSave::GetString("CAR_HP_Key", ""), "35.5");
    EXPECT_EQ(car.MoveDis(), 120.0f);
}

TEST_F(LogicLevelMgr, NothingIsSavedOnceTheRunIsOver) {
    Boot();
    // Assigned directly, so nothing is announced and the run is not reset. The checks then show
    // that SaveData itself looks at the state and returns before it writes.
    BattleMgr::Instance().state = BattleState::GameOver;
    LevelMgr::SetInBattle(true);
    level.SaveData(true, {{4}}, 35.5, 120.0f);
    EXPECT_TRUE(LevelMgr::InBattle());
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_TRUE(LevelMgr::GetGameInfo()->CarInfo->SoldierList().empty());
    // Asks for the key and not its value, because a missing wave reads as 1 and would hide a write
    // of 1.
    EXPECT_FALSE(LocalSave::HasKey("Wave_Key"));
    EXPECT_FALSE(LocalSave::HasKey("CAR_HP_Key"));
}

TEST_F(LogicLevelMgr, AGameOverWithANewRecordResetsTheRun) {
    LocalSave::SetInt("BestWave_Key", 9);
    // Starting gold at level 2 is worth 125, the amount the reset has to put in place of the 9000
    // below.
    LocalSave::SetInt("GOLD_CUR_LEVEL", 2);
    Boot(4);
    // From here to the game over, the values are moved away from where a run starts, so that each
    // check after it can tell a reset from a value never touched.
    LevelMgr::SetWave(12);
    level.SetCostLv(17);
    LevelMgr::SetLineLv(5);
    LevelMgr::RaiseLowSoldierLV();
    LevelMgr::RaiseLowSoldierLV();
    LevelMgr::RaiseUpSoldierLV(8);
    LevelMgr::AddMoveSoldier();
    LevelMgr::AddMoveSoldier();
    LevelMgr::SetInBattle(true);
    // The reset must bring this back to 2, or the next run's first wave would come after 1 second
    // instead of 3.
    level.timerProxy.curTime = 4.0f;
    level.SaveData(false, {{3, 3}, {5}, {}, {}}, 60.0, 80.0f);
    LevelMgr::GetGameInfo()->CarInfo->GetMoveReward(true);
    CurrencyMgr::Instance().SetGold(9000);
    // Indexed by the prop's enum value, as the loop further down reads it.
    LevelMgr::GetGameInfo()->propUseCount = {2, 1, 3};
    std::vector<int> shown;
    level.SetWaveDisplay([&](int wave) { shown.push_back(wave); });

    GameOver();

    EXPECT_EQ(LevelMgr::BestWave(), 12);
    EXPECT_EQ(LocalSave::GetInt("BestWave_Key", 0), 12);
    // The event holds the new best, 12, and the game count before it goes from 4 to 5. The second
    // event has no values and needs json::array(), because an empty pair of braces would make a
    // null.
    EXPECT_EQ(
        EventsWithoutTime(),
        (std::vector<nlohmann::json>{{{"name", "GameFail_NewRecord"}, {"values", {12, 4}}},
                                     {{"name", "level_Total_Count"}, {"values", nlohmann::json::array()}}}));
    EXPECT_EQ(TutorialMgr::Instance().GameCount(), 5);
    EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 5);
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 0);
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_EQ(LocalSave::GetInt("Wave_Key", 0), 1);
    EXPECT_EQ(level.CostLv(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(LocalSave::GetInt("Cost_Key", -1), 0);
    EXPECT_EQ(LevelMgr::LineLv(), 3);
    EXPECT_EQ(LevelMgr::LowSoldierLV(), 1);
    EXPECT_EQ(LevelMgr::UpSoldierLV(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 125.0);
    EXPECT_EQ(level.timerProxy.curTime, 2.0f);
    EXPECT_FALSE(LevelMgr::InBattle());
    // The next run's props cost their first price.
    for (PropType prop : {PropType::SlowDown, PropType::Invincible, PropType::Missile})
        EXPECT_EQ(LevelMgr::GetGameInfo()->propUseCount[static_cast<std::size_t>(prop)], 0) << Name(prop);
    const CarInfo& car = *LevelMgr::GetGameInfo()->CarInfo;
    // The lanes are emptied but not removed: four were saved, four remain.
    EXPECT_EQ(car.SoldierList(), (Lanes{{}, {}, {}, {}}));
    EXPECT_EQ(car.CurHp(), 0.0);
    EXPECT_EQ(car.MoveDis(), 0.0f);
    EXPECT_EQ(car.MoveReward(), 0);
    EXPECT_EQ(shown, (std::vector<int>{1}));
}

TEST_F(LogicLevelMgr, AGameOverWithoutARecordReportsTheOldBest) {
    LocalSave::SetInt("BestWave_Key", 9);
    Boot(2);
    LevelMgr::SetWave(5);
    GameOver();
    // Wave 5 does not beat 9, so the best stays. The event reports that old best and not the wave
    // reached, with the count before it is raised to 3.
    EXPECT_EQ(LevelMgr::BestWave(), 9);
    EXPECT_EQ(EventsWithoutTime(), (std::vector<nlohmann::json>{{{"name", "GameFail"}, {"values", {9, 2}}}}));
    EXPECT_EQ(LevelMgr::Wave(), 1);
    EXPECT_EQ(TutorialMgr::Instance().GameCount(), 3);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100.0);
}

TEST_F(LogicLevelMgr, TheNextRunsFirstWaveComesThreeSecondsAfterItStarts) {
    Boot();
    const auto& spawns = Listen(SendType::SpawnZombie);
    RunUntil(spawns, 0.25f, 10.0f);
    GameOver();
    BattleMgr::Instance().StartBattle(BattleState::Game);
    // Game over put the timer back to 2, so the new run waits 3 seconds, although a wave was still
    // running when the old one ended.
    EXPECT_EQ(RunUntil(spawns, 0.25f, 10.0f), 3.0f);
    EXPECT_EQ(spawns.back().Get<int>(0), 1);
}

TEST_F(LogicLevelMgr, OnlyWaitAndGameRefreshTheWaveDisplay) {
    Boot();
    LevelMgr::SetWave(3);
    std::vector<int> shown;
    level.SetWaveDisplay([&](int wave) { shown.push_back(wave); });
    for (BattleState s : {BattleState::Wait, BattleState::City, BattleState::WaitRevive, BattleState::Pause,
                          BattleState::None, BattleState::Game})
        BattleMgr::Instance().StartBattle(s);
    // Six changes of state, two refreshes: one from Wait and one from Game, both showing wave 3.
    EXPECT_EQ(shown, (std::vector<int>{3, 3}));
    EXPECT_TRUE(Events().empty());
}

TEST_F(LogicLevelMgr, SwitchingAPropSetsItsFlagAndRefreshesTheGoldButtons) {
    // Needed even though no records are read: the boot registers LevelMgr for the UseProp message.
    Boot();
    const auto& gold = Listen(SendType::GoldChange);
    for (PropType type : {PropType::SlowDown, PropType::Invincible, PropType::Missile}) {
        Send::SendMsg(SendType::UseProp, Payload(type, true));
        EXPECT_TRUE(LevelMgr::IsInUseProp(type)) << Name(type);
    }
    ASSERT_EQ(gold.size(), 3u);
    // The gold message carries no amount; it only tells listeners to look again.
    EXPECT_TRUE(gold[0].Empty());
    Send::SendMsg(SendType::UseProp, Payload(PropType::Invincible, false));
    EXPECT_FALSE(LevelMgr::InUseInvincibleProp());
    EXPECT_TRUE(LevelMgr::InUseSlowDownProp());
    // A value that is no prop reads as off.
    EXPECT_FALSE(LevelMgr::IsInUseProp(static_cast<PropType>(9)));
}

TEST_F(LogicLevelMgr, ThePropsRunOutOnTheirOwnClocks) {
    Boot();
    const auto& used = Listen(SendType::UseProp);
    // Sets the flag without sending UseProp, so what arrives in `used` comes from props running
    // out.
    LevelMgr::SetPropInUse(PropType::SlowDown, true);
    LevelMgr::SetPropInUse(PropType::Invincible, true);
    EXPECT_EQ(level.GetInvincibleProgress(), 1.0f);
    std::vector<std::pair<float, PropType>> ended;
    float t = 0.0f;
    while (t < 100.0f) {
        Frame(0.25f);
        t += 0.25f;
        // Exact comparison works since t is a sum of quarters. Half of 30 seconds leaves 0.5 for
        // Invincible, and SlowDown has 1 - 15 / 90 = 0.8333 left.
        if (t == 15.0f) {
            EXPECT_EQ(level.GetInvincibleProgress(), 0.5f);
            EXPECT_NEAR(level.GetSlowDownProgress(), 1.0f - 15.0f / 90.0f, 1e-6);
        }
        // Collects everything that arrived in this frame, so two props ending together would both
        // be recorded with the same time.
        for (std::size_t i = ended.size(); i < used.size(); ++i)
            ended.push_back({t, used[i].Get<PropType>(0)});
    }
    EXPECT_EQ(ended, (std::vector<std::pair<float, PropType>>{{30.0f, PropType::Invincible},
                                                              {90.0f, PropType::SlowDown}}));
    for (const Payload& p : used) EXPECT_FALSE(p.Get<bool>(1));
    EXPECT_FALSE(LevelMgr::InUseInvincibleProp());
    EXPECT_FALSE(LevelMgr::InUseSlowDownProp());
    // Running out sets the clock back to 0, so the progress reads full again for the next use.
    EXPECT_EQ(level.invincibleTime, 0.0f);
    EXPECT_EQ(level.GetSlowDownProgress(), 1.0f);
}

TEST_F(LogicLevelMgr, InvincibilityEndsOnTheFirstFrameAtOrAfterThirtySeconds) {
    Boot();
    const auto& used = Listen(SendType::UseProp);
    LevelMgr::SetPropInUse(PropType::Invincible, true);
    float clock = 0.0f;
    float previousProgress = 1.0f;
    while (used.empty()) {
        Frame(1.0f / 60.0f);
        // Stops the loop if the prop never ends; otherwise `used` would stay empty forever.
        ASSERT_LT(clock, 31.0f);
        if (used.empty()) {
            EXPECT_LT(level.GetInvincibleProgress(), previousProgress);
            previousProgress = level.GetInvincibleProgress();
            // Read only while the prop is on, because the frame that ends it sets the clock to 0.
            // `clock` therefore holds the last value before the end: below 30, and one more frame
            // takes it to 30 or beyond.
            clock = level.invincibleTime;
        }
    }
    EXPECT_LT(clock, 30.0f);
    EXPECT_GE(clock + 1.0f / 60.0f, 30.0f);
    EXPECT_EQ(used[0].Get<PropType>(0), PropType::Invincible);
}

TEST_F(LogicLevelMgr, SwitchingOnAPropThatIsOnDoesNotExtendIt) {
    Boot();
    const auto& used = Listen(SendType::UseProp);
    LevelMgr::GetGameInfo()->TryUseProp(PropType::Invincible, true);
    // 80 frames are 20 seconds, and the 40 after the second use add 10, so the prop ends at 30
    // counted from the first use.
    for (int i = 0; i < 80; ++i) Frame(0.25f);
    LevelMgr::GetGameInfo()->TryUseProp(PropType::Invincible, true);
    for (int i = 0; i < 40; ++i) Frame(0.25f);
    // Two messages for switching on and one for switching off. Had the second use restarted the
    // clock, the end would come at 50 seconds and only two would be here.
    ASSERT_EQ(used.size(), 3u);
    EXPECT_FALSE(used[2].Get<bool>(1));
}

TEST_F(LogicLevelMgr, MissilesLaunchEveryOneAndAHalfSecondsWhileThePropIsOn) {
    Boot();
    const auto& launches = Listen(SendType::LaunchMissile);
    const auto& used = Listen(SendType::UseProp);
    LevelMgr::SetPropInUse(PropType::Missile, true);
    std::vector<int> frames;
    // 300 frames are 75 seconds, 15 more than the prop lasts, so launches after its end would be
    // caught.
    for (int frame = 1; frame <= 300; ++frame) {
        const std::size_t before = launches.size();
        Frame(0.25f);
        if (launches.size() > before) frames.push_back(frame);
    }
    // 60 s at 0.25 s a frame: a launch every 6 frames, the last on the frame the prop runs out.
    ASSERT_EQ(frames.size(), 40u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 6 * static_cast<int>(i + 1));
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].Get<PropType>(0), PropType::Missile);
    EXPECT_FALSE(used[0].Get<bool>(1));
    EXPECT_EQ(level.GetMissileProgress(), 1.0f);
}

TEST_F(LogicLevelMgr, TheOvershootOfAMissileFrameIsDropped) {
    Boot();
    const auto& launches = Listen(SendType::LaunchMissile);
    LevelMgr::SetPropInUse(PropType::Missile, true);
    // The clock reads 1, then 2, launches and goes back to 0 instead of keeping the extra 0.5.
    // Kept remainders would give 60 / 1.5 = 40 launches instead of 30.
    for (int frame = 0; frame < 60; ++frame) Frame(1.0f);
    // 1 s frames reach 1.5 s only every second frame.
    EXPECT_EQ(launches.size(), 30u);
}

TEST_F(LogicLevelMgr, TheMissileClockBetweenLaunchesSurvivesTheEndOfTheProp) {
    Boot();
    const auto& launches = Listen(SendType::LaunchMissile);
    // Stands for time left over from an earlier use. Switching the prop on does not clear it, so
    // 1.0 + 0.25 + 0.25 reaches 1.5 on the second frame; from 0 it would take six.
    level.missileSpawnTime = 1.0f;
    LevelMgr::SetPropInUse(PropType::Missile, true);
    Frame(0.25f);
    EXPECT_TRUE(launches.empty());
    Frame(0.25f);
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(LogicLevelMgr, TheRunRewardGrowsWithTheWaveUpToTwoHundred) {
    Boot();
    // 20 per wave, held between 20 and 200: wave 3 pays 60, wave 0 is lifted to 20, and wave 25
    // would be 500 but pays 200.
    const std::pair<int, double> cases[] = {{0, 20}, {1, 20}, {3, 60}, {10, 200}, {25, 200}};
    for (const auto& [wave, reward] : cases) {
        LevelMgr::SetWave(wave);
        EXPECT_EQ(level.GetSuccessReward(), reward) << wave;
    }
}

TEST_F(LogicLevelMgr, StoredNumbersOutOfRangeReadAsTheDefault) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int wave, bestWave, costLv;
        int errors;
    };
    constexpr int max = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"in range", [] { LocalSave::SetInt("Cost_Key", 3); }, 1, 0, 3, 0},
        {"negative cost level", [] { LocalSave::SetInt("Cost_Key", -4); }, 1, 0, 0, 1},
        {"cost level as text", [] { LocalSave::SetString("Cost_Key", "abc"); }, 1, 0, 0, 1},
        {"cost level at the int limit", [] { LocalSave::SetInt("Cost_Key", max); }, 1, 0, 0, 1},
        {"wave 0 and a negative best",
         [] {
             LocalSave::SetInt("Wave_Key", 0);
             LocalSave::SetInt("BestWave_Key", -1);
         },
         1, 0, 0, 2},
        {"waves whose reward leaves the int range",
         [] {
             LocalSave::SetInt("Wave_Key", max / 20);
             LocalSave::SetInt("BestWave_Key", max);
         },
         1, 0, 0, 2},
        {"waves as floats",
         [] {
             // Both numbers would be fine as integers. The stored type has to match too, so a
             // float and a string count as bad values.
             LocalSave::SetFloat("Wave_Key", 7.0f);
             LocalSave::SetString("BestWave_Key", "9");
         },
         1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a fresh boot: the records are built once per process.
        LevelMgr::Instance().Reset();
        engine::Store::Instance().DeleteAll();
        // After DeleteAll, which would wipe it; without a count the boot would start the tutorial.
        LocalSave::SetInt("GameCount", 1);
        c.store();
        const int errors = log.Count(engine::LogLevel::Error);
        InitLogic();
        // Wave and BestWave are called once each before the errors are counted, because each call
        // reads the store and logs again. An extra call up here would upset the expected number,
        // so GetSuccessReward, which depends on the wave, comes after the count.
        EXPECT_EQ(LevelMgr::Wave(), c.wave);
        EXPECT_EQ(LevelMgr::BestWave(), c.bestWave);
        EXPECT_EQ(level.CostLv(), c.costLv);
        // Each read of a bad stored wave says so.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + c.errors);
        const double price = level.GetSoldierCost();
        // 25 is the price at cost level 0, the lowest there is.
        EXPECT_TRUE(std::isfinite(price) && price >= 25.0) << price;
        EXPECT_EQ(level.GetSuccessReward(), 20.0);
        // The next pass boots the same object again, so what this boot left in it is cleared
        // first.
        level.ClearMsg();
        level.buildInfoList.clear();
    }
}

} // namespace
