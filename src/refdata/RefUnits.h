#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

// The suffix of one power of a thousand in abbreviated numbers (table units; row n-1 is 1000^n).
class RefUnits : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefUnits";
    RefUnits() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const TableRow& row, int _line) override;
    // Null, with an error, for an id the table does not have.
    static const RefUnits* GetRef(int id);

    static RefCache<int, RefUnits> cacheMap;

    int UnitsID = 0;
    std::string Part;
};
