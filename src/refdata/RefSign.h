#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"
#include "refdata/RewardType.h"

#include <string>
#include <string_view>

// One day of the daily sign-in and what it pays (table sign; not loaded by the game).
class RefSign : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefSign";
    RefSign() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefSign* GetRef(int id);

    static RefCache<int, RefSign> cacheMap;

    int Day = 0;
    ::RewardType RewardType = ::RewardType::Coin;
    int RewardNum = 0;
};
