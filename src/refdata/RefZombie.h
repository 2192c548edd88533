#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

// A zombie type: its numbers at level 1, which the level multiplies (table zombie).
class RefZombie : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefZombie";
    RefZombie() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "ZombieID"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefZombie* GetRef(int id);

    static RefCache<int, RefZombie> cacheMap;

    int ZombieId = 0;
    double BaseHP = 0.0;
    double BaseAtk = 0.0;
    float BaseMoveSpeed = 0.0f;
    double BaseReward = 0.0;
    // Chance in 0..1 that a spawned zombie attacks from range.
    float RangedRate = 0.0f;
};
