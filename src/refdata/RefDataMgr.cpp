/*
 * Fills the record caches of five tables, either in one blocking call or as a routine that waits
 * frame by frame; both go through the tables in the same order.
 */
#include "refdata/RefDataMgr.h"

#include "engine/routine/RoutineRunner.h"
#include "refdata/RefBuild.h"
#include "refdata/RefShop.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"

#include <vector>

void RefDataMgr::InitBasic() {
    LoadGeneric(RefShop::cacheMap);
    LoadGeneric(RefUnits::cacheMap);
    LoadGeneric(RefBuild::cacheMap);
    LoadGeneric(RefSoldier::cacheMap);
    LoadGeneric(RefZombie::cacheMap);
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    std::vector<engine::Routine> loads;
    loads.push_back(Co_LoadGeneric(RefShop::cacheMap));
    loads.push_back(Co_LoadGeneric(RefUnits::cacheMap));
    loads.push_back(Co_LoadGeneric(RefBuild::cacheMap));
    loads.push_back(Co_LoadGeneric(RefSoldier::cacheMap));
    loads.push_back(Co_LoadGeneric(RefZombie::cacheMap));
    engine::RoutineRunner& runner = engine::RoutineRunner::Instance();
    for (engine::Routine& load : loads) {
        // The next load starts only after the runner reports this one finished. RefBase keeps the
        // row being read in one static, so interleaved loads could read each other's cells.
        const engine::RoutineHandle handle = runner.Start(std::move(load));
        while (runner.IsRunning(handle)) co_await engine::NextFrame{};
    }
    engine::Log::Info("RefDataMgr Init End!!!");
}
