#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"
#include "refdata/UnLockType.h"

#include <string>
#include <string_view>

// A shop item and how it is unlocked (table shop; the game never opens the shop).
class RefShop : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefShop";
    RefShop() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefShop* GetRef(int id);

    static RefCache<int, RefShop> cacheMap;

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType::None;
    int Param = 0;
    std::string Desc;
};
