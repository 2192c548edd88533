#pragma once

#include "core/LocalAssetMgr.h"
#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefCache.h"

#include <fmt/format.h>

#include <functional>
#include <string>

// A routine that calls `load` when it starts, then waits one frame at a time while `pendings` > 0.
// Kept out of template code: clang 14 cannot emit a coroutine there with the sanitizers on.
engine::Routine RunTableLoad(std::function<void()> load, const int& pendings);

// Loads record tables into their caches, counting the loads still running in `pendings`.
template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    static inline int pendings = 0;

    template <class TKey, class TValue>
    static void LoadGeneric(RefCache<TKey, TValue>& cache) {
        const std::string name = D2TableMgr::TableName(TValue::kTypeName);
        pendings += 1;
        engine::Log::Info(fmt::format("LoadTable:<{0}> start ...", name));
        LocalAssetMgr::Load_RefData(name, [&cache](const TextAsset* text) { Fill(cache, text); });
    }

    // The same as a routine, without the start log; it ends once no load is pending.
    template <class TKey, class TValue>
    static engine::Routine Co_LoadGeneric(RefCache<TKey, TValue>& cache) {
        return RunTableLoad(
            [&cache] {
                pendings += 1;
                LocalAssetMgr::Load_RefData(D2TableMgr::TableName(TValue::kTypeName),
                                            [&cache](const TextAsset* text) { Fill(cache, text); });
            },
            pendings);
    }

private:
    template <class TKey, class TValue>
    static void Fill(RefCache<TKey, TValue>& cache, const TextAsset* text) {
        if (D2TableMgr::LoadByText(cache, text, 2, 3)) pendings -= 1;
    }
};
