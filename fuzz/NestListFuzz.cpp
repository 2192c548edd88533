// The saved lanes (nested lists of soldier levels) as text of any bytes, read as the bus reads them at
// boot; what was read saves and reads back the same.
#include "core/LocalSave.h"
#include "engine/log/Log.h"
#include "logic/CarInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    LocalSave::DeleteAll();
    LocalSave::SetString(CarInfo::SOLDIER_LV_LIST_KEY,
                         std::string_view(reinterpret_cast<const char*>(data), size));
    const CarInfo car;
    const std::vector<std::vector<int>> lanes = car.SoldierList();
    LocalSave::SetNestList(CarInfo::SOLDIER_LV_LIST_KEY, lanes);
    if (LocalSave::GetNestList<std::vector<int>>(CarInfo::SOLDIER_LV_LIST_KEY) != lanes) std::abort();
    car.CanInitCoin();
    return 0;
}
