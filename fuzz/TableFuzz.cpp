// A table text of any bytes: split into rows, then loaded as one record type (picked by the first byte,
// which is on the table's ignored first line), so each typed getter (int, float, double, bool, string,
// enum) reads cells it did not expect.
#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefBuild.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <class TKey, class TValue>
void LoadAs(RefCache<TKey, TValue>& cache, const TextAsset& text) {
    D2TableMgr::LoadByText(cache, &text, 2, 3);
    cache.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const TextAsset text{"fuzz", std::string(reinterpret_cast<const char*>(data), size)};
    D2TableMgr::LoadTableByText(text.name, text.text, 2, 3);
    switch (size ? data[0] % 8 : 0) {
    case 0:
        LoadAs(RefBuild::cacheMap, text);
        break;
    case 1:
        LoadAs(RefLanguage::cacheMap, text);
        break;
    case 2:
        LoadAs(RefShop::cacheMap, text);
        break;
    case 3:
        LoadAs(RefSign::cacheMap, text);
        break;
    case 4:
        LoadAs(RefSoldier::cacheMap, text);
        break;
    case 5:
        LoadAs(RefTask::cacheMap, text);
        break;
    case 6:
        LoadAs(RefUnits::cacheMap, text);
        break;
    default:
        LoadAs(RefZombie::cacheMap, text);
        break;
    }
    return 0;
}
