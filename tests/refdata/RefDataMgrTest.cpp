/*
 * Checks the loading of whole tables, both directly through InitBasic and LoadGeneric and as
 * routines through Init and Co_LoadGeneric. Tests that don't call AssetsDir read the game's
 * shipped tables, so they also guard that data: changing a row count or an id order there fails
 * here. The static counter RefDataMgr::pendings links the two ways of loading: it must be back at
 * 0 after a load, and a routine waits on it.
 */
#include "refdata/RefDataMgr.h"

#include "RefDataFixture.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the lines in logging order, so the tests can check the order of the tables as well as
// their counts.
std::vector<std::string> InfoLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Info) out.push_back(line.text);
    return out;
}

} // namespace

using RefDataMgrBoot = RefDataFixture;

TEST_F(RefDataMgrBoot, InitBasicLoadsTheFiveShippedTablesWithoutAnError) {
    RefDataMgr::Instance().InitBasic();

    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_THAT(InfoLines(log),
                ElementsAre("LoadTable:<shop> start ...", "LoadTable:<shop> end !!! cnt:3",
                            "LoadTable:<units> start ...", "LoadTable:<units> end !!! cnt:108",
                            "LoadTable:<build> start ...", "LoadTable:<build> end !!! cnt:8",
                            "LoadTable:<soldier> start ...", "LoadTable:<soldier> end !!! cnt:9",
                            "LoadTable:<zombie> start ...", "LoadTable:<zombie> end !!! cnt:10"));
    // InitBasic leaves these three tables alone; a separate test below loads them.
    EXPECT_TRUE(RefLanguage::cacheMap.Empty());
    EXPECT_TRUE(RefSign::cacheMap.Empty());
    EXPECT_TRUE(RefTask::cacheMap.Empty());
}

TEST_F(RefDataMgrBoot, ShippedTablesHoldEveryIdTheGameAsksFor) {
    RefDataMgr::Instance().InitBasic();

    // The spawner's zombie types.
    for (int id = 1; id <= 10; ++id) {
        const RefZombie* zombie = RefZombie::GetRef(id);
        ASSERT_NE(zombie, nullptr) << id;
        EXPECT_GT(zombie->BaseHP, 0.0) << id;
        EXPECT_GT(zombie->BaseMoveSpeed, 0.0f) << id;
        // The rate has to stay a fraction from 0 to 1.
        EXPECT_GE(zombie->RangedRate, 0.0f) << id;
        EXPECT_LE(zombie->RangedRate, 1.0f) << id;
    }
    // One soldier per gun type, ids 1 to 9 in the gun order, so ids 3 and 4 open lanes 3 and 4.
    int soldierId = 1;
    // The cache is walked in file order, so comparing with a running counter checks that the ids
    // rise by one without a gap or a swap.
    for (const auto& entry : RefSoldier::cacheMap) {
        EXPECT_EQ(entry.record->SoldierId, soldierId);
        EXPECT_EQ(static_cast<int>(entry.record->GunType), soldierId);
        EXPECT_FALSE(entry.record->GunName.empty());
        ++soldierId;
    }
    // Nine rows leave the counter at 10. A short or empty table would pass the loop above
    // unnoticed and is caught here.
    EXPECT_EQ(soldierId, 10);
    // Buildings are found by their position, so ids run 0, 1, 2 ...; nothing divides by zero.
    int buildId = 0;
    for (const auto& entry : RefBuild::cacheMap) {
        // The counter starts at 0 here, while soldier ids start at 1.
        EXPECT_EQ(entry.record->BuildId, buildId++);
        EXPECT_GT(entry.record->UnlockCost, 0.0);
        EXPECT_GT(entry.record->RewardTime, 0);
        EXPECT_GT(entry.record->BuildHeight, 0.0f);
    }
    int unitsId = 0;
    for (const auto& entry : RefUnits::cacheMap) EXPECT_EQ(entry.record->UnitsID, unitsId++);
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    EXPECT_EQ(RefUnits::GetRef(2)->Part, "B");
    EXPECT_EQ(RefUnits::GetRef(3)->Part, "T");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(RefDataMgrBoot, TheHeaderOnlyTablesParse) {
    RefDataMgr::LoadGeneric(RefLanguage::cacheMap);
    RefDataMgr::LoadGeneric(RefSign::cacheMap);
    RefDataMgr::LoadGeneric(RefTask::cacheMap);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "LoadTable:<language> end !!! cnt:0"));
}

TEST_F(RefDataMgrBoot, AMissingTableLogsAndLeavesItsCacheEmpty) {
    // Moves the assets root to an empty folder; otherwise the shipped zombie table would load.
    AssetsDir();
    RefDataMgr::LoadGeneric(RefZombie::cacheMap);

    EXPECT_THAT(Errors(), ElementsAre("Failed Load_RefData from refdata/zombie"));
    // The end line is logged even though nothing was read, so a missing table still finishes its
    // load.
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "LoadTable:<zombie> end !!! cnt:0"));
    EXPECT_TRUE(RefZombie::cacheMap.Empty());
    EXPECT_EQ(RefDataMgr::pendings, 0);
    // Has to come after the check of Errors(), because a failed lookup logs an error of its own.
    EXPECT_EQ(RefZombie::GetRef(1), nullptr);
}

using RefDataMgrRoutine = RefDataFixture;

TEST_F(RefDataMgrRoutine, InitLoadsTheSameTablesOneAfterAnother) {
    // Start runs the routine up to its first real wait. No frame is stepped here, so the whole of
    // Init must complete inside this call.
    const engine::RoutineHandle handle =
        engine::RoutineRunner::Instance().Start(RefDataMgr::Instance().Init());
    // The loads are synchronous, so nothing is left waiting.
    EXPECT_FALSE(engine::RoutineRunner::Instance().IsRunning(handle));
    // Unlike InitBasic, the routine logs no start line for each table, only one pair of lines
    // around the whole run.
    EXPECT_THAT(InfoLines(log),
                ElementsAre("RefDataMgr Init Start!!!", "LoadTable:<shop> end !!! cnt:3",
                            "LoadTable:<units> end !!! cnt:108", "LoadTable:<build> end !!! cnt:8",
                            "LoadTable:<soldier> end !!! cnt:9", "LoadTable:<zombie> end !!! cnt:10",
                            "RefDataMgr Init End!!!"));
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(RefDataMgrRoutine, CoLoadGenericWaitsWhileAnotherLoadIsPending) {
    // Stands in for a load that some other code has begun and not finished.
    RefDataMgr::pendings = 1;
    engine::RoutineRunner& runner = engine::RoutineRunner::Instance();
    const engine::RoutineHandle handle = runner.Start(RefDataMgr::Co_LoadGeneric(RefZombie::cacheMap));
    // The records are in the cache before the wait begins. A running routine therefore does not
    // mean its table is absent; it is waiting for the shared counter to drop to 0.
    EXPECT_EQ(RefZombie::cacheMap.Count(), 10);
    EXPECT_TRUE(runner.IsRunning(handle));

    engine::Time::BeginFrame(1.0f / 60.0f);
    // A full frame passes with the counter still at 1, which shows that the routine checks it
    // again and does not just skip one frame.
    runner.Step();
    EXPECT_TRUE(runner.IsRunning(handle));
    // Only the counter changes between the two steps, so it alone lets the routine end.
    RefDataMgr::pendings = 0;
    engine::Time::BeginFrame(1.0f / 60.0f);
    runner.Step();
    EXPECT_FALSE(runner.IsRunning(handle));
}
