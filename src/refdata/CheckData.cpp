#include "refdata/CheckData.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "refdata/RefBuild.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefShop.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// What the game needs beyond well-formed rows: every id it asks for, and no value that a
// formula divides by.
void CheckContents() {
    for (int id = 1; id <= 10; ++id)
        if (!RefZombie::cacheMap.Find(id))
            engine::Log::Error(
                fmt::format("check-data: zombie has no ZombieID {0} (waves spawn types 1 to 10)", id));
    if (RefSoldier::cacheMap.Empty()) engine::Log::Error("check-data: soldier has no rows");
    if (RefBuild::cacheMap.Empty()) engine::Log::Error("check-data: build has no rows");
    int index = 0;
    for (const auto& entry : RefBuild::cacheMap) {
        const RefBuild& b = *entry.record;
        if (b.BuildId != index)
            engine::Log::Error(
                fmt::format("check-data: build row {0} has BuildId {1}; ids must be 0, 1, 2 ... "
                            "in table order",
                            index, b.BuildId));
        if (b.UnlockCost <= 0)
            engine::Log::Error(fmt::format("check-data: build {0} needs an UnlockCost above 0", b.BuildId));
        if (b.RewardTime <= 0)
            engine::Log::Error(fmt::format("check-data: build {0} needs a RewardTime above 0", b.BuildId));
        ++index;
    }
    index = 0;
    for (const auto& entry : RefUnits::cacheMap) {
        if (entry.record->UnitsID != index)
            engine::Log::Error(
                fmt::format("check-data: units row {0} has UnitsID {1}; ids must be 0, 1, 2 ... "
                            "in table order",
                            index, entry.record->UnitsID));
        ++index;
    }
}

template <class TCache>
void PrintCount(const char* table, const TCache& cache) {
    std::cout << "refdata/" << table << ": " << cache.Count() << " records\n";
}

} // namespace

int RunCheckData(const std::string& assetsDir) {
    // Otherwise a mistyped path reads as every table missing.
    std::error_code error;
    if (!std::filesystem::is_directory(assetsDir, error)) {
        engine::Log::Error(fmt::format("check-data: {0} is not a folder", assetsDir));
        return 1;
    }
    engine::Assets::SetRoot(assetsDir);
    RefShop::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefBuild::cacheMap.Clear();
    RefSoldier::cacheMap.Clear();
    RefZombie::cacheMap.Clear();

    int errors = 0;
    const int listener = engine::Log::AddListener([&errors](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    RefDataMgr::Instance().InitBasic();
    CheckContents();
    engine::Log::RemoveListener(listener);

    PrintCount("shop", RefShop::cacheMap);
    PrintCount("units", RefUnits::cacheMap);
    PrintCount("build", RefBuild::cacheMap);
    PrintCount("soldier", RefSoldier::cacheMap);
    PrintCount("zombie", RefZombie::cacheMap);
    std::cout.flush();
    return errors == 0 ? 0 : 1;
}
