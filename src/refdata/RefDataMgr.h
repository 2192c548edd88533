#pragma once

#include "engine/routine/Routine.h"
#include "refdata/BaseRefDataMgr.h"

// Loads the tables the game reads at boot: shop, units, build, soldier and zombie.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // Synchronous: the five caches are full when it returns.
    void InitBasic();
    // The same loads as routines run one after another.
    engine::Routine Init();
};
