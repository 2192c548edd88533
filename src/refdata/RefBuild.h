#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

// A city building: what it costs to unlock and what it pays (table build).
class RefBuild : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefBuild";
    RefBuild() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "BuildId"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefBuild* GetRef(int id);

    static RefCache<int, RefBuild> cacheMap;

    int BuildId = 0;
    double UnlockCost = 0.0;
    double Reward = 0.0;
    // Minutes between two collections.
    int RewardTime = 0;
    float BuildHeight = 0.0f;
};
